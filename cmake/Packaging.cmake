# The Debian package: what the install rules put under the prefix, placed
# under /usr (cpack's prefix for Debian packages). The shared libraries it
# needs are found in the game's binary by dpkg-shlibdeps (from dpkg-dev) when
# the package is made, not listed by hand.
#
#   cd build && cpack -G DEB      # zarvell_<version>_<architecture>.deb

set(CPACK_PACKAGE_NAME zarvell)
set(CPACK_PACKAGE_VENDOR "The zarvell authors")
set(CPACK_PACKAGE_CONTACT "The zarvell authors")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "lottery game for the text console")
# Wrapped as the package's long description is shown; no semicolons, which
# CMake would take for list separators.
set(CPACK_PACKAGE_DESCRIPTION "\
You start with $5000 and buy tickets at $1 each. A ticket is five random
numbers from 0 to 99. Five winning numbers are drawn, tickets with three or
four matches are reported, and the first ticket that matches all five wins
$100000. The game is over when your money runs out.")

set(CPACK_GENERATOR DEB)
# A package carries no debugging data and no build paths.
set(CPACK_STRIP_FILES ON)
# Directories as the package's users expect them, whatever the umask of the
# one who made the package.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

# Read by cpack itself: refuses to make a package whose dependencies could not
# be computed.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/PackagingChecks.cmake)

# A source package holds the sources only.
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git" "/build[^/]*/" "/zarvell\\\\.dat$")

include(CPack)
