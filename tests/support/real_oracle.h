// SPDX-License-Identifier: MIT
// The real-input transform's definition written out apart from the engine,
// as the tests' oracle: z[k] = x[2k] + i x[2k+1], its complex transform by
// the plain loop at N/2 points, then the split step as the documentation
// writes it; and the inverse, the split first.
#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

#include "bit_oracle.h"
#include "test_inputs.h"

// W[k] as the split step takes it: entry k of the N-point table in the
// order of its angles, the entry whose reversed index is k.
inline Complex split_twiddle(const std::vector<Complex>& table, std::size_t k, unsigned log2_size) {
    return table[reference_bit_reverse(k, log2_size) / 2];
}

// The definition, written out: z, its complex transform by the plain loop,
// then the split.
inline std::vector<Complex> oracle_forward(const std::vector<double>& x) {
    const std::size_t n = x.size();
    if (n == 1) return {{x[0], 0.0}};
    const unsigned log2_size = static_cast<unsigned>(std::log2(static_cast<double>(n)));
    const std::size_t half = n / 2;
    std::vector<Complex> z(half);
    for (std::size_t k = 0; k < half; ++k) z[k] = {x[2 * k], x[2 * k + 1]};
    const std::vector<Complex> half_table = table_of(log2_size - 1);
    reference_transform(log2_size - 1, half_table.data(), z.data(), FFT_FORWARD);
    const std::vector<Complex> table = table_of(log2_size);
    std::vector<Complex> spectrum(half + 1);
    spectrum[0] = {z[0].re + z[0].im, 0.0};
    spectrum[half] = {z[0].re - z[0].im, 0.0};
    for (std::size_t k = 1; k < half; ++k) {
        const Complex a = z[k];
        const Complex b = z[half - k];
        const Complex w = split_twiddle(table, k, log2_size);
        const double sr = a.re + b.re, si = a.im - b.im, dr = a.re - b.re, di = a.im + b.im;
        spectrum[k] = {0.5 * ((sr + w.re * di) - w.im * dr), 0.5 * ((si - w.re * dr) - w.im * di)};
    }
    return spectrum;
}

inline std::vector<double> oracle_inverse(const std::vector<Complex>& spectrum) {
    const std::size_t half = spectrum.size() - 1;
    if (half == 0) return {spectrum[0].re};
    const std::size_t n = 2 * half;
    const unsigned log2_size = static_cast<unsigned>(std::log2(static_cast<double>(n)));
    const std::vector<Complex> table = table_of(log2_size);
    std::vector<Complex> z(half);
    z[0] = {0.5 * (spectrum[0].re + spectrum[half].re), 0.5 * (spectrum[0].re - spectrum[half].re)};
    for (std::size_t k = 1; k < half; ++k) {
        const Complex a = spectrum[k];
        const Complex b = spectrum[half - k];
        const Complex w = split_twiddle(table, k, log2_size);
        const double sr = a.re + b.re, si = a.im - b.im, dr = a.re - b.re, di = a.im + b.im;
        z[k] = {0.5 * ((sr - w.re * di) - w.im * dr), 0.5 * ((si + w.re * dr) - w.im * di)};
    }
    const std::vector<Complex> half_table = table_of(log2_size - 1);
    reference_transform(log2_size - 1, half_table.data(), z.data(), FFT_INVERSE);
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
