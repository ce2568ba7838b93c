# Debian's armhf architecture: g++-arm-linux-gnueabihf, run under qemu-arm.
set(zarvell_cross_triplet arm-linux-gnueabihf)
set(zarvell_cross_processor armv7l)
set(zarvell_cross_qemu qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
