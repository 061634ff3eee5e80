# The Windows game handed to a player: folvane.exe and the rules document beside it, and
# FOLVANE-<version>-windows.zip holding both (`make windows`). The document is the one the Linux
# build renders (FOLVANE_RULES_PDF).
set(FOLVANE_RULES_PDF "" CACHE FILEPATH "The rules document to put beside folvane.exe")
set(FOLVANE_RULES_NAME "FOLVANE - Règle du jeu.pdf")
if(FOLVANE_RULES_PDF)
  configure_file("${FOLVANE_RULES_PDF}" "${PROJECT_BINARY_DIR}/${FOLVANE_RULES_NAME}" COPYONLY)
  set(FOLVANE_ZIP "${PROJECT_BINARY_DIR}/FOLVANE-${PROJECT_VERSION}-windows.zip")
  # Its entries in one order, with fixed modes, dated by the build's date (cmake/SourceDate.cmake).
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  add_custom_command(
    OUTPUT "${FOLVANE_ZIP}"
    COMMAND Python3::Interpreter ${CMAKE_CURRENT_LIST_DIR}/zip.py "${FOLVANE_ZIP}" ${FOLVANE_SOURCE_DATE}
            FOLVANE $<TARGET_FILE:folvane> "${PROJECT_BINARY_DIR}/${FOLVANE_RULES_NAME}"
    DEPENDS folvane "${PROJECT_BINARY_DIR}/${FOLVANE_RULES_NAME}" ${CMAKE_CURRENT_LIST_DIR}/zip.py
            ${FOLVANE_SOURCE_DATE_FILE}
    COMMENT "The zip for a Windows player"
    VERBATIM)
  add_custom_target(windows-zip ALL DEPENDS "${FOLVANE_ZIP}")
endif()
