# Debian's arm64 architecture: g++-aarch64-linux-gnu, run under qemu-aarch64.
set(zarvell_cross_triplet aarch64-linux-gnu)
set(zarvell_cross_processor aarch64)
set(zarvell_cross_qemu qemu-aarch64)
set(zarvell_cross_debian_arch arm64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
