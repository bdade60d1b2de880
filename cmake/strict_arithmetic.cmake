# SPDX-License-Identifier: MIT
# Strict IEEE 754 arithmetic for fftdemo's own code, whatever flags the
# caller's build adds (CMAKE_CXX_FLAGS, CXXFLAGS, a distribution's
# dpkg-buildflags, a parent project's options): the options below come after
# those on every compile and link line of the targets in this folder and
# below, so that they have the last word. Included by the top-level
# CMakeLists.txt, whose directory scope ends at this project: a parent
# project's own targets keep their flags.
#
# - No contraction of a multiply and an add into one fused operation, and
#   none of -ffast-math's licences (-Ofast and -funsafe-math-optimizations
#   grant them too): each would change the bits, from 4 points up.
# - On x86, no instruction set with fused multiply-adds in the code that is
#   not the AVX-512 kernel's (whose own options add AVX-512 back): with
#   -march=x86-64-v3, haswell or native, GCC 12 forms vfmaddsub from the
#   vector patterns of a complex product, -ffp-contract=off or not. The other
#   instructions that -march gives stay, and so does the speed they bring.
#   On aarch64 the like patterns can become fcmla from Armv8.3 on, which
#   GCC 12 cannot leave out alone; the engine's code gives it none today
#   (with -march=armv8.3-a, armv9-a+sve2, -mcpu=neoverse-v1, a64fx or
#   apple-m1, at -O2 and -O3), and the build's check would fail on one.
# - SSE2's doubles on x86, not the x87's: the compiler's default arithmetic
#   on 32-bit x86 keeps doubles in 80-bit registers and rounds them twice,
#   once as computed and again where the register allocator spills them, so
#   that the bits change with the code around them and with the thread
#   count. The engine refuses to build without SSE2 (cosine_sine.cpp).
# - No link-time optimisation of fftdemo's objects: what the compiler emits
#   for them is their final code, which the build checks for fused
#   operations (cmake/fused_operation_check.cmake).
# - At the link, no crtfastmath.o, which -ffast-math, -funsafe-math-
#   optimizations and -Ofast put into a program or a shared library: it
#   flushes subnormals to zero for the whole process that loads it, the
#   caller's own arithmetic too. A later option of each kind takes it away.
include(CheckCXXCompilerFlag)

set(fftdemo_strict_compile_options -ffp-contract=off -fno-fast-math -fno-unsafe-math-optimizations)
set(fftdemo_strict_link_options -fno-fast-math -fno-unsafe-math-optimizations)
# -Ofast's last licence, which a later -fno-fast-math leaves, and the
# optimisation level at the link, which is -Ofast's crtfastmath.o there
# but is otherwise no concern of objects that are not link-time optimised.
check_cxx_compiler_flag(-fno-allow-store-data-races FFTDEMO_CAN_FORBID_STORE_RACES)
if(FFTDEMO_CAN_FORBID_STORE_RACES)
    list(APPEND fftdemo_strict_compile_options -fno-allow-store-data-races)
endif()
list(APPEND fftdemo_strict_link_options -O2)
check_cxx_compiler_flag(-fno-lto FFTDEMO_CAN_SKIP_LTO)
if(FFTDEMO_CAN_SKIP_LTO)
    list(APPEND fftdemo_strict_compile_options -fno-lto)
endif()
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64|i[3-6]86|x86)$")
    list(APPEND fftdemo_strict_compile_options -msse2 -mfpmath=sse -mno-fma -mno-fma4 -mno-avx512f)
endif()

add_compile_options(${fftdemo_strict_compile_options})
add_link_options(${fftdemo_strict_link_options})
set(CMAKE_INTERPROCEDURAL_OPTIMIZATION OFF)

# Said once at configuring, where the caller's flags ask for what is taken
# back, so that nobody wonders why fftdemo does not follow them.
string(TOUPPER "${CMAKE_BUILD_TYPE}" fftdemo_build_type)
foreach(variable IN ITEMS CMAKE_CXX_FLAGS CMAKE_CXX_FLAGS_${fftdemo_build_type})
    if("${${variable}}" MATCHES "(-ffast-math|-Ofast|-funsafe-math-optimizations|-ffp-contract=(fast|on))")
        message(STATUS "fftdemo: ${CMAKE_MATCH_1} in ${variable} does not reach fftdemo's code, "
            "which keeps IEEE 754's arithmetic")
    endif()
endforeach()
