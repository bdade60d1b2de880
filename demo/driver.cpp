#include "demo/driver.h"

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

    if (!output_written(out)) {
        std::fputs("fftdemo: cannot write standard output\n", err);
        return 1;
    }
    return 0;
}
