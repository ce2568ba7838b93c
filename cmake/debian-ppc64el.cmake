# Debian's ppc64el architecture: g++-powerpc64le-linux-gnu, run under qemu-ppc64le.
set(zarvell_cross_triplet powerpc64le-linux-gnu)
set(zarvell_cross_processor ppc64le)
set(zarvell_cross_qemu qemu-ppc64le)
set(zarvell_cross_debian_arch ppc64el)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
