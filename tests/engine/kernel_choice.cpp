// SPDX-License-Identifier: MIT
// Prints the kernel in use and the kernels this processor runs, as the
// library says them, for the tests of FFTDEMO_KERNEL: "in use: NAME" and
// "runs: NAME,NAME,...".
#include <cstdio>

#include "fftdemo.h"

int main() {
    fftdemo_plan* plan = nullptr;
    if (fftdemo_plan_create(&plan, 64) != FFTDEMO_OK) return 1;
    fftdemo_plan_destroy(plan);
    std::printf("in use: %s\nruns: %s\n", fftdemo_kernel(), fftdemo_kernels());
    return 0;
}
