/* SPDX-License-Identifier: MIT */
/* A C99 program on fftdemo.h: the spectrum of a cosine of 2^20 points, or of
 * the length given, and the way back. Prints the bin that holds the cosine, a digest of the
 * spectrum's bits, which every kernel and processor must give alike, and the
 * largest error of the round trip; exits 0 when the bin and the error are as
 * they should be. */
#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <fftdemo.h>

/* FNV-1a of the values' bits, each double as its eight bytes from the
 * lowest: the same digest on machines of either byte order. */
static uint64_t digest(const fftdemo_complex* values, size_t count) {
    uint64_t hash = 0xcbf29ce484222325u;
    for (size_t k = 0; k < count; ++k) {
        const double parts[2] = {values[k].re, values[k].im};
        for (int p = 0; p < 2; ++p) {
            uint64_t bits;
            memcpy(&bits, &parts[p], sizeof bits);
            for (int b = 0; b < 8; ++b) {
                hash ^= (bits >> (8 * b)) & 0xffu;
                hash *= 0x100000001b3u;
            }
        }
    }
    return hash;
}

/* The size is the first argument, any from 2001 to 2^30 (2^20 without
 * one): 44100, say, a second of audio. */
int main(int argc, char** argv) {
    const size_t size = argc > 1 ? (size_t)strtoull(argv[1], NULL, 10) : (size_t)1 << 20;
    const size_t bin = 1000;
    if (size <= 2 * bin) {
        fputs("roundtrip: the size is from 2001 points up\n", stderr);
        return 2;
    }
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
    const uint64_t bits = digest(data, size);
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

    printf("fftdemo %s, kernel %s: %zu points, the cosine in bin %zu, the spectrum's bits %016llx, "
           "round trip within %.1e\n",
           fftdemo_version(), fftdemo_kernel(), fftdemo_plan_size(plan), peak, (unsigned long long)bits, error);
    free(data);
    fftdemo_plan_destroy(plan);
    return peak == bin && error < 1e-12 ? 0 : 1;
}
