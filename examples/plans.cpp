// SPDX-License-Identifier: MIT
// A C++ program on the 16-bit interface, transform/fft.h: the process-wide
// plan, then plans of the program's own. Exits 0 when every result is as
// worked by hand: an impulse gives 1 in every bin, and the inverse of a
// constant spectrum is an impulse.
#include <transform/fft.h>

#include <cstdio>
#include <cstdlib>

namespace {

bool ones(const Complex* values, int count) {
    for (int k = 0; k < count; ++k) {
        if (values[k].re != 1.0 || values[k].im != 0.0) return false;
    }
    return true;
}

bool impulse(const Complex* values, int count) {
    for (int k = 1; k < count; ++k) {
        if (values[k].re != 0.0 || values[k].im != 0.0) return false;
    }
    return values[0].re == 1.0 && values[0].im == 0.0;
}

bool the_process_wide_plan() {
    Complex data[8] = {{1.0, 0.0}};         // an impulse
    Complex* twiddles = fft_init(8, 3);     // 8 = 2^3 points; null on failure
    fft(data, FFT_FORWARD);                 // in place: every bin becomes (1, 0)
    std::free(twiddles);                    // the caller owns the table
    return twiddles != nullptr && ones(data, 8);
}

bool plans_of_its_own() {
    static Complex a[32] = {{1.0, 0.0}};
    static Complex b[4096];
    for (Complex& value : b) value = {1.0, 0.0};

    FftPlan small{}, large{};
    fft_init_plan(&small, 32, 5);           // null on failure, as fft_init
    fft_init_plan(&large, 4096, 12);
    fft_with_plan(&small, a, FFT_FORWARD);  // a: 32 values, in place
    fft_with_plan(&large, b, FFT_INVERSE);  // b: 4096 values, divided by 4096
    std::free(small.twiddles);
    std::free(large.twiddles);
    return small.twiddles != nullptr && large.twiddles != nullptr && ones(a, 32) && impulse(b, 4096);
}

}  // namespace

int main() {
    const bool right = the_process_wide_plan() && plans_of_its_own();
    std::puts(right ? "plans: every bin as worked by hand" : "plans: a bin is not as worked by hand");
    return right ? 0 : 1;
}
