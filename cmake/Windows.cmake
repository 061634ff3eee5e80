# The Windows game handed to a player: folvane.exe and the rules document beside it, and
# FOLVANE-<version>-windows.zip holding both (`make windows`). The document is the one the Linux
# build renders (FOLVANE_RULES_PDF).
set(FOLVANE_RULES_PDF "" CACHE FILEPATH "The rules document to put beside folvane.exe")
set(FOLVANE_RULES_NAME "FOLVANE - Règle du jeu.pdf")
# The zip's dates: SOURCE_DATE_EPOCH, or the last commit, so that two builds give one zip.
set(FOLVANE_SOURCE_DATE "$ENV{SOURCE_DATE_EPOCH}")
if(NOT FOLVANE_SOURCE_DATE)
  find_package(Git QUIET)
  if(Git_FOUND)
    execute_process(COMMAND "${GIT_EXECUTABLE}" log -1 --format=%ct
                    WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
                    OUTPUT_VARIABLE FOLVANE_SOURCE_DATE OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  endif()
endif()
if(NOT FOLVANE_SOURCE_DATE MATCHES "^[0-9]+$")
  set(FOLVANE_SOURCE_DATE 1766361600)
endif()
# As a date the archiver reads (CMake's time stamps follow SOURCE_DATE_EPOCH).
set(former "$ENV{SOURCE_DATE_EPOCH}")
set(ENV{SOURCE_DATE_EPOCH} ${FOLVANE_SOURCE_DATE})
string(TIMESTAMP FOLVANE_ZIP_DATE "%Y-%m-%d %H:%M:%S UTC" UTC)
set(ENV{SOURCE_DATE_EPOCH} "${former}")
if(FOLVANE_RULES_PDF)
  configure_file("${FOLVANE_RULES_PDF}" "${PROJECT_BINARY_DIR}/${FOLVANE_RULES_NAME}" COPYONLY)
  set(FOLVANE_ZIP "${PROJECT_BINARY_DIR}/FOLVANE-${PROJECT_VERSION}-windows.zip")
  add_custom_command(
    OUTPUT "${FOLVANE_ZIP}"
    COMMAND ${CMAKE_COMMAND} -E rm -rf zip
    COMMAND ${CMAKE_COMMAND} -E make_directory zip/FOLVANE
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:folvane> "${FOLVANE_RULES_NAME}" zip/FOLVANE/
    COMMAND ${CMAKE_COMMAND} -E chdir zip ${CMAKE_COMMAND} -E tar cf "${FOLVANE_ZIP}" --format=zip
            "--mtime=${FOLVANE_ZIP_DATE}" FOLVANE
    DEPENDS folvane "${PROJECT_BINARY_DIR}/${FOLVANE_RULES_NAME}"
    WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
    COMMENT "The zip for a Windows player"
    VERBATIM)
  add_custom_target(windows-zip ALL DEPENDS "${FOLVANE_ZIP}")
endif()
