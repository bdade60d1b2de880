// SPDX-License-Identifier: MIT
// An independent oracle for the large sizes, where a DFT is too slow: the
// radix-2 transform in long double, with its own twiddles from the long
// double cosine and sine, and the error of the engine's results against it.
#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

#include "transform/ground.h"

struct LongValue {
    long double re;
    long double im;
};

// The transform of `input` (2^log2_size values) in long double: direction 1
// unscaled with e^(-2*pi*i*k*m/N), -1 with e^(+2*pi*i*k*m/N) and divided by N.
inline std::vector<LongValue> long_double_fft(const std::vector<Complex>& input, unsigned log2_size,
                                              int direction) {
    const std::size_t n = input.size();
    const long double pi = 3.141592653589793238462643383279502884L;
    std::vector<LongValue> x(n);
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t r = [&] {
            std::size_t reversed = 0;
            for (unsigned bit = 0; bit < log2_size; ++bit) reversed |= ((k >> bit) & 1) << (log2_size - 1 - bit);
            return reversed;
        }();
        x[r] = {input[k].re, input[k].im};
    }
    // Decimation in time on the reordered values: spans of 2, 4, ... N.
    std::vector<LongValue> roots(n / 2 + 1);
    for (std::size_t j = 0; j < n / 2; ++j) {
        const long double angle = -direction * 2 * pi * static_cast<long double>(j) / static_cast<long double>(n);
        roots[j] = {std::cos(angle), std::sin(angle)};
    }
    for (std::size_t span = 2; span <= n; span *= 2) {
        const std::size_t step = n / span;
        for (std::size_t start = 0; start < n; start += span) {
            for (std::size_t j = 0; j < span / 2; ++j) {
                const LongValue w = roots[j * step];
                LongValue& a = x[start + j];
                LongValue& b = x[start + j + span / 2];
                const LongValue t = {b.re * w.re - b.im * w.im, b.re * w.im + b.im * w.re};
                b = {a.re - t.re, a.im - t.im};
                a = {a.re + t.re, a.im + t.im};
            }
        }
    }
    if (direction == -1) {
        for (auto& v : x) v = {v.re / static_cast<long double>(n), v.im / static_cast<long double>(n)};
    }
    return x;
}

// The root-mean-square of the differences, relative to that of `expected`.
inline double relative_rms_error(const Complex* actual, const std::vector<LongValue>& expected) {
    long double error = 0;
    long double norm = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const long double dr = actual[i].re - expected[i].re;
        const long double di = actual[i].im - expected[i].im;
        error += dr * dr + di * di;
        norm += expected[i].re * expected[i].re + expected[i].im * expected[i].im;
    }
    return static_cast<double>(std::sqrt(error / norm));
}
