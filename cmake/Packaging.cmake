# The Debian package: what the install rules put under the prefix, placed
# under /usr (cpack's prefix for Debian packages) and then given Debian's
# layout by DebianLayout.cmake. The shared libraries it needs are found in the
# game's binary by dpkg-shlibdeps (from dpkg-dev) when the package is made,
# not listed by hand.
#
#   cd build && cpack -G DEB      # zarvell_<version>-<release>_<architecture>.deb

set(CPACK_PACKAGE_NAME zarvell)
set(CPACK_PACKAGE_VENDOR "The zarvell developers")
# The game has no mail address of its own yet: .invalid is the name reserved
# for one that is not there. Whoever makes and hands out a package names
# themselves here.
set(ZARVELL_PACKAGE_MAINTAINER "The zarvell developers <dev@zarvell.invalid>"
    CACHE STRING "The Maintainer of the Debian package: a name and <a mail address>")
set(CPACK_PACKAGE_CONTACT ${ZARVELL_PACKAGE_MAINTAINER})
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
# The package's own revision of this version of the game: a new package of
# the same game counts it up, with an entry in cmake/debian/changelog.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

# Read by cpack itself: refuses to make a package whose dependencies could not
# be computed.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/PackagingChecks.cmake)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/DebianLayout.cmake)
# What DebianLayout.cmake needs to know of the install rules and the sources.
set(CPACK_ZARVELL_SOURCE_DIR ${PROJECT_SOURCE_DIR})
set(CPACK_ZARVELL_BINDIR ${ZARVELL_INSTALL_BINDIR})
set(CPACK_ZARVELL_MANPAGE ${CMAKE_INSTALL_MANDIR}/man6/zarvell.6)
set(CPACK_ZARVELL_DOCDIR ${CMAKE_INSTALL_DOCDIR})

# A source package holds the sources only.
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git" "/build[^/]*/" "/zarvell\\\\.dat$")

include(CPack)
