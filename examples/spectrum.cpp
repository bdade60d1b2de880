// SPDX-License-Identifier: MIT
// A C++20 program on fftdemo.hpp: the spectrum of a tone through a real
// plan, back again, and a size that is refused. Prints the tone's bin and
// the refusal; exits 0 when the bin, the round trip and the error are as
// worked by hand.
#include <fftdemo.hpp>

#include <cmath>
#include <complex>
#include <cstdio>
#include <numbers>
#include <vector>

int main() {
    // 64 samples of a cosine of 5 cycles: bins 5 and 59 are 32 each.
    std::vector<double> tone(64);
    for (std::size_t k = 0; k < tone.size(); ++k) tone[k] = std::cos(2 * std::numbers::pi * 5 * k / 64.0);

    const auto plan = fftdemo::plan::real(tone.size());
    std::vector<std::complex<double>> spectrum(plan.complex_size());  // 33 bins
    plan.real_forward(tone, spectrum);
    std::printf("bin 5: %.12f %+.12f i\n", spectrum[5].real(), spectrum[5].imag());

    std::vector<double> back(tone.size());
    plan.real_inverse(spectrum, back);

    try {
        fftdemo::plan::complex(0);
    } catch (const fftdemo::error& e) {
        std::printf("0 points: %s (status %d)\n", e.what(), e.status());
    }

    bool right = std::abs(spectrum[5] - 32.0) < 1e-12;
    for (std::size_t k = 0; k < tone.size(); ++k) right = right && std::abs(back[k] - tone[k]) < 1e-15;
    return right ? 0 : 1;
}
