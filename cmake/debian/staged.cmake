# Run by CPack once the package's files are staged, before it packs them: every folder 0755,
# whatever the umask of the build (CMake makes the folders under it; the files have their own
# modes from the install rules).
file(CHMOD_RECURSE "${CPACK_TEMPORARY_INSTALL_DIRECTORY}" DIRECTORY_PERMISSIONS
     OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
