// AVX lanes for the stages: two complex values per 256-bit register, laid out
// as in memory (re, im, re, im). Include only in a source file built for AVX.
#pragma once

#include <immintrin.h>

#include "transform/fft.h"

namespace {

struct AvxLanes {
    static constexpr unsigned WIDTH = 2;
    using Vec = __m256d;
    // wr in every lane; wi as (wi, -wi) in each complex value, so that one
    // multiply of the swapped b gives (b.im*wi, -(b.re*wi)) and one add
    // gives tr and ti. Negating before or after the multiply is the same
    // bits, and adding a negated value is subtracting it.
    struct Twiddle {
        __m256d wr;
        __m256d wi;
    };

    static Twiddle twiddle(const Complex& entry, double sine_factor) {
        const double wi = sine_factor * entry.im;
        return {_mm256_set1_pd(entry.re), _mm256_setr_pd(wi, -wi, wi, -wi)};
    }

    // Twiddles g and g + 1 of the table, one for each complex value.
    static Twiddle twiddle_pair(const Complex* entries, __m256d sine_factor) {
        const __m256d both = _mm256_loadu_pd(&entries->re);
        const __m256d sines = _mm256_mul_pd(_mm256_permute_pd(both, 0b1111), sine_factor);
        const __m256d alternate = _mm256_setr_pd(0.0, -0.0, 0.0, -0.0);
        return {_mm256_movedup_pd(both), _mm256_xor_pd(sines, alternate)};
    }

    static Vec load(const Complex* p) { return _mm256_loadu_pd(&p->re); }
    static void store(Complex* p, Vec v) { _mm256_storeu_pd(&p->re, v); }

    static void butterfly(Vec& a, Vec& b, const Twiddle& w) {
        const __m256d p = _mm256_mul_pd(b, w.wr);
        const __m256d q = _mm256_mul_pd(_mm256_permute_pd(b, 0b0101), w.wi);
        const __m256d t = _mm256_add_pd(p, q);
        b = _mm256_sub_pd(a, t);
        a = _mm256_add_pd(a, t);
    }

    // The last stage on consecutive groups of two values, two groups at a time.
    static void radix2_units(Complex* base, unsigned groups, const Complex* twiddles,
                             unsigned first, double sine_factor) {
        if (groups == 1) {
            last_stage_of_one(base, twiddles[first], sine_factor);
            return;
        }
        const __m256d factor = _mm256_set1_pd(sine_factor);
        for (unsigned i = 0; i < groups; i += 2, base += 4) {
            __m256d x = load(base);
            __m256d y = load(base + 2);
            pairwise_butterflies(x, y, twiddle_pair(twiddles + first + i, factor));
            store(base, x);
            store(base + 2, y);
        }
    }

    // The last two stages on consecutive groups of four values.
    static void radix4_units(Complex* base, unsigned units, const Complex* twiddles,
                             unsigned first, double sine_factor) {
        const __m256d factor = _mm256_set1_pd(sine_factor);
        for (unsigned i = 0; i < units; ++i, base += 4) {
            const unsigned g = first + i;
            __m256d x = load(base);      // values 0 and 1
            __m256d y = load(base + 2);  // values 2 and 3
            butterfly(x, y, twiddle(twiddles[g], sine_factor));
            pairwise_butterflies(x, y, twiddle_pair(twiddles + 2 * g, factor));
            store(base, x);
            store(base + 2, y);
        }
    }

private:
    // With x = (v0, v1) and y = (v2, v3): the butterfly of v0 and v1 with the
    // first twiddle of w, and of v2 and v3 with the second.
    static void pairwise_butterflies(__m256d& x, __m256d& y, const Twiddle& w) {
        __m256d a = _mm256_permute2f128_pd(x, y, 0x20);  // v0, v2
        __m256d b = _mm256_permute2f128_pd(x, y, 0x31);  // v1, v3
        butterfly(a, b, w);
        x = _mm256_permute2f128_pd(a, b, 0x20);
        y = _mm256_permute2f128_pd(a, b, 0x31);
    }

    // A two-point transform has one group of one butterfly.
    static void last_stage_of_one(Complex* base, const Complex& entry, double sine_factor) {
        const double wr = entry.re;
        const double wi = sine_factor * entry.im;
        const Complex a = base[0];
        const Complex b = base[1];
        const double tr = b.re * wr + b.im * wi;
        const double ti = b.im * wr - b.re * wi;
        base[1] = {a.re - tr, a.im - ti};
        base[0] = {a.re + tr, a.im + ti};
    }
};

}  // namespace
