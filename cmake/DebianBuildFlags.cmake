# Debian's build flags, as dpkg-buildflags gives them for the package's
# architecture, with all of Debian's hardening (BIND_NOW as well as the
# default fortify functions, stack protector, RELRO and PIE): what a Debian
# package of the game is built with. Turned on by ZARVELL_DEBIAN_FLAGS, best
# with CMAKE_BUILD_TYPE=None, as Debian's own packaging builds:
#
#   cmake -S . -B build-deb -G Ninja -DCMAKE_BUILD_TYPE=None -DZARVELL_TESTS=OFF -DZARVELL_DEBIAN_FLAGS=ON
#
# dpkg-buildflags runs in the source folder, so that the path it maps to "."
# in the debugging data and the messages is the sources', wherever they are.
find_program(ZARVELL_DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT ZARVELL_DPKG_BUILDFLAGS)
  message(FATAL_ERROR "ZARVELL_DEBIAN_FLAGS needs dpkg-buildflags: apt-get install dpkg-dev")
endif()
# A builder's own DEB_BUILD_MAINT_OPTIONS come after the hardening, in the
# same variable, so that they can take some of it back.
set(zarvell_flags_env "DEB_BUILD_MAINT_OPTIONS=hardening=+all $ENV{DEB_BUILD_MAINT_OPTIONS}")
if(CPACK_DEBIAN_PACKAGE_ARCHITECTURE)
  list(APPEND zarvell_flags_env DEB_HOST_ARCH=${CPACK_DEBIAN_PACKAGE_ARCHITECTURE})
endif()
foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ${zarvell_flags_env} ${ZARVELL_DPKG_BUILDFLAGS} --get ${kind}
                  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                  OUTPUT_VARIABLE zarvell_${kind} OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "dpkg-buildflags --get ${kind} failed: ${status}")
  endif()
  separate_arguments(zarvell_${kind} UNIX_COMMAND "${zarvell_${kind}}")
endforeach()
# Whether the C library's checked functions are asked for: the package's
# lintian override of hardening-no-fortify-functions holds only for a build
# that asks for them (cmake/debian/lintian-overrides says why they are not seen).
set(ZARVELL_FORTIFIED FALSE)
if(zarvell_CPPFLAGS MATCHES "(^|;)-D_FORTIFY_SOURCE=[1-9]")
  set(ZARVELL_FORTIFIED TRUE)
endif()
add_compile_options(${zarvell_CPPFLAGS} ${zarvell_CXXFLAGS})
add_link_options(${zarvell_LDFLAGS})
list(JOIN zarvell_CPPFLAGS " " zarvell_shown_cpp)
list(JOIN zarvell_CXXFLAGS " " zarvell_shown_cxx)
list(JOIN zarvell_LDFLAGS " " zarvell_shown_ld)
message(STATUS "Debian's build flags: ${zarvell_shown_cpp} ${zarvell_shown_cxx}; linking: ${zarvell_shown_ld}")
