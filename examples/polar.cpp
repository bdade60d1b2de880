// SPDX-License-Identifier: MIT
// A C++ program on fftdemo.h, beside a C library that defines a macro named
// Complex (Xlib): fftdemo.h declares no global name but its own, so the two
// stand together. Prints the magnitude and phase of the first bins of an
// impulse one sample late; exits 0 when each is as worked by hand.
#if __has_include(<X11/Xlib.h>)
#include <X11/Xlib.h>
#elif defined(FFTDEMO_EXAMPLE_NEEDS_X11)
#error "<X11/Xlib.h> is missing: install libx11-dev"
#endif

#include <fftdemo.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

int main() {
    constexpr std::size_t size = 64;
    fftdemo_plan* created = nullptr;
    if (const int status = fftdemo_plan_create(&created, size); status != FFTDEMO_OK) {
        std::fprintf(stderr, "polar: %s\n", fftdemo_status_text(status));
        return 1;
    }
    const std::unique_ptr<fftdemo_plan, decltype(&fftdemo_plan_destroy)> plan(created, fftdemo_plan_destroy);

    // x[1] = 1: bin m is e^(-2 pi i m / N), magnitude 1 and phase -2 pi m / N.
    std::vector<fftdemo_complex> data(size, fftdemo_complex{0.0, 0.0});
    data[1].re = 1.0;
    fftdemo_transform(plan.get(), data.data(), FFTDEMO_FORWARD);
    fftdemo_to_polar(data.data(), data.size());

    const double pi = std::acos(-1.0);
    bool all_right = true;
    for (std::size_t m = 0; m < 4; ++m) {
        const double phase = -2 * pi * static_cast<double>(m) / size;
        all_right = all_right && std::fabs(data[m].re - 1) < 1e-15 && std::fabs(data[m].im - phase) < 1e-15;
        std::printf("bin %zu: magnitude %.6f, phase %+.6f\n", m, data[m].re, data[m].im);
    }
    return all_right ? 0 : 1;
}
