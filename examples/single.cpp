// SPDX-License-Identifier: MIT
// A C++20 program on fftdemo.hpp in single precision: the spectrum of a
// tone of floats through a real plan of floats, and the same tone through
// the double plan. Prints the magnitude of the tone's bin of each; exits 0 when the single
// one is as close to the double one as single precision allows.
#include <fftdemo.hpp>

#include <cmath>
#include <complex>
#include <cstdio>
#include <numbers>
#include <vector>

int main() {
    // 64 samples of a cosine of 5 cycles, as floats: bins 5 and 59 are 32.
    std::vector<float> tone(64);
    for (std::size_t k = 0; k < tone.size(); ++k) {
        tone[k] = static_cast<float>(std::cos(2 * std::numbers::pi * 5 * k / 64.0));
    }

    const auto plan = fftdemo::plan_f32::real(tone.size());
    std::vector<std::complex<float>> spectrum(plan.complex_size());  // 33 bins of floats
    plan.real_forward(tone, spectrum);
    std::printf("single, bin 5: %.5f\n", std::abs(spectrum[5]));

    const std::vector<double> wide(tone.begin(), tone.end());
    std::vector<std::complex<double>> exact(plan.complex_size());
    fftdemo::plan::real(wide.size()).real_forward(wide, exact);
    std::printf("double, bin 5: %.5f\n", std::abs(exact[5]));

    // Within a few units of the last place of single precision, 2^-24 of 32.
    const double error = std::abs(std::complex<double>(spectrum[5]) - exact[5]);
    return error < 8 * 32 * std::ldexp(1.0, -24) ? 0 : 1;
}
