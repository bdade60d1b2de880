# SPDX-License-Identifier: MIT
# Cross-compiles fftdemo and its tests for Linux on i686 with Debian's
# cross compiler (g++-i686-linux-gnu), and runs what it builds under qemu-user
# (qemu-i386), with the target's libraries from /usr/i686-linux-gnu.
set(fftdemo_cross_processor i686)
set(fftdemo_cross_triple i686-linux-gnu)
set(fftdemo_cross_qemu qemu-i386)
# The target's libraries first, or the host's 32-bit glibc is picked up and
# pthread_create hangs.
set(fftdemo_cross_qemu_options -E LD_LIBRARY_PATH=/usr/i686-linux-gnu/lib)
include(${CMAKE_CURRENT_LIST_DIR}/debian_cross.cmake)
