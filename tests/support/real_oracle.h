// SPDX-License-Identifier: MIT
// The real-input transform's definition written out apart from the engine,
// as the tests' oracle: for an even N, z[k] = x[2k] + i x[2k+1], its complex
// transform by its plain loop at N/2 points, then the split step as the
// documentation writes it, and the inverse, the split first; for an odd N,
// the complex transform of the reals, and the inverse of the whole spectrum
// made from its half.
#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

#include "bit_oracle.h"
#include "length_oracle.h"
#include "test_inputs.h"

// W[0] to W[N/2 - 1] as the split step takes them: for a power of two,
// entries of the N-point table in the order of their angles, entry k the
// one whose reversed index is k; otherwise the exact turns k/N.
inline std::vector<Complex> split_twiddles(std::size_t n) {
    std::vector<Complex> w(n / 2);
    if (!length_oracle::is_power_of_two(n)) {
        for (std::size_t k = 0; k < n / 2; ++k) w[k] = transform_trig::turn_cosine_sine(k, n);
        return w;
    }
    const unsigned log2_size = static_cast<unsigned>(std::log2(static_cast<double>(n)));
    const std::vector<Complex> table = table_of(log2_size);
    for (std::size_t k = 0; k < n / 2; ++k) w[k] = table[reference_bit_reverse(k, log2_size) / 2];
    return w;
}

// An odd N: the complex transform of (x[n], 0), its first N/2 + 1 values,
// the first with an imaginary part of +0.
inline std::vector<Complex> oracle_odd_forward(const std::vector<double>& x) {
    std::vector<Complex> z(x.size());
    for (std::size_t k = 0; k < x.size(); ++k) z[k] = {x[k], 0.0};
    length_oracle::transform_any(z, FFT_FORWARD);
    z.resize(x.size() / 2 + 1);
    z[0].im = 0.0;
    return z;
}

// And back: the whole spectrum from its first half, its complex inverse,
// the real parts.
inline std::vector<double> oracle_odd_inverse(const std::vector<Complex>& spectrum, std::size_t n) {
    std::vector<Complex> z(n);
    z[0] = {spectrum[0].re, 0.0};
    for (std::size_t k = 1; k <= n / 2 && k < spectrum.size(); ++k) {
        z[k] = spectrum[k];
        z[n - k] = {spectrum[k].re, -spectrum[k].im};
    }
    length_oracle::transform_any(z, FFT_INVERSE);
    std::vector<double> x(n);
    for (std::size_t k = 0; k < n; ++k) x[k] = z[k].re;
    return x;
}

// The definition, written out: for an even N, z, its complex transform by
// its plain loop, then the split.
inline std::vector<Complex> oracle_forward(const std::vector<double>& x) {
    const std::size_t n = x.size();
    if (n % 2 == 1) return oracle_odd_forward(x);
    const std::size_t half = n / 2;
    std::vector<Complex> z(half);
    for (std::size_t k = 0; k < half; ++k) z[k] = {x[2 * k], x[2 * k + 1]};
    length_oracle::transform_any(z, FFT_FORWARD);
    const std::vector<Complex> twiddles = split_twiddles(n);
    std::vector<Complex> spectrum(half + 1);
    spectrum[0] = {z[0].re + z[0].im, 0.0};
    spectrum[half] = {z[0].re - z[0].im, 0.0};
    for (std::size_t k = 1; k < half; ++k) {
        const Complex a = z[k];
        const Complex b = z[half - k];
        const Complex w = twiddles[k];
        const double sr = a.re + b.re, si = a.im - b.im, dr = a.re - b.re, di = a.im + b.im;
        spectrum[k] = {0.5 * ((sr + w.re * di) - w.im * dr), 0.5 * ((si - w.re * dr) - w.im * di)};
    }
    return spectrum;
}

// The inverse of N reals from their N/2 + 1 values.
inline std::vector<double> oracle_inverse(const std::vector<Complex>& spectrum, std::size_t n) {
    if (n % 2 == 1) return oracle_odd_inverse(spectrum, n);
    const std::size_t half = n / 2;
    const std::vector<Complex> twiddles = split_twiddles(n);
    std::vector<Complex> z(half);
    z[0] = {0.5 * (spectrum[0].re + spectrum[half].re), 0.5 * (spectrum[0].re - spectrum[half].re)};
    for (std::size_t k = 1; k < half; ++k) {
        const Complex a = spectrum[k];
        const Complex b = spectrum[half - k];
        const Complex w = twiddles[k];
        const double sr = a.re + b.re, si = a.im - b.im, dr = a.re - b.re, di = a.im + b.im;
        z[k] = {0.5 * ((sr - w.re * di) - w.im * dr), 0.5 * ((si + w.re * dr) - w.im * di)};
    }
    length_oracle::transform_any(z, FFT_INVERSE);
    std::vector<double> x(n);
    for (std::size_t k = 0; k < half; ++k) {
        x[2 * k] = z[k].re;
        x[2 * k + 1] = z[k].im;
    }
    return x;
}

inline std::vector<double> reals_of(Input kind, std::size_t n, unsigned seed) {
    const std::vector<Complex> pairs = make_input(kind, (n + 1) / 2, seed);
    std::vector<double> x(n);
    for (std::size_t k = 0; k < n; ++k) x[k] = k % 2 == 0 ? pairs[k / 2].re : pairs[k / 2].im;
    return x;
}
