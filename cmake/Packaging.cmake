# The Debian package of the game, made by CPack: `make package` (or `cpack -G DEB` in the build
# folder) writes folvane_<version>_<arch>.deb there. It installs under /usr what
# `cmake --install` installs (the game in /usr/games, its data in /usr/share/folvane), with what
# Debian asks of a package besides: the copyright file in Debian's machine-readable form, the
# changelog and the manual page, compressed.
set(FOLVANE_MAINTAINER "Vorn Games <vorn.games@example.org>")
set(FOLVANE_HOMEPAGE "https://www.example.net")
# The day of the release (cmake/SourceDate.cmake), written in the changelog (RFC 2822, as Debian
# wants it).
folvane_format_date(FOLVANE_CHANGELOG_DATE ${FOLVANE_RELEASE_DATE} "%a, %d %b %Y %H:%M:%S +0000")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME folvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Théo Marchal")
set(CPACK_PACKAGE_CONTACT "${FOLVANE_MAINTAINER}")
set(CPACK_PACKAGE_HOMEPAGE_URL "${FOLVANE_HOMEPAGE}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "code-breaking game in French (jeu de déduction)")
# The extended description, in English then in French, one paragraph each.
file(READ ${CMAKE_CURRENT_LIST_DIR}/debian/description.txt CPACK_DEBIAN_PACKAGE_DESCRIPTION)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# The package is written in the top build folder.
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR})

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the program links to, found by dpkg-shlibdeps (Debian dpkg-dev); the fonts that
# stand in for "MS Sans Serif" and "Arial"; xdg-open, through which the toolkit opens the rules
# document and the mail link.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The same package from every build of one commit. CPack writes the files in the order of their
# names, and dates the members of the package, the files in them and their gzip headers by
# SOURCE_DATE_EPOCH, set for it here to the build's date (cmake/SourceDate.cmake); the folders and
# the members are given their modes whatever the umask (debian/staged.cmake, debian/packed.cmake).
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/CPackDate.cmake)
file(CONFIGURE OUTPUT ${CPACK_PROJECT_CONFIG_FILE}
     CONTENT "set(ENV{SOURCE_DATE_EPOCH} @FOLVANE_SOURCE_DATE@)\n" @ONLY)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(CPACK_FOLVANE_PYTHON ${Python3_EXECUTABLE})
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/debian/staged.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/debian/packed.cmake)

# Debian's own files, compressed without a time stamp so that two builds give the same bytes.
find_program(FOLVANE_GZIP gzip)
set(FOLVANE_DEBIAN_DIR ${PROJECT_BINARY_DIR}/debian)
configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/copyright.in ${FOLVANE_DEBIAN_DIR}/copyright @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/changelog.in ${FOLVANE_DEBIAN_DIR}/changelog @ONLY)
if(FOLVANE_GZIP)
  add_custom_command(
    OUTPUT ${FOLVANE_DEBIAN_DIR}/changelog.gz ${FOLVANE_DEBIAN_DIR}/folvane.6.gz
    COMMAND ${FOLVANE_GZIP} -9nc ${FOLVANE_DEBIAN_DIR}/changelog > ${FOLVANE_DEBIAN_DIR}/changelog.gz
    COMMAND ${FOLVANE_GZIP} -9nc ${PROJECT_SOURCE_DIR}/resources/man/folvane.6
            > ${FOLVANE_DEBIAN_DIR}/folvane.6.gz
    DEPENDS ${FOLVANE_DEBIAN_DIR}/changelog ${PROJECT_SOURCE_DIR}/resources/man/folvane.6
    COMMENT "Compressing the changelog and the manual page")
  add_custom_target(folvane-debian-docs ALL
    DEPENDS ${FOLVANE_DEBIAN_DIR}/changelog.gz ${FOLVANE_DEBIAN_DIR}/folvane.6.gz)
  install(FILES ${FOLVANE_DEBIAN_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/folvane)
  install(FILES ${FOLVANE_DEBIAN_DIR}/folvane.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
else()
  message(WARNING "gzip not found: the package goes without its changelog and manual page")
endif()
install(FILES ${FOLVANE_DEBIAN_DIR}/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/folvane)
# What lintian says that does not hold for this package, each with its reason.
install(FILES ${CMAKE_CURRENT_LIST_DIR}/debian/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME folvane)

include(CPack)
