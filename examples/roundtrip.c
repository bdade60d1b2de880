/* SPDX-License-Identifier: MIT */
/* A C99 program on fftdemo.h: the spectrum of a cosine of 2^20 points, and
 * the way back. Prints the bin that holds the cosine and the largest error
 * of the round trip; exits 0 when both are as they should be. */
#include <math.h>
#include <stdio.h>
#include <stdlib.h>

#include <fftdemo.h>

int main(void) {
    const size_t size = (size_t)1 << 20;
    const size_t bin = 1000;
    fftdemo_plan* plan = NULL;
    int status = fftdemo_plan_create(&plan, size);
    if (status != FFTDEMO_OK) {
        fprintf(stderr, "roundtrip: %s\n", fftdemo_status_text(status));
        return 1;
    }
    fftdemo_complex* data = malloc(size * sizeof *data);
    if (data == NULL) {
        fputs("roundtrip: out of memory\n", stderr);
        fftdemo_plan_destroy(plan);
        return 1;
    }
    const double pi = 3.14159265358979323846;
    for (size_t k = 0; k < size; ++k) {
        data[k].re = cos(2 * pi * (double)(bin * k % size) / (double)size);
        data[k].im = 0;
    }

    fftdemo_transform(plan, data, FFTDEMO_FORWARD);
    size_t peak = 0;
    for (size_t m = 1; m < size / 2; ++m) {
        if (hypot(data[m].re, data[m].im) > hypot(data[peak].re, data[peak].im)) peak = m;
    }
    fftdemo_transform(plan, data, FFTDEMO_INVERSE);
    double error = 0;
    for (size_t k = 0; k < size; ++k) {
        const double expected = cos(2 * pi * (double)(bin * k % size) / (double)size);
        error = fmax(error, fmax(fabs(data[k].re - expected), fabs(data[k].im)));
    }

    printf("fftdemo %s, kernel %s: %zu points, the cosine in bin %zu, round trip within %.1e\n",
           fftdemo_version(), fftdemo_kernel(), fftdemo_plan_size(plan), peak, error);
    free(data);
    fftdemo_plan_destroy(plan);
    return peak == bin && error < 1e-12 ? 0 : 1;
}
