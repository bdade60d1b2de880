// SPDX-License-Identifier: MIT
// The real-input transform's definition written out apart from the engine,
// as the tests' oracle: for an even N, z[k] = x[2k] + i x[2k+1], its complex
// transform by its plain loop at N/2 points, then the split step as the
// documentation writes it, and the inverse, the split first; for an odd N,
// the complex transform of the reals where N is prime, and otherwise its
// sequences of a factor's stride, combined.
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

// The smallest prime factor of an odd N that the factored form takes (at
// most 31), or 0 for a prime, one point, or a smallest factor above 31.
inline std::size_t odd_factor(std::size_t n) {
    for (std::size_t f = 3; f * f <= n; f += 2) {
        if (n % f == 0) return f <= 31 ? f : 0;
    }
    return 0;
}

inline std::vector<Complex> oracle_forward(const std::vector<double>& x);
inline std::vector<double> oracle_inverse(const std::vector<Complex>& spectrum, std::size_t n);

// An odd N, prime: the complex transform of (x[n], 0), its first N/2 + 1
// values, the first with an imaginary part of +0. Composite, N = p m: the
// sequences x[p j + r], the first by the real transform of m points and the
// others two at a time by the complex one, taken apart and combined by the
// butterfly of p points.
inline std::vector<Complex> oracle_odd_forward(const std::vector<double>& x) {
    const std::size_t n = x.size(), p = odd_factor(n);
    std::vector<Complex> spectrum(n / 2 + 1);
    if (p == 0) {
        std::vector<Complex> z(n);
        for (std::size_t k = 0; k < n; ++k) z[k] = {x[k], 0.0};
        length_oracle::transform_any(z, FFT_FORWARD);
        std::copy(z.begin(), z.begin() + static_cast<std::ptrdiff_t>(n / 2 + 1), spectrum.begin());
        spectrum[0].im = 0.0;
        return spectrum;
    }
    const std::size_t m = n / p;
    std::vector<std::vector<Complex>> sequences(p, std::vector<Complex>(m));  // S_r, every k
    std::vector<double> first(m);
    for (std::size_t j = 0; j < m; ++j) first[j] = x[p * j];
    const std::vector<Complex> half = oracle_forward(first);
    for (std::size_t k = 0; k < m; ++k) {
        sequences[0][k] = k < half.size() ? half[k] : Complex{half[m - k].re, -half[m - k].im};
    }
    for (std::size_t r = 1; r < p; r += 2) {
        std::vector<Complex> z(m);
        for (std::size_t j = 0; j < m; ++j) z[j] = {x[p * j + r], x[p * j + r + 1]};
        length_oracle::transform_any(z, FFT_FORWARD);
        for (std::size_t k = 0; k < m; ++k) {
            const Complex a = z[k], b = z[(m - k) % m];
            sequences[r][k] = {0.5 * (a.re + b.re), 0.5 * (a.im - b.im)};
            sequences[r + 1][k] = {0.5 * (a.im + b.im), 0.5 * (b.re - a.re)};
        }
    }
    std::vector<Complex> a(p), b(p);
    for (std::size_t k = 0; k < m; ++k) {
        a[0] = sequences[0][k];
        for (std::size_t r = 1; r < p; ++r) {
            a[r] = length_oracle::twiddled(sequences[r][k], transform_trig::turn_cosine_sine(r * k, n), 1.0);
        }
        length_oracle::butterfly(static_cast<unsigned>(p), a, b, 1.0);
        for (std::size_t q = 0; q < p; ++q) {
            if (k + m * q <= n / 2) spectrum[k + m * q] = b[q];
        }
    }
    spectrum[0].im = 0.0;
    return spectrum;
}

// And back: for a prime N, the whole spectrum from its half, its complex
// inverse, the real parts; composite, the combining step run back.
inline std::vector<double> oracle_odd_inverse(const std::vector<Complex>& spectrum, std::size_t n) {
    std::vector<Complex> whole(n);
    whole[0] = {spectrum[0].re, 0.0};
    for (std::size_t k = 1; k <= n / 2 && k < spectrum.size(); ++k) {
        whole[k] = spectrum[k];
        whole[n - k] = {spectrum[k].re, -spectrum[k].im};
    }
    std::vector<double> x(n);
    const std::size_t p = odd_factor(n);
    if (p == 0) {
        length_oracle::transform_any(whole, FFT_INVERSE);
        for (std::size_t k = 0; k < n; ++k) x[k] = whole[k].re;
        return x;
    }
    const std::size_t m = n / p;
    std::vector<std::vector<Complex>> sequences(p, std::vector<Complex>(m));
    std::vector<Complex> a(p), b(p);
    for (std::size_t k = 0; k < m; ++k) {
        for (std::size_t q = 0; q < p; ++q) b[q] = whole[k + m * q];
        length_oracle::butterfly(static_cast<unsigned>(p), b, a, -1.0);
        for (std::size_t r = 0; r < p; ++r) {
            const Complex u = {a[r].re / static_cast<double>(p), a[r].im / static_cast<double>(p)};
            sequences[r][k] = r == 0 ? u : length_oracle::twiddled(u, transform_trig::turn_cosine_sine(r * k, n), -1.0);
        }
    }
    const std::vector<double> first =
        oracle_inverse(std::vector<Complex>(sequences[0].begin(), sequences[0].begin() + static_cast<std::ptrdiff_t>(m / 2 + 1)), m);
    for (std::size_t j = 0; j < m; ++j) x[p * j] = first[j];
    for (std::size_t r = 1; r < p; r += 2) {
        std::vector<Complex> z(m);
        for (std::size_t k = 0; k < m; ++k) {
            const Complex u = sequences[r][k], v = sequences[r + 1][k];
            z[k] = {u.re - v.im, u.im + v.re};
        }
        length_oracle::transform_any(z, FFT_INVERSE);
        for (std::size_t j = 0; j < m; ++j) {
            x[p * j + r] = z[j].re;
            x[p * j + r + 1] = z[j].im;
        }
    }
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
