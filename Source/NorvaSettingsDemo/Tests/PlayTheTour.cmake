# Plays the demo's tour unattended and checks what the run says about itself:
# exit status 0 and a report with its header, one line per chapter and the result.
# A frame limit far beyond the run's own limits keeps standard input unread.
#   cmake -DDEMO=<program> -DSAVED=<fresh saved folder> -P PlayTheTour.cmake
set(_report "${SAVED}/Report.txt")
execute_process(
  COMMAND "${DEMO}" -DemoTour -NorvaLabPlayAll "-NorvaLabPlayAllReport=${_report}" -FixedDeltaTime=0.05 -Frames=30000 "-SavedDir=${SAVED}"
  RESULT_VARIABLE _status OUTPUT_VARIABLE _output ERROR_VARIABLE _output
  INPUT_FILE /dev/null TIMEOUT 300)
if(NOT EXISTS "${_report}")
  message(FATAL_ERROR "no report at ${_report} (exit status ${_status}):\n${_output}")
endif()
file(READ "${_report}" _text)
if(NOT _status STREQUAL "0")
  message(FATAL_ERROR "the run ended with ${_status}, not 0; its report:\n${_text}")
endif()
file(READ "${_report}" _hex HEX)
string(FIND "${_hex}" "0d0a" _crlf)
if(_crlf LESS 0)
  message(FATAL_ERROR "the report's lines do not end with CR LF:\n${_text}")
endif()
file(STRINGS "${_report}" _read)
set(_found "")
foreach(_each IN LISTS _read)
  string(STRIP "${_each}" _each)
  list(APPEND _found "${_each}")
endforeach()
# The showroom is the main-menu level: the run first leaves the start menu into play.
set(_expected
  "^Norva showcase unattended run, [0-9]+-[0-9]+-[0-9]+ [0-9]+:[0-9]+:[0-9]+$"
  "^Start: Explore from NorvaLabMainMenu$"
  "^Chapter 1, Walk and Look \\(DemoTourWalk\\): done in [0-9.]+ s, 2 step\\(s\\) done$"
  "^Chapter 2, The Pause Menu \\(DemoTourPause\\): done in [0-9.]+ s, 2 step\\(s\\) done$"
  "^Result: passed, 2 chapter\\(s\\) played in this start, the last end dialog shows$")
list(LENGTH _found _count)
if(NOT _count EQUAL 5)
  message(FATAL_ERROR "the report has ${_count} lines, not 5:\n${_text}")
endif()
foreach(_index RANGE 4)
  list(GET _found ${_index} _line)
  list(GET _expected ${_index} _pattern)
  if(NOT _line MATCHES "${_pattern}")
    message(FATAL_ERROR "line ${_index} of the report, \"${_line}\", does not match ${_pattern}:\n${_text}")
  endif()
endforeach()
message(STATUS "the tour played itself:\n${_text}")
