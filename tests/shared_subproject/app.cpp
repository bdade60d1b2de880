// SPDX-License-Identifier: MIT
// The magnitudes of a constant of four points: 4 in bin 0, 0 elsewhere, as
// worked by hand. Exits 0 when they are.
#include <cstdio>

#include "spectrum.h"

int main() {
    const double samples[4] = {1, 1, 1, 1};
    double magnitude[4];
    if (!magnitudes(samples, 4, magnitude)) {
        std::fputs("spectrum_app: the engine refused the transform\n", stderr);
        return 1;
    }
    const double expected[4] = {4, 0, 0, 0};
    for (int k = 0; k < 4; ++k) {
        if (magnitude[k] != expected[k]) {
            std::fprintf(stderr, "spectrum_app: bin %d has magnitude %g, expected %g\n", k, magnitude[k],
                         expected[k]);
            return 1;
        }
    }
    std::puts("spectrum_app: the installed program ran on the installed engine");
    return 0;
}
