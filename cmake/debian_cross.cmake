# SPDX-License-Identifier: MIT
# What the cross toolchain files share: Linux on fftdemo_cross_processor,
# built with Debian's cross compiler for fftdemo_cross_triple, its libraries
# and headers from /usr/<triple>, and run under qemu-user's
# fftdemo_cross_qemu with fftdemo_cross_qemu_options after it.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${fftdemo_cross_processor})

set(CMAKE_C_COMPILER ${fftdemo_cross_triple}-gcc)
set(CMAKE_CXX_COMPILER ${fftdemo_cross_triple}-g++)

set(CMAKE_FIND_ROOT_PATH /usr/${fftdemo_cross_triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_CROSSCOMPILING_EMULATOR ${fftdemo_cross_qemu} -L /usr/${fftdemo_cross_triple} ${fftdemo_cross_qemu_options})
