# SPDX-License-Identifier: MIT
# The build's check for fused multiply-adds, on objects made for it:
#   cmake -DCHECK=cmake/fused_operation_check.cmake -DOBJDUMP=objdump
#         -DFUSED=fused.o -DPLAIN=plain.o -P this
# The fused object must fail it, naming both functions that fuse and not the
# one that does not; the plain one must pass.
cmake_minimum_required(VERSION 3.20)

function(check objects status_variable output_variable)
    execute_process(COMMAND ${CMAKE_COMMAND} -DFFTDEMO_OBJDUMP=${OBJDUMP} -DFFTDEMO_PROCESSOR=x86_64
        -DFFTDEMO_OBJECTS=${objects} -P ${CHECK}
        RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
    set(${status_variable} ${status} PARENT_SCOPE)
    set(${output_variable} "${output}" PARENT_SCOPE)
endfunction()

check(${FUSED} status output)
if(status EQUAL 0)
    message(FATAL_ERROR "the check passed an object with vfmadd and vfmaddsub:\n${output}")
endif()
foreach(name fixture_multiply_add fixture_multiply_add_subtract)
    if(NOT output MATCHES "\n    ${name}\n")
        message(FATAL_ERROR "the check did not name ${name}:\n${output}")
    endif()
endforeach()
if(output MATCHES "fixture_plain")
    message(FATAL_ERROR "the check named fixture_plain, which does not fuse:\n${output}")
endif()

check(${PLAIN} status output)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the check failed an object without fused multiply-adds:\n${output}")
endif()
