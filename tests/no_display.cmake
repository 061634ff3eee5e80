# Without any display the game says so in one line and ends with code 1, not a toolkit abort.
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=QT_QPA_PLATFORM
          ${PROGRAM}
  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
string(STRIP "${err}" err)
string(REGEX MATCHALL "\n" newlines "${err}")
if(NOT code EQUAL 1)
  message(FATAL_ERROR "exit code ${code}, expected 1; it said: ${err}")
endif()
if(newlines OR NOT err MATCHES "^folvane: cannot open a window \\(no display: DISPLAY is not set\\)$")
  message(FATAL_ERROR "expected one clear line, got: ${err}")
endif()
