// SSE2 lanes for the stages: two neighbouring complex values at a time, held
// split, their real parts in one register and their imaginary parts in
// another, so that each operation of a butterfly is one instruction for both.
// Between the first pass and the last the values stay split in memory too,
// each pair of complex values as (re, re, im, im), so that the passes between
// move them without a shuffle. SSE2 is part of every x86-64 processor.
#pragma once

#include <emmintrin.h>

#include <cstddef>

#include "transform/fft.h"
#include "transform/reorder.h"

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

    static void butterfly(Vec& a, Vec& b, const Twiddle& w) {
        const __m128d tr = _mm_add_pd(_mm_mul_pd(b.re, w.wr), _mm_mul_pd(b.im, w.wi));
        const __m128d ti = _mm_sub_pd(_mm_mul_pd(b.im, w.wr), _mm_mul_pd(b.re, w.wi));
        b = {_mm_sub_pd(a.re, tr), _mm_sub_pd(a.im, ti)};
        a = {_mm_add_pd(a.re, tr), _mm_add_pd(a.im, ti)};
    }

    // The last two stages and the reordering, together. The last stage but
    // one has a group of four values for every u below N/4, at 4u to 4u + 3,
    // with twiddle u, then 2u and 2u + 1 for the last. Index 4u + l, with u
    // split into its top two bits h and the rest m, goes to its bit reversal:
    // (l reversed) * N/4 + 4 * (m reversed) + (h reversed). So the four
    // groups with the same m fill the positions of the four with m reversed,
    // and each such pair of quartets is read whole before it is written.
    static void last_stages_in_order(Complex* data, unsigned log2_size, const Complex* twiddles,
                                     double sine_factor) {
        const unsigned middle_bits = log2_size - 4;
        const std::size_t quarter = std::size_t{1} << (log2_size - 2);
        for (unsigned m = 0; m < (1u << middle_bits); ++m) {
            const unsigned m_reversed = transform_kernels::reverse_low_bits(m, middle_bits);
            if (m_reversed < m) continue;
            Vec quartet[4][2];
            Vec partner[4][2];
            load_quartet(data, quarter, m, quartet);
            if (m_reversed != m) load_quartet(data, quarter, m_reversed, partner);
            finish_quartet(data, quarter, m, m_reversed, quartet, twiddles, sine_factor);
            if (m_reversed != m) {
                finish_quartet(data, quarter, m_reversed, m, partner, twiddles, sine_factor);
            }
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

    // The groups of four values at 4u, for u = h * N/16 + m and h below 4.
    static void load_quartet(const Complex* data, std::size_t quarter, unsigned m, Vec (&groups)[4][2]) {
        for (unsigned h = 0; h < 4; ++h) {
            const Complex* group = data + h * quarter + 4 * m;
            groups[h][0] = load(group);      // values 0 and 1
            groups[h][1] = load(group + 2);  // values 2 and 3
        }
    }

    // The last two stages on the quartet with middle m, its values stored
    // where the reordering puts them, among the positions of the quartet
    // with middle `target`.
    static void finish_quartet(Complex* data, std::size_t quarter, unsigned m, unsigned target,
                               Vec (&groups)[4][2], const Complex* twiddles, double sine_factor) {
        constexpr unsigned REVERSED[4] = {0, 2, 1, 3};
        const __m128d factor = _mm_set1_pd(sine_factor);
        for (unsigned h = 0; h < 4; ++h) {
            const std::size_t u = h * (quarter / 4) + m;
            Vec& x = groups[h][0];
            Vec& y = groups[h][1];
            butterfly(x, y, twiddle(twiddles[u], sine_factor));
            // Values 0 and 2 against 1 and 3, with twiddles 2u and 2u + 1.
            Vec a = {_mm_unpacklo_pd(x.re, y.re), _mm_unpacklo_pd(x.im, y.im)};
            Vec b = {_mm_unpackhi_pd(x.re, y.re), _mm_unpackhi_pd(x.im, y.im)};
            butterfly(a, b, twiddle_pair(twiddles + 2 * u, factor));
            // Value l goes to (l reversed) * N/4 + 4 * target + (h reversed).
            Complex* column = data + 4 * target + REVERSED[h];
            _mm_storeu_pd(&column[0].re, _mm_unpacklo_pd(a.re, a.im));                 // l = 0
            _mm_storeu_pd(&column[2 * quarter].re, _mm_unpacklo_pd(b.re, b.im));       // l = 1
            _mm_storeu_pd(&column[quarter].re, _mm_unpackhi_pd(a.re, a.im));           // l = 2
            _mm_storeu_pd(&column[3 * quarter].re, _mm_unpackhi_pd(b.re, b.im));       // l = 3
        }
    }
};

}  // namespace
