# Debian's i386 architecture: g++-i686-linux-gnu, run under qemu-i386.
set(zarvell_cross_triplet i686-linux-gnu)
set(zarvell_cross_processor i686)
set(zarvell_cross_qemu qemu-i386)
set(zarvell_cross_debian_arch i386)
# Debian 12's qemu-i386 hangs a second thread, or a forked child, of a program
# linked with its i386 glibc: the tests that need one are skipped.
set(zarvell_cross_one_thread ON)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
