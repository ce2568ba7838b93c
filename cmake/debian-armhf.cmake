# Debian's armhf architecture: g++-arm-linux-gnueabihf, run under qemu-arm.
set(zarvell_cross_triplet arm-linux-gnueabihf)
set(zarvell_cross_processor armv7l)
set(zarvell_cross_qemu qemu-arm)
set(zarvell_cross_debian_arch armhf)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
