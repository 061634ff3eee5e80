# The web fonts made again into AGAIN, a day later than the build, and compared byte for byte with
# those of the site (BUILT).
file(REMOVE_RECURSE "${AGAIN}")
execute_process(COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=86400
                        "${PYTHON}" "${SCRIPT}" "${AGAIN}" ${ARGUMENTS}
                RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "the fonts could not be made again")
endif()
file(GLOB fonts RELATIVE "${BUILT}" "${BUILT}/*.woff2")
list(LENGTH fonts count)
if(count EQUAL 0)
  message(FATAL_ERROR "no fonts in ${BUILT}")
endif()
foreach(font IN LISTS fonts)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${BUILT}/${font}" "${AGAIN}/${font}"
                  RESULT_VARIABLE differ)
  if(differ)
    message(FATAL_ERROR "${font} made again is not the same")
  endif()
endforeach()
file(REMOVE_RECURSE "${AGAIN}")
message(STATUS "${count} fonts, the same bytes")
