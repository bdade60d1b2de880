// SPDX-License-Identifier: MIT
// SSE2 lanes for the kernels: two neighbouring complex values at a time, held
// split, their real parts in one register and their imaginary parts in
// another, so that each operation of a butterfly is one instruction for both.
// Between the first pass and the last the values stay split in memory too,
// each pair of complex values as (re, re, im, im), so that the passes between
// move them without a shuffle. SSE2 is part of every x86-64 processor.
#pragma once

#include <emmintrin.h>

#include <cstddef>

#include "transform/ground.h"
#include "transform/bits.h"
#include "transform/kernels/lanes.h"
#include "transform/kernels/quartet_twiddles.h"

namespace {

struct Sse2Lanes : LaneButterfly<Sse2Lanes> {
    using Real = double;
    static constexpr unsigned WIDTH = 2;
    // The last pass takes two stages, on the groups of four values of the
    // last stage but one.
    static constexpr unsigned LAST_STAGES = 2;
    using LastTwiddles = QuartetTwiddles;
    static void fill_last_twiddles(const Complex* table, unsigned log2_size, std::size_t m, LastTwiddles& twiddles) {
        fill_quartet_twiddles(table, log2_size, m, twiddles);
    }
    struct Vec {
        __m128d re;
        __m128d im;
    };
    struct Twiddle {
        __m128d wr;
        __m128d wi;
    };

    // The sine factor in both lanes.
    using Factor = __m128d;
    static Factor factor(double sine_factor) { return _mm_set1_pd(sine_factor); }

    static Twiddle twiddle(const Complex& entry, const Factor& factor) {
        return {_mm_set1_pd(entry.re), _mm_mul_pd(_mm_set1_pd(entry.im), factor)};
    }

    // The values p[0] and p[1], from the split layout: their real parts
    // where p[0] is, their imaginary parts where p[1] is.
    static Vec load(const Complex* p) { return {_mm_loadu_pd(&p[0].re), _mm_loadu_pd(&p[1].re)}; }
    static void store(Complex* p, const Vec& v) {
        _mm_storeu_pd(&p[0].re, v.re);
        _mm_storeu_pd(&p[1].re, v.im);
    }

    // The values p[0] and p[1], from the caller's layout.
    static Vec load_first(const Complex* p) {
        return split(_mm_loadu_pd(&p[0].re), _mm_loadu_pd(&p[1].re));
    }

    static Twiddle twiddles(const Complex* p, const Factor& factor) {
        const Vec v = load_first(p);
        return {v.re, _mm_mul_pd(v.im, factor)};
    }

    static void store_last(Complex* p, const Vec& v) {
        const __m128d re = opaque(v.re), im = opaque(v.im);
        _mm_storeu_pd(&p[0].re, _mm_unpacklo_pd(re, im));
        _mm_storeu_pd(&p[1].re, _mm_unpackhi_pd(re, im));
    }

    static Vec add(const Vec& a, const Vec& b) { return {_mm_add_pd(a.re, b.re), _mm_add_pd(a.im, b.im)}; }
    static Vec subtract(const Vec& a, const Vec& b) { return {_mm_sub_pd(a.re, b.re), _mm_sub_pd(a.im, b.im)}; }
    static Vec multiply(const Vec& b, const Twiddle& w) {
        return {_mm_add_pd(_mm_mul_pd(b.re, w.wr), _mm_mul_pd(b.im, w.wi)),
                _mm_sub_pd(_mm_mul_pd(b.im, w.wr), _mm_mul_pd(b.re, w.wi))};
    }
    static Vec times(const Vec& a, const Factor& f) { return {_mm_mul_pd(a.re, f), _mm_mul_pd(a.im, f)}; }
    static Vec turn(const Vec& a, const Factor& f) {
        return {_mm_mul_pd(a.im, f), _mm_mul_pd(a.re, _mm_sub_pd(_mm_setzero_pd(), f))};
    }

    // The last two stages on the four groups of one middle, `quartet[h]`
    // holding group u_h as values 0 and 1, then 2 and 3: `row[l]` becomes
    // value l of the four groups, groups 0 and 1 in its first part, 2 and 3
    // in its second.
    static void last_stages(const Vec (&quartet)[4][2], const QuartetTwiddles& w,
                                const Factor& factor, Vec (&row)[4][2]) {
        Vec lower[4];
        Vec upper[4];
        for (unsigned h = 0; h < 4; ++h) {
            lower[h] = quartet[h][0];
            upper[h] = quartet[h][1];
            butterfly(lower[h], upper[h],
                      {_mm_set1_pd(w.re[h]), _mm_mul_pd(_mm_set1_pd(w.im[h]), factor)});
        }
        // Groups 0 and 1 side by side, then 2 and 3: value 0 of both against
        // value 1, with entries 2u, and value 2 against value 3, with 2u + 1.
        for (unsigned part = 0; part < 2; ++part) {
            const unsigned h = 2 * part;
            const Twiddle even = {_mm_loadu_pd(&w.even_re[h]),
                                  _mm_mul_pd(_mm_loadu_pd(&w.even_im[h]), factor)};
            const Twiddle odd = {_mm_loadu_pd(&w.odd_re[h]),
                                 _mm_mul_pd(_mm_loadu_pd(&w.odd_im[h]), factor)};
            row[0][part] = {_mm_unpacklo_pd(lower[h].re, lower[h + 1].re),
                            _mm_unpacklo_pd(lower[h].im, lower[h + 1].im)};
            row[1][part] = {_mm_unpackhi_pd(lower[h].re, lower[h + 1].re),
                            _mm_unpackhi_pd(lower[h].im, lower[h + 1].im)};
            row[2][part] = {_mm_unpacklo_pd(upper[h].re, upper[h + 1].re),
                            _mm_unpacklo_pd(upper[h].im, upper[h + 1].im)};
            row[3][part] = {_mm_unpackhi_pd(upper[h].re, upper[h + 1].re),
                            _mm_unpackhi_pd(upper[h].im, upper[h + 1].im)};
            butterfly(row[0][part], row[1][part], even);
            butterfly(row[2][part], row[3][part], odd);
        }
    }

    // One value of the four groups, group h written at p + (h reversed), in
    // the caller's layout.
    static void store_row(Complex* p, const Vec (&row)[2]) {
        for (unsigned part = 0; part < 2; ++part) {
            const unsigned h = 2 * part;
            _mm_storeu_pd(&p[transform_bits::REVERSED_TWO_BITS.of[h]].re,
                          _mm_unpacklo_pd(row[part].re, row[part].im));
            _mm_storeu_pd(&p[transform_bits::REVERSED_TWO_BITS.of[h + 1]].re,
                          _mm_unpackhi_pd(row[part].re, row[part].im));
        }
    }

private:
    static Vec split(__m128d first, __m128d second) {
        return {_mm_unpacklo_pd(first, second), _mm_unpackhi_pd(first, second)};
    }
};
static_assert(WideLanes<Sse2Lanes>);

}  // namespace
