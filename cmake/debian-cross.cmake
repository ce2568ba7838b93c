# Cross-compiling for another Debian architecture with Debian's cross compiler
# (g++-<triplet>), its libraries under /usr/<triplet>. Included by one small
# toolchain file per architecture, which sets zarvell_cross_triplet,
# zarvell_cross_processor, zarvell_cross_qemu (the qemu-user program of that
# processor) and zarvell_cross_debian_arch (Debian's name for it). Programs built here run under qemu-user, so that ctest and
# the discovery of the tests run them on this machine.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${zarvell_cross_processor})

set(CMAKE_C_COMPILER ${zarvell_cross_triplet}-gcc)
set(CMAKE_CXX_COMPILER ${zarvell_cross_triplet}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${zarvell_cross_triplet})

set(CMAKE_FIND_ROOT_PATH /usr/${zarvell_cross_triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_CROSSCOMPILING_EMULATOR ${zarvell_cross_qemu} -L /usr/${zarvell_cross_triplet})

# A Debian package made from this build is of the target's architecture,
# not of the machine that builds it.
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${zarvell_cross_debian_arch})
