/* SPDX-License-Identifier: MIT */
/* A program of its own, built with plain flags, that loads the engine and
 * checks that its own arithmetic is still IEEE 754's: a subnormal stays a
 * subnormal. A library built with -ffast-math that carried crtfastmath.o
 * would have turned on flush-to-zero and denormals-are-zero for it before
 * main. .ci/build-flags-check builds it against such an engine. */
#include <float.h>
#include <stdio.h>

#include "fftdemo.h"

int main(void) {
    volatile double smallest_normal = DBL_MIN;
    volatile double half = smallest_normal * 0.5;
    /* Reach into the library, so that it is loaded whatever the linker's
     * --as-needed says. */
    printf("fftdemo %s: DBL_MIN * 0.5 = %a\n", fftdemo_version(), half);
    if (half == 0.0) {
        fprintf(stderr, "caller_environment: DBL_MIN * 0.5 is 0: loading the engine flushed subnormals\n");
        return 1;
    }
    return 0;
}
