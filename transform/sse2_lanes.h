// SSE2 lanes for the stages: two neighbouring complex values at a time, held
// split, their real parts in one register and their imaginary parts in
// another, so that each operation of a butterfly is one instruction for both.
// Between the first pass and the last the values stay split in memory too,
// each pair of complex values as (re, re, im, im), so that the passes between
// move them without a shuffle. SSE2 is part of every x86-64 processor.
#pragma once

#include <emmintrin.h>

#include "transform/fft.h"

namespace {

struct Sse2Lanes {
    static constexpr unsigned WIDTH = 2;
    struct Vec {
        __m128d re;
        __m128d im;
    };
    struct Twiddle {
        __m128d wr;
        __m128d wi;
    };

    static Twiddle twiddle(const Complex& entry, double sine_factor) {
        return {_mm_set1_pd(entry.re), _mm_set1_pd(sine_factor * entry.im)};
    }

    // The values p[0] and p[1], from the split layout.
    static Vec load(const Complex* p) {
        const double* pair = &p->re;
        return {_mm_loadu_pd(pair), _mm_loadu_pd(pair + 2)};
    }
    static void store(Complex* p, const Vec& v) {
        double* pair = &p->re;
        _mm_storeu_pd(pair, v.re);
        _mm_storeu_pd(pair + 2, v.im);
    }

    // The values p[0] and p[1], from the caller's layout.
    static Vec load_first(const Complex* p) {
        return split(_mm_loadu_pd(&p[0].re), _mm_loadu_pd(&p[1].re));
    }

    static void butterfly(Vec& a, Vec& b, const Twiddle& w) {
        const __m128d tr = _mm_add_pd(_mm_mul_pd(b.re, w.wr), _mm_mul_pd(b.im, w.wi));
        const __m128d ti = _mm_sub_pd(_mm_mul_pd(b.im, w.wr), _mm_mul_pd(b.re, w.wi));
        b = {_mm_sub_pd(a.re, tr), _mm_sub_pd(a.im, ti)};
        a = {_mm_add_pd(a.re, tr), _mm_add_pd(a.im, ti)};
    }

    // The last two stages on consecutive groups of four values.
    static void radix4_units(Complex* base, unsigned units, const Complex* twiddles,
                             unsigned first, double sine_factor) {
        const __m128d factor = _mm_set1_pd(sine_factor);
        for (unsigned i = 0; i < units; ++i, base += 4) {
            const unsigned g = first + i;
            Vec x = load(base);      // values 0 and 1
            Vec y = load(base + 2);  // values 2 and 3
            butterfly(x, y, twiddle(twiddles[g], sine_factor));
            // Values 0 and 2 against 1 and 3, with twiddles 2g and 2g + 1.
            Vec a = {_mm_unpacklo_pd(x.re, y.re), _mm_unpacklo_pd(x.im, y.im)};
            Vec b = {_mm_unpackhi_pd(x.re, y.re), _mm_unpackhi_pd(x.im, y.im)};
            butterfly(a, b, twiddle_pair(twiddles + 2 * g, factor));
            store_joined(base, a, b);
        }
    }

private:
    static Vec split(__m128d first, __m128d second) {
        return {_mm_unpacklo_pd(first, second), _mm_unpackhi_pd(first, second)};
    }

    // Twiddles g and g + 1 of the table, one for each lane.
    static Twiddle twiddle_pair(const Complex* entries, __m128d sine_factor) {
        const __m128d w0 = _mm_loadu_pd(&entries[0].re);
        const __m128d w1 = _mm_loadu_pd(&entries[1].re);
        return {_mm_unpacklo_pd(w0, w1), _mm_mul_pd(_mm_unpackhi_pd(w0, w1), sine_factor)};
    }

    // With a = (v0, v2) and b = (v1, v3): stores v0, v1, v2, v3 in the
    // caller's layout.
    static void store_joined(Complex* base, const Vec& a, const Vec& b) {
        _mm_storeu_pd(&base[0].re, _mm_unpacklo_pd(a.re, a.im));
        _mm_storeu_pd(&base[1].re, _mm_unpacklo_pd(b.re, b.im));
        _mm_storeu_pd(&base[2].re, _mm_unpackhi_pd(a.re, a.im));
        _mm_storeu_pd(&base[3].re, _mm_unpackhi_pd(b.re, b.im));
    }
};

}  // namespace
