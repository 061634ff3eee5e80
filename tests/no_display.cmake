# When no window can be shown the game says why in one line and ends with code 1, not with the
# toolkit's abort: no display at all, a display that does not answer, a window system that cannot
# be loaded.
function(expect_one_line why)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ${ARGN} ${PROGRAM}
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
  string(STRIP "${err}" err)
  string(REGEX MATCHALL "\n" newlines "${err}")
  if(NOT code EQUAL 1)
    message(FATAL_ERROR "${why}: exit code ${code}, expected 1; it said: ${err}")
  endif()
  if(newlines OR NOT err MATCHES "^folvane: cannot open a window \\(${why}")
    message(FATAL_ERROR "expected one line saying '${why}', got: ${err}")
  endif()
endfunction()

expect_one_line("no display: DISPLAY is not set\\)$"
                --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=QT_QPA_PLATFORM)
# A display number no server listens on.
expect_one_line("the display cannot be reached\\)$"
                DISPLAY=:4999 --unset=WAYLAND_DISPLAY --unset=QT_QPA_PLATFORM)
expect_one_line("the window system cannot be loaded: "
                QT_QPA_PLATFORM=folvane-nowhere --unset=WAYLAND_DISPLAY)
