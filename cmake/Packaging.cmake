# The Debian package: what the install rules put under the prefix, placed
# under /usr (cpack's prefix for Debian packages) and then given Debian's
# layout by DebianLayout.cmake. The shared libraries it needs are found in the
# game's binary by dpkg-shlibdeps (from dpkg-dev) when the package is made,
# not listed by hand. A package to hand out is built with Debian's flags
# (-DZARVELL_DEBIAN_FLAGS=ON, cmake/DebianBuildFlags.cmake), as scripts/release
# builds every architecture's.
#
#   cd build-deb && cpack -G DEB      # zarvell_<version>-<release>_<architecture>.deb

set(CPACK_PACKAGE_NAME zarvell)
set(CPACK_PACKAGE_VENDOR "The zarvell developers")
# Named in cmake/Install.cmake, which puts the same contact in the manual
# page and the metainfo.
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
# The install rules' one component, installed on its own: cpack's install then
# writes its own manifest (install_manifest_zarvell.txt), and the one of the
# user's `cmake --install`, which the uninstall target reads, is left alone.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL zarvell)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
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
if(CMAKE_CROSSCOMPILING AND DEFINED zarvell_cross_triplet)
  # For another architecture the libraries are the cross toolchain's, and
  # their dependencies are read as cmake/debian/cross-shlibdeps.in says.
  find_program(ZARVELL_DPKG_SHLIBDEPS dpkg-shlibdeps)
  set(zarvell_real_shlibdeps ${ZARVELL_DPKG_SHLIBDEPS})
  configure_file(${PROJECT_SOURCE_DIR}/cmake/debian/cross-shlibdeps.in
                 ${CMAKE_BINARY_DIR}/debian-cross/dpkg-shlibdeps @ONLY
                 FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                  WORLD_READ WORLD_EXECUTE)
  set(CPACK_ZARVELL_SHLIBDEPS_DIR ${CMAKE_BINARY_DIR}/debian-cross)
endif()

# Read by cpack itself: refuses to make a package whose dependencies could not
# be computed.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/PackagingChecks.cmake)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/DebianLayout.cmake)
# What DebianLayout.cmake needs to know of the install rules and the sources.
set(CPACK_ZARVELL_SOURCE_DIR ${PROJECT_SOURCE_DIR})
set(CPACK_ZARVELL_BINDIR ${ZARVELL_INSTALL_BINDIR})
set(CPACK_ZARVELL_MANPAGE ${CMAKE_INSTALL_MANDIR}/man6/zarvell.6)
set(CPACK_ZARVELL_DOCDIR ${CMAKE_INSTALL_DOCDIR})
set(CPACK_ZARVELL_DATADIR ${CMAKE_INSTALL_DATADIR})
set(CPACK_ZARVELL_OBJCOPY ${CMAKE_OBJCOPY})
# Built with _FORTIFY_SOURCE (cmake/DebianBuildFlags.cmake): only then does the
# package carry its lintian override.
set(CPACK_ZARVELL_FORTIFIED ${ZARVELL_FORTIFIED})

# A source package holds the sources only: what git keeps, without the
# checkout's own folders and files that .gitignore names (the builds, the
# release, npm's packages, a game's ticket file). The patterns match from the
# sources' folder on, so that the folders above it (sbuild's /build/...) count
# for nothing.
set(CPACK_SOURCE_GENERATOR TGZ)
string(REGEX REPLACE "([][.*+?^$()|\\])" "\\\\\\\\\\1" zarvell_source_pattern "${PROJECT_SOURCE_DIR}")
set(CPACK_SOURCE_IGNORE_FILES "^${zarvell_source_pattern}/\\\\.git/" "^${zarvell_source_pattern}/build[^/]*/"
    "^${zarvell_source_pattern}/dist/" "^${zarvell_source_pattern}/node_modules/"
    "^${zarvell_source_pattern}/zarvell\\\\.dat$")

include(CPack)
