# SPDX-License-Identifier: MIT
# Cross-compiles fftdemo and its tests for Linux on s390x with Debian's
# cross compiler (g++-s390x-linux-gnu), and runs what it builds under qemu-user
# (qemu-s390x), with the target's libraries from /usr/s390x-linux-gnu.
set(fftdemo_cross_processor s390x)
set(fftdemo_cross_triple s390x-linux-gnu)
set(fftdemo_cross_qemu qemu-s390x)
include(${CMAKE_CURRENT_LIST_DIR}/debian_cross.cmake)
