# Run by CPack on the package it has made, before it puts it in the build folder: the members of
# the package (debian-binary, control.tar.gz, data.tar.gz) take the mode 0644, which CPack takes
# from the files it wrote under the umask of the build.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  execute_process(COMMAND "${CPACK_FOLVANE_PYTHON}" "${CMAKE_CURRENT_LIST_DIR}/members.py" "${package}"
                  RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "The members of ${package} could not be given their mode")
  endif()
endforeach()
