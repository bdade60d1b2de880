// SPDX-License-Identifier: MIT
// An independent oracle: the discrete Fourier transform summed term by term
// in long double, and helpers to compare the engine's results with it.
#pragma once

#include <type_traits>

#include <cmath>
#include <complex>
#include <cstddef>
#include <vector>

#include "transform/ground.h"

using LongComplex = std::complex<long double>;

// X[m] = sum_k x[k] e^(-2*pi*i*k*m/N) for direction 1, the same with
// e^(+2*pi*i*k*m/N) and divided by N for direction -1.
template <class V, class R = std::remove_cv_t<decltype(V::re)>>
std::vector<LongComplex> reference_dft(const std::vector<V>& input, int direction) {
    const std::size_t n = input.size();
    const long double pi = 3.141592653589793238462643383279502884L;
    std::vector<LongComplex> roots(n);
    for (std::size_t j = 0; j < n; ++j) {
        const long double angle = -direction * 2 * pi * static_cast<long double>(j) / n;
        roots[j] = {std::cos(angle), std::sin(angle)};
    }
    std::vector<LongComplex> output(n);
    for (std::size_t m = 0; m < n; ++m) {
        LongComplex sum = 0;
        for (std::size_t k = 0; k < n; ++k) {
            sum += LongComplex(input[k].re, input[k].im) * roots[(k * m) % n];
        }
        output[m] = direction == -1 ? sum / static_cast<long double>(n) : sum;
    }
    return output;
}

// The root-mean-square of the differences, relative to that of `expected`.
template <class V, class R = std::remove_cv_t<decltype(V::re)>>
double relative_rms_error(const std::vector<V>& actual, const std::vector<LongComplex>& expected) {
    long double error = 0;
    long double norm = 0;
    for (std::size_t i = 0; i < actual.size(); ++i) {
        error += std::norm(LongComplex(actual[i].re, actual[i].im) - expected[i]);
        norm += std::norm(expected[i]);
    }
    return norm == 0 ? static_cast<double>(std::sqrt(error))
                     : static_cast<double>(std::sqrt(error / norm));
}
