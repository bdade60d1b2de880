// SPDX-License-Identifier: MIT
// The real-input transform's definition written out apart from the engine,
// as the tests' oracle: for an even N, z[k] = x[2k] + i x[2k+1], its complex
// transform by its plain loop at N/2 points, then the split step as the
// documentation writes it, and the inverse, the split first; for an odd N,
// the complex transform of the reals where N is prime, and otherwise its
// sequences of a factor's stride, combined.
#pragma once

#include <type_traits>

#include <cmath>
#include <cstddef>
#include <vector>

#include "bit_oracle.h"
#include "length_oracle.h"
#include "test_inputs.h"

// W[0] to W[N/2 - 1] as the split step takes them: for a power of two,
// entries of the N-point table in the order of their angles, entry k the
// one whose reversed index is k; otherwise the exact turns k/N.
template <class R = double>
std::vector<ComplexOf<R>> split_twiddles(std::size_t n) {
    std::vector<ComplexOf<R>> w(n / 2);
    if (!length_oracle::is_power_of_two(n)) {
        for (std::size_t k = 0; k < n / 2; ++k) w[k] = transform_trig::turn_cosine_sine<R>(k, n);
        return w;
    }
    const unsigned log2_size = static_cast<unsigned>(std::log2(static_cast<double>(n)));
    const std::vector<ComplexOf<R>> table = table_of<R>(log2_size);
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

template <class R>
std::vector<ComplexOf<R>> oracle_forward(const std::vector<R>& x);
template <class V, class R = std::remove_cv_t<decltype(V::re)>>
std::vector<R> oracle_inverse(const std::vector<V>& spectrum, std::size_t n);

// An odd N, prime: the complex transform of (x[n], 0), its first N/2 + 1
// values, the first with an imaginary part of +0. Composite, N = p m: the
// sequences x[p j + r], the first by the real transform of m points and the
// others two at a time by the complex one, taken apart and combined by the
// butterfly of p points.
template <class R>
std::vector<ComplexOf<R>> oracle_odd_forward(const std::vector<R>& x) {
    const std::size_t n = x.size(), p = odd_factor(n);
    std::vector<ComplexOf<R>> spectrum(n / 2 + 1);
    if (p == 0) {
        std::vector<ComplexOf<R>> z(n);
        for (std::size_t k = 0; k < n; ++k) z[k] = {x[k], 0.0};
        length_oracle::transform_any(z, FFT_FORWARD);
        std::copy(z.begin(), z.begin() + static_cast<std::ptrdiff_t>(n / 2 + 1), spectrum.begin());
        spectrum[0].im = 0.0;
        return spectrum;
    }
    const std::size_t m = n / p;
    std::vector<std::vector<ComplexOf<R>>> sequences(p, std::vector<ComplexOf<R>>(m));  // S_r, every k
    std::vector<R> first(m);
    for (std::size_t j = 0; j < m; ++j) first[j] = x[p * j];
    const std::vector<ComplexOf<R>> half = oracle_forward(first);
    for (std::size_t k = 0; k < m; ++k) {
        sequences[0][k] = k < half.size() ? half[k] : ComplexOf<R>{half[m - k].re, -half[m - k].im};
    }
    for (std::size_t r = 1; r < p; r += 2) {
        std::vector<ComplexOf<R>> z(m);
        for (std::size_t j = 0; j < m; ++j) z[j] = {x[p * j + r], x[p * j + r + 1]};
        length_oracle::transform_any(z, FFT_FORWARD);
        for (std::size_t k = 0; k < m; ++k) {
            const ComplexOf<R> a = z[k], b = z[(m - k) % m];
            sequences[r][k] = {R(0.5) * (a.re + b.re), R(0.5) * (a.im - b.im)};
            sequences[r + 1][k] = {R(0.5) * (a.im + b.im), R(0.5) * (b.re - a.re)};
        }
    }
    std::vector<ComplexOf<R>> a(p), b(p);
    for (std::size_t k = 0; k < m; ++k) {
        a[0] = sequences[0][k];
        for (std::size_t r = 1; r < p; ++r) {
            a[r] = length_oracle::twiddled(sequences[r][k], transform_trig::turn_cosine_sine<R>(r * k, n), R(1));
        }
        length_oracle::butterfly(static_cast<unsigned>(p), a, b, R(1));
        for (std::size_t q = 0; q < p; ++q) {
            if (k + m * q <= n / 2) spectrum[k + m * q] = b[q];
        }
    }
    spectrum[0].im = 0.0;
    return spectrum;
}

// And back: for a prime N, the whole spectrum from its half, its complex
// inverse, the real parts; composite, the combining step run back.
template <class V, class R = std::remove_cv_t<decltype(V::re)>>
std::vector<R> oracle_odd_inverse(const std::vector<V>& spectrum, std::size_t n) {
    std::vector<ComplexOf<R>> whole(n);
    whole[0] = {spectrum[0].re, 0.0};
    for (std::size_t k = 1; k <= n / 2 && k < spectrum.size(); ++k) {
        whole[k] = spectrum[k];
        whole[n - k] = {spectrum[k].re, -spectrum[k].im};
    }
    std::vector<R> x(n);
    const std::size_t p = odd_factor(n);
    if (p == 0) {
        length_oracle::transform_any(whole, FFT_INVERSE);
        for (std::size_t k = 0; k < n; ++k) x[k] = whole[k].re;
        return x;
    }
    const std::size_t m = n / p;
    std::vector<std::vector<ComplexOf<R>>> sequences(p, std::vector<ComplexOf<R>>(m));
    std::vector<ComplexOf<R>> a(p), b(p);
    for (std::size_t k = 0; k < m; ++k) {
        for (std::size_t q = 0; q < p; ++q) b[q] = whole[k + m * q];
        length_oracle::butterfly(static_cast<unsigned>(p), b, a, R(-1));
        for (std::size_t r = 0; r < p; ++r) {
            const ComplexOf<R> u = {a[r].re / static_cast<R>(p), a[r].im / static_cast<R>(p)};
            sequences[r][k] = r == 0 ? u : length_oracle::twiddled(u, transform_trig::turn_cosine_sine<R>(r * k, n), R(-1));
        }
    }
    const std::vector<R> first =
        oracle_inverse(std::vector<ComplexOf<R>>(sequences[0].begin(), sequences[0].begin() + static_cast<std::ptrdiff_t>(m / 2 + 1)), m);
    for (std::size_t j = 0; j < m; ++j) x[p * j] = first[j];
    for (std::size_t r = 1; r < p; r += 2) {
        std::vector<ComplexOf<R>> z(m);
        for (std::size_t k = 0; k < m; ++k) {
            const ComplexOf<R> u = sequences[r][k], v = sequences[r + 1][k];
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
template <class R>
std::vector<ComplexOf<R>> oracle_forward(const std::vector<R>& x) {
    const std::size_t n = x.size();
    if (n % 2 == 1) return oracle_odd_forward(x);
    const std::size_t half = n / 2;
    std::vector<ComplexOf<R>> z(half);
    for (std::size_t k = 0; k < half; ++k) z[k] = {x[2 * k], x[2 * k + 1]};
    length_oracle::transform_any(z, FFT_FORWARD);
    const std::vector<ComplexOf<R>> twiddles = split_twiddles<R>(n);
    std::vector<ComplexOf<R>> spectrum(half + 1);
    spectrum[0] = {z[0].re + z[0].im, 0.0};
    spectrum[half] = {z[0].re - z[0].im, 0.0};
    for (std::size_t k = 1; k < half; ++k) {
        const ComplexOf<R> a = z[k];
        const ComplexOf<R> b = z[half - k];
        const ComplexOf<R> w = twiddles[k];
        const R sr = a.re + b.re, si = a.im - b.im, dr = a.re - b.re, di = a.im + b.im;
        spectrum[k] = {R(0.5) * ((sr + w.re * di) - w.im * dr), R(0.5) * ((si - w.re * dr) - w.im * di)};
    }
    return spectrum;
}

// The inverse of N reals from their N/2 + 1 values.
template <class V, class R>
std::vector<R> oracle_inverse(const std::vector<V>& spectrum, std::size_t n) {
    if (n % 2 == 1) return oracle_odd_inverse(spectrum, n);
    const std::size_t half = n / 2;
    const std::vector<ComplexOf<R>> twiddles = split_twiddles<R>(n);
    std::vector<ComplexOf<R>> z(half);
    z[0] = {R(0.5) * (spectrum[0].re + spectrum[half].re), R(0.5) * (spectrum[0].re - spectrum[half].re)};
    for (std::size_t k = 1; k < half; ++k) {
        const ComplexOf<R> a = spectrum[k];
        const ComplexOf<R> b = spectrum[half - k];
        const ComplexOf<R> w = twiddles[k];
        const R sr = a.re + b.re, si = a.im - b.im, dr = a.re - b.re, di = a.im + b.im;
        z[k] = {R(0.5) * ((sr - w.re * di) - w.im * dr), R(0.5) * ((si + w.re * dr) - w.im * di)};
    }
    length_oracle::transform_any(z, FFT_INVERSE);
    std::vector<R> x(n);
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
