// SPDX-License-Identifier: MIT
// Transforms an 8-point impulse and checks that every bin holds 1; exits 0
// when it does.
#include <cstdio>
#include <cstdlib>

#include <transform/fft.h>

int main() {
    Complex data[8] = {{1.0, 0.0}};
    Complex* twiddles = fft_init(8, 3);
    if (twiddles == nullptr) {
        std::fputs("consumer: fft_init failed\n", stderr);
        return 1;
    }
    fft(data, FFT_FORWARD);
    std::free(twiddles);
    for (const Complex& bin : data) {
        if (bin.re != 1.0 || bin.im != 0.0) {
            std::fprintf(stderr, "consumer: bin (%g, %g), expected (1, 0)\n", bin.re, bin.im);
            return 1;
        }
    }
    std::puts("consumer: the engine transformed 8 points");
    return 0;
}
