# The one date of a build, written wherever the game's files carry a date: the rules document,
# the date of each file Qt's resource compiler puts in the program, the Windows executable's
# time stamp, the entries of the zip, the members and files of the Debian package. It is
# SOURCE_DATE_EPOCH when the environment gives it (seconds since 1970, UTC), else the date of the
# last commit, else the day of the release: never the time of the build, so that one commit
# built anywhere, at any time, gives the same bytes.
#
# Gives FOLVANE_SOURCE_DATE (the seconds), FOLVANE_SOURCE_DATE_FILE (a file in the build folder
# that changes only with the date, for the steps that write it to depend on), and
# FOLVANE_DATED (a command that runs a tool with SOURCE_DATE_EPOCH set to the date; as one line
# of shell in FOLVANE_DATED_LAUNCHER).

# 2026-12-22, 00:00 UTC: the release, for a tree that comes without its history.
set(FOLVANE_RELEASE_DATE 1797897600)

if(NOT "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
  set(FOLVANE_SOURCE_DATE "$ENV{SOURCE_DATE_EPOCH}")
  set(origin "SOURCE_DATE_EPOCH")
  if(NOT FOLVANE_SOURCE_DATE MATCHES "^[0-9]+$")
    message(FATAL_ERROR "SOURCE_DATE_EPOCH=${FOLVANE_SOURCE_DATE} is not a number of seconds")
  endif()
else()
  set(FOLVANE_SOURCE_DATE "")
  find_package(Git QUIET)
  if(Git_FOUND)
    # The commit of this tree only: not that of a repository around an unpacked source tree.
    execute_process(COMMAND "${GIT_EXECUTABLE}" rev-parse --show-toplevel
                    WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
                    OUTPUT_VARIABLE top OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    file(REAL_PATH "${PROJECT_SOURCE_DIR}" here)
    if(top)
      file(REAL_PATH "${top}" top)
    endif()
    if(top STREQUAL here)
      execute_process(COMMAND "${GIT_EXECUTABLE}" log -1 --format=%ct
                      WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
                      OUTPUT_VARIABLE FOLVANE_SOURCE_DATE OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
      # A new commit moves the date: the build is configured again.
      execute_process(COMMAND "${GIT_EXECUTABLE}" rev-parse --path-format=absolute --git-path logs/HEAD
                      WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
                      OUTPUT_VARIABLE head_log OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
      if(head_log AND EXISTS "${head_log}")
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${head_log}")
      endif()
    endif()
  endif()
  set(origin "the last commit")
  if(NOT FOLVANE_SOURCE_DATE MATCHES "^[0-9]+$")
    set(FOLVANE_SOURCE_DATE ${FOLVANE_RELEASE_DATE})
    set(origin "the release, no commit found")
  endif()
endif()

# As a date, for the messages and the package's changelog (CMake's time stamps follow
# SOURCE_DATE_EPOCH).
function(folvane_format_date out epoch format)
  set(former "$ENV{SOURCE_DATE_EPOCH}")
  set(ENV{SOURCE_DATE_EPOCH} ${epoch})
  string(TIMESTAMP text "${format}" UTC)
  if(former STREQUAL "")
    unset(ENV{SOURCE_DATE_EPOCH})
  else()
    set(ENV{SOURCE_DATE_EPOCH} "${former}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()
folvane_format_date(shown ${FOLVANE_SOURCE_DATE} "%Y-%m-%d %H:%M:%S UTC")
message(STATUS "Date written in the build: ${shown} (${FOLVANE_SOURCE_DATE}, from ${origin})")

set(FOLVANE_SOURCE_DATE_FILE "${PROJECT_BINARY_DIR}/source-date.txt")
file(CONFIGURE OUTPUT "${FOLVANE_SOURCE_DATE_FILE}" CONTENT "${FOLVANE_SOURCE_DATE}\n")
set(FOLVANE_DATED "${CMAKE_COMMAND}" -E env "SOURCE_DATE_EPOCH=${FOLVANE_SOURCE_DATE}")
set(FOLVANE_DATED_LAUNCHER "\"${CMAKE_COMMAND}\" -E env SOURCE_DATE_EPOCH=${FOLVANE_SOURCE_DATE}")
