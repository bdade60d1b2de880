# SPDX-License-Identifier: MIT
# Cross-compiles fftdemo and its tests for Linux on aarch64 with Debian's
# cross compiler (g++-aarch64-linux-gnu), and runs what it builds under qemu-user
# (qemu-aarch64), with the target's libraries from /usr/aarch64-linux-gnu.
set(fftdemo_cross_processor aarch64)
set(fftdemo_cross_triple aarch64-linux-gnu)
set(fftdemo_cross_qemu qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/debian_cross.cmake)
