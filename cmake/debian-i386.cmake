# Debian's i386 architecture: g++-i686-linux-gnu, run under qemu-i386.
set(zarvell_cross_triplet i686-linux-gnu)
set(zarvell_cross_processor i686)
set(zarvell_cross_qemu qemu-i386)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
