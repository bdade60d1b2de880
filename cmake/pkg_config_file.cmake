# SPDX-License-Identifier: MIT
# fftdemo.pc, written when the engine is installed, so that its prefix is the
# one the install goes to (`cmake --install --prefix` included; a DESTDIR is
# not part of it). A relative library or include folder is written under
# ${prefix}; an absolute one, as distributions pass them, as it stands. The
# paths are plain, so that pkg-config recognises its system folders (/usr,
# /usr/include) and leaves them out of the flags.
# The C++ runtime that the engine needs: in Libs where only the static
# library is installed, so that a plain `pkg-config --libs` links a C
# program too; in Libs.private, for --static, beside a shared one.
set(fftdemo_pc_runtime "-lstdc++ -lm -pthread")
if(fftdemo_flavour STREQUAL "static")
    set(fftdemo_pc_in_libs " ${fftdemo_pc_runtime}")
    set(fftdemo_pc_private "")
else()
    set(fftdemo_pc_in_libs "")
    set(fftdemo_pc_private "${fftdemo_pc_runtime}")
endif()
foreach(kind LIBDIR INCLUDEDIR)
    if(IS_ABSOLUTE "${CMAKE_INSTALL_${kind}}")
        set(fftdemo_pc_${kind} "${CMAKE_INSTALL_${kind}}")
    else()
        set(fftdemo_pc_${kind} "\${prefix}/${CMAKE_INSTALL_${kind}}")
    endif()
endforeach()
install(CODE "
    set(FFTDEMO_PC_PREFIX \"\${CMAKE_INSTALL_PREFIX}\")
    set(FFTDEMO_PC_LIBDIR [[${fftdemo_pc_LIBDIR}]])
    set(FFTDEMO_PC_INCLUDEDIR [[${fftdemo_pc_INCLUDEDIR}]])
    set(FFTDEMO_PC_VERSION [[${PROJECT_VERSION}]])
    set(FFTDEMO_PC_RUNTIME [[${fftdemo_pc_in_libs}]])
    set(FFTDEMO_PC_PRIVATE [[${fftdemo_pc_private}]])
    configure_file([[${CMAKE_CURRENT_LIST_DIR}/fftdemo.pc.in]] [[${PROJECT_BINARY_DIR}/fftdemo.pc]] @ONLY)
")
install(FILES ${PROJECT_BINARY_DIR}/fftdemo.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
