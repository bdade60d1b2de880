# SPDX-License-Identifier: MIT
# Cross-compiles fftdemo and its tests for Linux on powerpc64le with Debian's
# cross compiler (g++-powerpc64le-linux-gnu), and runs what it builds under qemu-user
# (qemu-ppc64le), with the target's libraries from /usr/powerpc64le-linux-gnu.
set(fftdemo_cross_processor powerpc64le)
set(fftdemo_cross_triple powerpc64le-linux-gnu)
set(fftdemo_cross_qemu qemu-ppc64le)
include(${CMAKE_CURRENT_LIST_DIR}/debian_cross.cmake)
