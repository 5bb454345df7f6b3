# Plays the showcase's whole settings tour unattended, as a person would let it:
# the program is started again with the same switch after a chapter that ends
# the game, and the report must then hold a done line for each of the nine
# chapters, skipping only the steps this build cannot offer, and end passed
# with exit status 0. A frame limit far beyond the run's own limits keeps
# standard input unread.
#   cmake -DDEMO=<program> -DSAVED=<fresh saved folder> -P PlayTheWholeTour.cmake
set(_report "${SAVED}/Report.txt")
foreach(_starts RANGE 1 4)
  execute_process(
    COMMAND "${DEMO}" -NorvaLabPlayAll "-NorvaLabPlayAllReport=${_report}" -FixedDeltaTime=0.0333 -Frames=200000 "-SavedDir=${SAVED}"
    RESULT_VARIABLE _status OUTPUT_VARIABLE _output ERROR_VARIABLE _output
    INPUT_FILE /dev/null TIMEOUT 600)
  if(NOT EXISTS "${_report}")
    message(FATAL_ERROR "no report at ${_report} (exit status ${_status}):\n${_output}")
  endif()
  file(STRINGS "${_report}" _lines)
  list(GET _lines -1 _last)
  # A relaunch leaves no result line for its start: the next start goes on.
  if(NOT _last MATCHES "^Relaunch: ")
    break()
  endif()
endforeach()
file(READ "${_report}" _text)
if(NOT _status STREQUAL "0")
  message(FATAL_ERROR "the last run ended with ${_status}, not 0; the report:\n${_text}")
endif()
if(NOT _last MATCHES "^Result: passed, ")
  message(FATAL_ERROR "the report does not end passed:\n${_text}")
endif()
# Each chapter's done line; the skips are the steps that need a controller (the stick test, vibration)
# and a second language.
set(_chapters
  "Chapter 1, First Steps \\(NorvaSettings.FirstSteps\\): done in [0-9.]+ s, 4 step\\(s\\) done$"
  "Chapter 2, Keep or Revert \\(NorvaSettings.KeepOrRevert\\): done in [0-9.]+ s, 4 step\\(s\\) done$"
  "Chapter 3, Saved \\(NorvaSettings.Saved\\): done in [0-9.]+ s, 5 step\\(s\\) done$"
  "Chapter 4, Graphics and Comfort \\(NorvaSettings.GraphicsAndComfort\\): done in [0-9.]+ s, 5 step\\(s\\) done$"
  "Chapter 5, Audio and Language \\(NorvaSettings.AudioAndLanguage\\): done in [0-9.]+ s, 5 step\\(s\\) done, skipped by the build: 6 \"[^\"]*\"$"
  "Chapter 6, Controls \\(NorvaSettings.Controls\\): done in [0-9.]+ s, 5 step\\(s\\) done, skipped by the build: 6 \"[^\"]*\", 7 \"[^\"]*\"$"
  "Chapter 7, Accessibility \\(NorvaSettings.Accessibility\\): done in [0-9.]+ s, 6 step\\(s\\) done$"
  "Chapter 8, Make It Yours \\(NorvaSettings.MakeItYours\\): done in [0-9.]+ s, 5 step\\(s\\) done$"
  "Chapter 9, For Developers \\(NorvaSettings.ForDevelopers\\): done in [0-9.]+ s, 4 step\\(s\\) done$")
foreach(_pattern IN LISTS _chapters)
  set(_found FALSE)
  foreach(_line IN LISTS _lines)
    string(STRIP "${_line}" _line)
    if(_line MATCHES "^${_pattern}")
      set(_found TRUE)
    endif()
  endforeach()
  if(NOT _found)
    message(FATAL_ERROR "no line matches ${_pattern}:\n${_text}")
  endif()
endforeach()
message(STATUS "the whole tour played itself in ${_starts} start(s):\n${_text}")
