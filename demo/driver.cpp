// SPDX-License-Identifier: MIT
// The demonstration run: the signal buffer, the order of the steps, and the
// one line on standard error when a step fails.
#include "demo/driver.h"

#include <cstdlib>

#include "demo/report.h"
#include "demo/test_signal.h"

namespace {

// The one buffer the program fills, transforms and prints.
Complex signal[SIGNAL_LENGTH];

// Flushes `out` and says whether everything written to it arrived.
bool output_written(std::FILE* out) {
    return std::fflush(out) == 0 && std::ferror(out) == 0;
}

}  // namespace

void load_samples(const double* re, const double* im, Complex* out, std::int16_t count) {
    for (std::uint16_t i = 0; i < count; ++i) {
        out[i].re = re[i];
        out[i].im = im[i];
    }
}

int run_demo(std::FILE* out, std::FILE* err) {
    load_samples(sample_re, sample_im, signal, SIGNAL_LENGTH);
    print_table(out, signal, SIGNAL_LENGTH);

    Complex* const twiddles = fft_init(SIGNAL_LENGTH, SIGNAL_LOG2);
    if (twiddles == nullptr) {
        std::fflush(out);
        std::fputs("fftdemo: cannot allocate the twiddle table for the transform\n", err);
        return 1;
    }
    fft(signal, FFT_FORWARD);
    print_table(out, signal, SIGNAL_LENGTH);

    to_polar_all(signal, SIGNAL_LENGTH);
    print_table(out, signal, SIGNAL_LENGTH);
    std::free(twiddles);

    if (!output_written(out)) {
        std::fputs("fftdemo: cannot write standard output\n", err);
        return 1;
    }
    return 0;
}
