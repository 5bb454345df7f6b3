# Runs the header tool on HEADER and passes when it fails with EXPECTED in its output.
file(MAKE_DIRECTORY "${OUTPUT}")
execute_process(
  COMMAND "${TOOL}" --module Fixture --output "${OUTPUT}" "${HEADER}"
  RESULT_VARIABLE _result
  OUTPUT_VARIABLE _out
  ERROR_VARIABLE _err)
if(_result EQUAL 0)
  message(FATAL_ERROR "the header tool accepted ${HEADER}")
endif()
string(FIND "${_out}${_err}" "${EXPECTED}" _at)
if(_at EQUAL -1)
  message(FATAL_ERROR "expected \"${EXPECTED}\", got: ${_out}${_err}")
endif()
