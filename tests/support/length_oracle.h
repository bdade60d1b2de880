// SPDX-License-Identifier: MIT
// The transforms of sizes that are not powers of two written out plainly, as
// docs/design.md defines them, one operation after another in scalars of
// either precision, apart from the engine's own code: the order of factors, the
// mixed-radix loop with its butterflies, Rader's loop over those, and the
// chirp loop over the radix-2 oracle (bit_oracle.h). Only the cosines and sines come from the
// engine (turn_cosine_sine, which twiddle_check holds against MPFR). The
// engine must give these bits exactly, on every kernel.
#pragma once

#include <type_traits>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "bit_oracle.h"
#include "test_inputs.h"
#include "transform/cosine_sine.h"
#include "transform/ground.h"

namespace length_oracle {

// The factors in their order: fours while at least two twos are left, then
// a two, then the odd primes from 3 to 31 from the smallest up; none where a
// prime factor above 31 is left (or for 1).
inline std::vector<unsigned> factors(std::size_t n) {
    std::vector<unsigned> found;
    while (n % 4 == 0) {
        found.push_back(4);
        n /= 4;
    }
    if (n % 2 == 0) {
        found.push_back(2);
        n /= 2;
    }
    for (unsigned p : {3u, 5u, 7u, 11u, 13u, 17u, 19u, 23u, 29u, 31u}) {
        while (n % p == 0) {
            found.push_back(p);
            n /= p;
        }
    }
    if (n != 1) found.clear();
    return found;
}

template <class V, class R = std::remove_cv_t<decltype(V::re)>>
ComplexOf<R> plus(V a, V b) { return {a.re + b.re, a.im + b.im}; }
template <class V, class R = std::remove_cv_t<decltype(V::re)>>
ComplexOf<R> minus(V a, V b) { return {a.re - b.re, a.im - b.im}; }
template <class V, class R = std::remove_cv_t<decltype(V::re)>>
ComplexOf<R> scaled(V a, R c) { return {a.re * c, a.im * c}; }
// a * (-i f).
template <class V, class R = std::remove_cv_t<decltype(V::re)>>
ComplexOf<R> turned(V a, R f) { return {a.im * f, a.re * -f}; }
// b * (w.re - i f w.im).
template <class V, class R = std::remove_cv_t<decltype(V::re)>>
ComplexOf<R> twiddled(V b, V w, R f) {
    const R wi = w.im * f;
    return {b.re * w.re + b.im * wi, b.im * w.re - b.re * wi};
}

// The butterfly of radix p on a[0..p-1], into b.
template <class V, class R = std::remove_cv_t<decltype(V::re)>>
void butterfly(unsigned p, const std::vector<V>& a, std::vector<V>& b, R f) {
    if (p == 2) {
        b[0] = plus(a[0], a[1]);
        b[1] = minus(a[0], a[1]);
        return;
    }
    if (p == 4) {
        const ComplexOf<R> u0 = plus(a[0], a[2]), u1 = minus(a[0], a[2]), u2 = plus(a[1], a[3]);
        const ComplexOf<R> u3 = turned(minus(a[1], a[3]), f);
        b[0] = plus(u0, u2);
        b[1] = plus(u1, u3);
        b[2] = minus(u0, u2);
        b[3] = minus(u1, u3);
        return;
    }
    const unsigned h = (p - 1) / 2;
    std::vector<ComplexOf<R>> sums(h + 1), differences(h + 1);
    for (unsigned k = 1; k <= h; ++k) {
        sums[k] = plus(a[k], a[p - k]);
        differences[k] = minus(a[k], a[p - k]);
    }
    b[0] = a[0];
    for (unsigned k = 1; k <= h; ++k) b[0] = plus(b[0], sums[k]);
    for (unsigned t = 1; t <= h; ++t) {
        ComplexOf<R> real_part = plus(a[0], scaled(sums[1], transform_trig::turn_cosine_sine<R>(t, p).re));
        ComplexOf<R> imaginary_part = scaled(differences[1], transform_trig::turn_cosine_sine<R>(t, p).im);
        for (unsigned k = 2; k <= h; ++k) {
            const ComplexOf<R> root = transform_trig::turn_cosine_sine<R>(k * t % p, p);
            real_part = plus(real_part, scaled(sums[k], root.re));
            imaginary_part = plus(imaginary_part, scaled(differences[k], root.im));
        }
        b[t] = plus(real_part, turned(imaginary_part, f));
        b[p - t] = minus(real_part, turned(imaginary_part, f));
    }
}

template <class V, class R = std::remove_cv_t<decltype(V::re)>>
void divide(std::vector<V>& x) {
    const auto n = static_cast<R>(x.size());
    for (ComplexOf<R>& v : x) v = {v.re / n, v.im / n};
}

// The mixed-radix loop: for each factor p, with `length` n and `stride` s
// (n s = N), m = n / p, for j below m and q below s: the butterfly of
// x[q + s (j + r m)], and y[q + s (p j + t)] = b[t], times the twiddle of
// j t / n of a turn for t from 1.
template <class V, class R = std::remove_cv_t<decltype(V::re)>>
void mixed_radix(std::vector<V>& x, int direction) {
    const auto f = static_cast<R>(direction);
    std::vector<ComplexOf<R>> y(x.size());
    std::size_t length = x.size(), stride = 1;
    for (unsigned p : factors(x.size())) {
        const std::size_t m = length / p;
        std::vector<ComplexOf<R>> a(p), b(p), w(p);
        for (std::size_t j = 0; j < m; ++j) {
            for (unsigned t = 1; t < p; ++t) w[t] = transform_trig::turn_cosine_sine<R>(j * t, length);
            for (std::size_t q = 0; q < stride; ++q) {
                for (unsigned r = 0; r < p; ++r) a[r] = x[q + stride * (j + r * m)];
                butterfly(p, a, b, f);
                y[q + stride * (p * j)] = b[0];
                for (unsigned t = 1; t < p; ++t) y[q + stride * (p * j + t)] = twiddled(b[t], w[t], f);
            }
        }
        x.swap(y);
        length = m;
        stride *= p;
    }
    if (direction == FFT_INVERSE) divide(x);
}

// The chirp loop: w_k the cosine and sine of (k^2 mod 2N)/(2N) of a turn,
// M the smallest power of two of at least 2N - 1, and with z * w = z times
// (w.re - i w.im): a = x * w padded with zeros to M, its forward transform
// times that of the filter (w_k at k and at M - k), the inverse transform
// of that, times w. The inverse: the conjugate of the forward transform of
// the conjugate, divided by N.
template <class V, class R = std::remove_cv_t<decltype(V::re)>>
void bluestein(std::vector<V>& x, int direction) {
    const std::size_t n = x.size();
    unsigned log2_padded = 0;
    while ((std::size_t{1} << log2_padded) < 2 * n - 1) ++log2_padded;
    const std::size_t padded = std::size_t{1} << log2_padded;
    const std::vector<ComplexOf<R>> table = table_of<R>(log2_padded);
    std::vector<ComplexOf<R>> chirp(n);
    for (std::size_t k = 0; k < n; ++k) {
        chirp[k] = transform_trig::turn_cosine_sine<R>(std::uint64_t{k} * k % (2 * n), 2 * n);
    }
    std::vector<ComplexOf<R>> filter(padded, ComplexOf<R>{0.0, 0.0});
    filter[0] = chirp[0];
    for (std::size_t k = 1; k < n; ++k) filter[k] = filter[padded - k] = chirp[k];
    reference_transform(log2_padded, table.data(), filter.data(), FFT_FORWARD);
    const bool inverse = direction == FFT_INVERSE;
    std::vector<ComplexOf<R>> a(padded, ComplexOf<R>{0.0, 0.0});
    for (std::size_t k = 0; k < n; ++k) {
        const ComplexOf<R> v = inverse ? ComplexOf<R>{x[k].re, -x[k].im} : x[k];
        a[k] = twiddled(v, chirp[k], R(1));
    }
    reference_transform(log2_padded, table.data(), a.data(), FFT_FORWARD);
    for (std::size_t k = 0; k < padded; ++k) {
        a[k] = {a[k].re * filter[k].re - a[k].im * filter[k].im, a[k].re * filter[k].im + a[k].im * filter[k].re};
    }
    reference_transform(log2_padded, table.data(), a.data(), FFT_INVERSE);
    for (std::size_t k = 0; k < n; ++k) {
        const ComplexOf<R> v = twiddled(a[k], chirp[k], R(1));
        x[k] = inverse ? ComplexOf<R>{v.re, -v.im} : v;
    }
    if (inverse) divide(x);
}

inline bool is_power_of_two(std::size_t n) { return n != 0 && (n & (n - 1)) == 0; }

inline bool is_prime(std::size_t n) {
    if (n < 2) return false;
    for (std::size_t f = 2; f * f <= n; ++f) {
        if (n % f == 0) return false;
    }
    return true;
}

// The transform of a power of two or a mixed-radix size, by its loop.
template <class V, class R = std::remove_cv_t<decltype(V::re)>>
void fast_transform(std::vector<V>& x, int direction) {
    if (is_power_of_two(x.size())) {
        unsigned log2_size = 0;
        while ((std::size_t{1} << log2_size) < x.size()) ++log2_size;
        const std::vector<ComplexOf<R>> table = table_of<R>(log2_size);
        reference_transform(log2_size, table.data(), x.data(), direction);
    } else {
        mixed_radix(x, direction);
    }
}

inline std::uint64_t power_mod(std::uint64_t base, std::uint64_t exponent, std::uint64_t modulus) {
    std::uint64_t result = 1;
    for (std::uint64_t k = 0; k < exponent; ++k) result = result * base % modulus;
    return result;
}

// Rader's loop for a prime p: g the smallest primitive root (the first g
// whose powers meet every residue), a_q = x_(g^q), the cyclic convolution of
// a with b_j = conj(w_j), w_j the cosine and sine of (g^-j mod p)/p of a
// turn, through the forward and the inverse transforms of L = p - 1 points;
// X_0 = x_0 + A_0, X_(g^-m) = x_0 + c_m. The inverse: conjugates, as for the
// chirp, then divided by p.
template <class V, class R = std::remove_cv_t<decltype(V::re)>>
void rader(std::vector<V>& x, int direction) {
    const std::size_t p = x.size(), length = p - 1;
    std::uint64_t g = 2;
    for (;; ++g) {
        std::uint64_t v = 1, order = 0;
        do {
            v = v * g % p;
            ++order;
        } while (v != 1);
        if (order == length) break;
    }
    const std::uint64_t g_inverse = power_mod(g, p - 2, p);
    const bool inverse = direction == FFT_INVERSE;
    std::vector<ComplexOf<R>> in = x;
    if (inverse) {
        for (ComplexOf<R>& v : in) v.im = -v.im;
    }
    std::vector<ComplexOf<R>> a(length), b(length);
    std::uint64_t up = 1, down = 1;
    std::vector<std::uint64_t> downs(length);
    for (std::size_t q = 0; q < length; ++q) {
        a[q] = in[up];
        downs[q] = down;
        const ComplexOf<R> w = transform_trig::turn_cosine_sine<R>(down, p);
        b[q] = {w.re, -w.im};
        up = up * g % p;
        down = down * g_inverse % p;
    }
    fast_transform(b, FFT_FORWARD);
    fast_transform(a, FFT_FORWARD);
    const ComplexOf<R> total = plus(in[0], a[0]);
    for (std::size_t q = 0; q < length; ++q) {
        a[q] = {a[q].re * b[q].re - a[q].im * b[q].im, a[q].re * b[q].im + a[q].im * b[q].re};
    }
    fast_transform(a, FFT_INVERSE);
    x[0] = total;
    for (std::size_t m = 0; m < length; ++m) x[downs[m]] = plus(in[0], a[m]);
    if (inverse) {
        for (ComplexOf<R>& v : x) v.im = -v.im;
        divide(x);
    }
}

// The transform of any size but a power of two, by the loop its size takes:
// Rader's for 17 and the primes above 31 whose predecessor has a loop of its
// own, the mixed-radix loop where the factors are radices, the chirp for
// any other.
template <class V, class R = std::remove_cv_t<decltype(V::re)>>
void transform(std::vector<V>& x, int direction) {
    const std::size_t n = x.size();
    const bool rader_prime = (n == 17 || n > 31) && is_prime(n) && (is_power_of_two(n - 1) || !factors(n - 1).empty());
    if (rader_prime) {
        rader(x, direction);
    } else if (!factors(n).empty()) {
        mixed_radix(x, direction);
    } else {
        bluestein(x, direction);
    }
}

// The transform of any size, by its loop.
template <class V, class R = std::remove_cv_t<decltype(V::re)>>
void transform_any(std::vector<V>& x, int direction) {
    if (is_power_of_two(x.size())) {
        fast_transform(x, direction);
    } else {
        transform(x, direction);
    }
}

}  // namespace length_oracle
