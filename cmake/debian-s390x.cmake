# Debian's s390x architecture: g++-s390x-linux-gnu, run under qemu-s390x.
set(zarvell_cross_triplet s390x-linux-gnu)
set(zarvell_cross_processor s390x)
set(zarvell_cross_qemu qemu-s390x)
set(zarvell_cross_debian_arch s390x)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
