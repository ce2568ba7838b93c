# Run by cpack for each package it makes. Without dpkg-shlibdeps, or the
# `file` tool with which cpack finds the binaries to hand to it, cpack would
# quietly make a Debian package that names no dependencies at all.
if(CPACK_GENERATOR STREQUAL "DEB")
  foreach(tool dpkg-shlibdeps file)
    find_program(zarvell_tool_${tool} ${tool})
    if(NOT zarvell_tool_${tool})
      message(FATAL_ERROR "${tool} is needed to compute the package's dependencies; "
                          "install dpkg-dev and file (apt-get install dpkg-dev file)")
    endif()
  endforeach()
endif()

# A package of another architecture: its dependencies from the cross
# toolchain's libraries (cmake/debian/cross-shlibdeps.in), by the
# dpkg-shlibdeps that cpack finds first.
if(CPACK_GENERATOR STREQUAL "DEB" AND CPACK_ZARVELL_SHLIBDEPS_DIR)
  set(ENV{PATH} "${CPACK_ZARVELL_SHLIBDEPS_DIR}:$ENV{PATH}")
endif()
