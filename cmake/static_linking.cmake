# SPDX-License-Identifier: MIT
# Whether fftdemo and the start-up floor are linked statically, decided here
# for both. Linked statically, fftdemo starts faster: there is no dynamic
# loader to run and no shared library to map (docs/design.md has the figure). The option is on by
# default where the platform has static system libraries (not on macOS); the
# link is dynamic whatever the option says when a sanitizer is in any compile
# or link flags of any build type, since the sanitizers' runtimes are shared
# libraries.
if(APPLE)
    set(fftdemo_static_default OFF)
else()
    set(fftdemo_static_default ON)
endif()
option(FFTDEMO_STATIC "Link fftdemo statically where the platform allows" ${fftdemo_static_default})

set(fftdemo_flag_variables)
set(fftdemo_configurations DEBUG RELEASE RELWITHDEBINFO MINSIZEREL ${CMAKE_CONFIGURATION_TYPES})
if(CMAKE_BUILD_TYPE)
    list(APPEND fftdemo_configurations ${CMAKE_BUILD_TYPE})
endif()
foreach(kind C_FLAGS CXX_FLAGS EXE_LINKER_FLAGS SHARED_LINKER_FLAGS MODULE_LINKER_FLAGS)
    list(APPEND fftdemo_flag_variables CMAKE_${kind})
    foreach(configuration IN LISTS fftdemo_configurations)
        string(TOUPPER "${configuration}" configuration)
        list(APPEND fftdemo_flag_variables CMAKE_${kind}_${configuration})
    endforeach()
endforeach()

set(FFTDEMO_SANITIZED OFF)
foreach(variable IN LISTS fftdemo_flag_variables)
    if("${${variable}}" MATCHES "-fsanitize")
        set(FFTDEMO_SANITIZED ON)
    endif()
endforeach()

if(FFTDEMO_STATIC AND NOT APPLE AND NOT FFTDEMO_SANITIZED)
    set(FFTDEMO_LINK_STATIC ON)
else()
    set(FFTDEMO_LINK_STATIC OFF)
endif()
