// SPDX-License-Identifier: MIT
// fftdemo: a fast Fourier transform of a built-in 32-sample test signal,
// printed as three tables. The command line is not read.
#include <cstdio>
#include <cstdlib>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "demo/driver.h"

int main() {
#ifdef _WIN32
    // The report writes its own CR LF; a text-mode stream would add a second CR.
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    std::exit(run_demo(stdout, stderr));
}
