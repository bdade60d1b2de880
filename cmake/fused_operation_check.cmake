# SPDX-License-Identifier: MIT
# Fails where an object of the engine holds a fused multiply-add: one
# rounding where the promise has two, and other bits. -ffp-contract=off does
# not keep the compiler from all of them: GCC 12 forms x86's vfmaddsub and
# aarch64's fcmla from the vector patterns of a complex product whatever it
# says. So every build reads its own objects, as each is compiled.
#
# As the engine's compiler launcher, the build runs
#   cmake -DFFTDEMO_OBJDUMP=objdump -DFFTDEMO_PROCESSOR=x86_64 -P this -- COMPILER ARGS...
# which compiles, then reads the object after -o; where it fuses, the object
# is removed, so that the next build compiles and fails again, and the
# build fails, naming the functions. With -DFFTDEMO_OBJECTS=a.o;b.o in place
# of a command, it reads those objects (the tests give it objects that fuse).
cmake_minimum_required(VERSION 3.20)

# The fused instructions of each processor family, as objdump prints them.
if(FFTDEMO_PROCESSOR MATCHES "^(x86_64|AMD64|amd64|i[3-6]86|x86)$")
    # FMA3's vfmadd231pd, vfmaddsub213ps, vfnmsub132sd, ..., FMA4's vfmaddpd.
    set(fused "v?fn?m(add|sub)(add|sub)?[0-9]*(pd|ps|sd|ss|ph|sh)")
elseif(FFTDEMO_PROCESSOR MATCHES "^(aarch64|arm64|ARM64)$")
    set(fused "(fn?m(add|sub)|fml[as]l?2?|fcmla|bfml[as]l[bt])")
elseif(FFTDEMO_PROCESSOR MATCHES "^(ppc64le|powerpc64le|ppc64|powerpc64|ppc|powerpc)$")
    set(fused "(fn?m(add|sub)s?\\.?|x[sv]n?m(add|sub)[am][dsq]po?|vn?m(add|sub)fp)")
elseif(FFTDEMO_PROCESSOR MATCHES "^s390x?$")
    set(fused "(ma[de]br?|ms[de]br?|[vw]fn?m[as](db|sb|xb)?)")
else()
    message(FATAL_ERROR "fused_operation_check: no list of fused instructions for the processor '${FFTDEMO_PROCESSOR}'")
endif()

# The functions of `object` whose code holds a fused instruction, in
# `result`, demangled; empty where there is none.
function(fused_functions object result)
    execute_process(COMMAND ${FFTDEMO_OBJDUMP} -d -C --no-show-raw-insn ${object}
        OUTPUT_VARIABLE listing ERROR_VARIABLE problem RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "fused_operation_check: ${FFTDEMO_OBJDUMP} cannot read ${object}: ${problem}")
    endif()
    # Each function's header line and each fused instruction, in their order.
    string(REGEX MATCHALL "\n[0-9a-f]+ <[^\n]*>:\n|\t${fused}[ \t\n]" items "\n${listing}")
    set(functions)
    set(function "")
    foreach(item IN LISTS items)
        if(item MATCHES "^\n[0-9a-f]+ <([^\n]*)>:\n$")
            set(function "${CMAKE_MATCH_1}")
        else()
            list(APPEND functions "${function}")
        endif()
    endforeach()
    list(REMOVE_DUPLICATES functions)
    list(JOIN functions "\n    " text)
    set(${result} "${text}" PARENT_SCOPE)
endfunction()

# The compiler's command after --, or the objects to read.
set(command)
set(output "")
set(after_dashes OFF)
set(after_o OFF)
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(index RANGE ${last})
    set(argument "${CMAKE_ARGV${index}}")
    if(after_dashes)
        list(APPEND command "${argument}")
        if(after_o)
            set(output "${argument}")
        endif()
        if(argument STREQUAL "-o")
            set(after_o ON)
        else()
            set(after_o OFF)
        endif()
    elseif(argument STREQUAL "--")
        set(after_dashes ON)
    endif()
endforeach()

if(command)
    execute_process(COMMAND ${command} RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "fftdemo: the compiler failed, and has said why")
    endif()
    if(output STREQUAL "")
        return()  # a command that writes no object
    endif()
    set(objects "${output}")
else()
    set(objects ${FFTDEMO_OBJECTS})
endif()

set(failed OFF)
foreach(object IN LISTS objects)
    fused_functions("${object}" functions)
    if(NOT functions STREQUAL "")
        message("fftdemo: ${object} fuses a multiply and an add, which changes the engine's bits, in:\n    ${functions}")
        set(failed ON)
        if(command)
            file(REMOVE "${object}")
        endif()
    endif()
endforeach()
if(failed)
    message(FATAL_ERROR "fftdemo: fused multiply-adds in the engine's objects; the compiler's options "
        "(cmake/strict_arithmetic.cmake) must keep them out")
endif()
