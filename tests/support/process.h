// SPDX-License-Identifier: MIT
// Runs a command line through the system's shell and gives its exit status.
#pragma once

#include <cstdlib>
#include <string>

#ifndef _WIN32
#include <sys/wait.h>
#endif

// The exit status of `command`, or -1 where it did not exit (a signal).
inline int exit_status_of(const std::string& command) {
#ifdef _WIN32
    // cmd.exe strips the first and the last quote of a command line that has more.
    return std::system(('"' + command + '"').c_str());
#else
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
}
