// SPDX-License-Identifier: MIT
// AVX lanes for the kernels: four complex values at a time in 256-bit
// registers, held split, their real parts in one register and their
// imaginary parts in another, so that each operation of a butterfly is one
// instruction for all four. Between the first pass and the last the values
// stay split in memory too: each block of four as its four real parts, then
// its four imaginary parts, in the lane order (0, 2, 1, 3) in which the first
// pass unpacks them. Built only into source files compiled for AVX or more.
#pragma once

#include <immintrin.h>

#include <cstddef>

#include "transform/ground.h"
#include "transform/kernels/lanes.h"
#include "transform/kernels/quartet_twiddles.h"

namespace {

struct AvxLanes : LaneButterfly<AvxLanes> {
    using Real = double;
    static constexpr unsigned WIDTH = 4;
    // The last pass takes two stages, on the groups of four values of the
    // last stage but one.
    static constexpr unsigned LAST_STAGES = 2;
    using LastTwiddles = QuartetTwiddles;
    static void fill_last_twiddles(const Complex* table, unsigned log2_size, std::size_t m, LastTwiddles& twiddles) {
        fill_quartet_twiddles(table, log2_size, m, twiddles);
    }
    struct Vec {
        __m256d re;
        __m256d im;
    };
    struct Twiddle {
        __m256d wr;
        __m256d wi;
    };

    // The sine factor in every lane.
    using Factor = __m256d;
    static Factor factor(double sine_factor) { return _mm256_set1_pd(sine_factor); }

    // Broadcast from memory, each part is a load alone.
    static Twiddle twiddle(const Complex& entry, const Factor& factor) {
        return {_mm256_broadcast_sd(&entry.re), _mm256_mul_pd(_mm256_broadcast_sd(&entry.im), factor)};
    }

    // The four values at p, in the split layout.
    static Vec load(const Complex* p) {
        return {_mm256_loadu_pd(&p[0].re), _mm256_loadu_pd(&p[2].re)};
    }
    static void store(Complex* p, const Vec& v) {
        _mm256_storeu_pd(&p[0].re, v.re);
        _mm256_storeu_pd(&p[2].re, v.im);
    }

    // The four values at p, from the caller's layout: unpacking (0, 1) with
    // (2, 3) gives the lanes the values 0, 2, 1 and 3.
    static Vec load_first(const Complex* p) {
        const __m256d low = _mm256_loadu_pd(&p[0].re);
        const __m256d high = _mm256_loadu_pd(&p[2].re);
        return {_mm256_unpacklo_pd(low, high), _mm256_unpackhi_pd(low, high)};
    }

    static Twiddle twiddles(const Complex* p, const Factor& factor) {
        const Vec v = load_first(p);
        return {v.re, _mm256_mul_pd(v.im, factor)};
    }

    // The inverse of load_first's unpacking.
    static void store_last(Complex* p, const Vec& v) {
        const __m256d re = opaque(v.re), im = opaque(v.im);
        _mm256_storeu_pd(&p[0].re, _mm256_unpacklo_pd(re, im));
        _mm256_storeu_pd(&p[2].re, _mm256_unpackhi_pd(re, im));
    }

    static Vec add(const Vec& a, const Vec& b) { return {_mm256_add_pd(a.re, b.re), _mm256_add_pd(a.im, b.im)}; }
    static Vec subtract(const Vec& a, const Vec& b) {
        return {_mm256_sub_pd(a.re, b.re), _mm256_sub_pd(a.im, b.im)};
    }
    static Vec multiply(const Vec& b, const Twiddle& w) {
        return {_mm256_add_pd(_mm256_mul_pd(b.re, w.wr), _mm256_mul_pd(b.im, w.wi)),
                _mm256_sub_pd(_mm256_mul_pd(b.im, w.wr), _mm256_mul_pd(b.re, w.wi))};
    }
    static Vec times(const Vec& a, const Factor& f) { return {_mm256_mul_pd(a.re, f), _mm256_mul_pd(a.im, f)}; }
    static Vec turn(const Vec& a, const Factor& f) {
        return {_mm256_mul_pd(a.im, f), _mm256_mul_pd(a.re, _mm256_sub_pd(_mm256_setzero_pd(), f))};
    }

    // The last two stages on the four groups of one middle, `quartet[h]`
    // holding group u_h in the split layout: `row[l]` becomes value l of the
    // four groups, group h in lane h.
    static void last_stages(const Vec (&quartet)[4][1], const QuartetTwiddles& w,
                                const Factor& factor, Vec (&row)[4][1]) {
        // Groups 0 and 1 side by side, then 2 and 3: the low unpacking holds
        // values 0 and 1 of both, the high one values 2 and 3, each lane with
        // its partner of the last stage but one.
        Vec near[2];
        Vec far[2];
        for (unsigned pair = 0; pair < 2; ++pair) {
            const Vec& first = quartet[2 * pair][0];
            const Vec& second = quartet[2 * pair + 1][0];
            near[pair] = {_mm256_unpacklo_pd(first.re, second.re),
                          _mm256_unpacklo_pd(first.im, second.im)};
            far[pair] = {_mm256_unpackhi_pd(first.re, second.re),
                         _mm256_unpackhi_pd(first.im, second.im)};
            const Twiddle t = {
                _mm256_broadcast_pd(reinterpret_cast<const __m128d*>(&w.re[2 * pair])),
                _mm256_mul_pd(_mm256_broadcast_pd(reinterpret_cast<const __m128d*>(&w.im[2 * pair])),
                              factor)};
            butterfly(near[pair], far[pair], t);
        }
        row[0][0] = halves<LOW>(near[0], near[1]);
        row[1][0] = halves<HIGH>(near[0], near[1]);
        row[2][0] = halves<LOW>(far[0], far[1]);
        row[3][0] = halves<HIGH>(far[0], far[1]);
        butterfly(row[0][0], row[1][0],
                  {_mm256_loadu_pd(w.even_re), _mm256_mul_pd(_mm256_loadu_pd(w.even_im), factor)});
        butterfly(row[2][0], row[3][0],
                  {_mm256_loadu_pd(w.odd_re), _mm256_mul_pd(_mm256_loadu_pd(w.odd_im), factor)});
    }

    // One value of the four groups, group h written at p + (h reversed), in
    // the caller's layout: unpacking the real parts with the imaginary ones
    // gives groups 0 and 2 (reversed, 0 and 1) in the low register, 1 and 3
    // in the high.
    static void store_row(Complex* p, const Vec (&row)[1]) {
        _mm256_storeu_pd(&p[0].re, _mm256_unpacklo_pd(row[0].re, row[0].im));
        _mm256_storeu_pd(&p[2].re, _mm256_unpackhi_pd(row[0].re, row[0].im));
    }

private:
    // The low halves of a and b, or their high halves, side by side.
    static constexpr int LOW = 0x20;
    static constexpr int HIGH = 0x31;
    template <int HALVES>
    static Vec halves(const Vec& a, const Vec& b) {
        return {_mm256_permute2f128_pd(a.re, b.re, HALVES), _mm256_permute2f128_pd(a.im, b.im, HALVES)};
    }
};
static_assert(WideLanes<AvxLanes>);

}  // namespace

namespace {

// Four transforms side by side (across_lanes.h), lane t holding a value of
// transform t: each value's two parts are one load, and one unpacking of the
// two pairs gives the lanes the transforms 0, 2, 1 and 3.
struct AvxAcross {
    using Lanes = AvxLanes;
    static constexpr unsigned TRANSFORMS = 4;
    // Up to 8 points: with 16 the values of four transforms no longer fit
    // the 16 registers.
    static constexpr unsigned MAX_LOG2 = 3;

    static AvxLanes::Vec load(const Complex* data, std::size_t distance, std::size_t i) {
        const __m256d low = pair(data + i, data + distance + i);
        const __m256d high = pair(data + 2 * distance + i, data + 3 * distance + i);
        return {_mm256_unpacklo_pd(low, high), _mm256_unpackhi_pd(low, high)};
    }
    static void store(Complex* data, std::size_t distance, std::size_t i, const AvxLanes::Vec& v) {
        const __m256d low = _mm256_unpacklo_pd(v.re, v.im);   // transforms 0 and 1
        const __m256d high = _mm256_unpackhi_pd(v.re, v.im);  // transforms 2 and 3
        _mm_storeu_pd(&data[i].re, _mm256_castpd256_pd128(low));
        _mm_storeu_pd(&data[distance + i].re, _mm256_extractf128_pd(low, 1));
        _mm_storeu_pd(&data[2 * distance + i].re, _mm256_castpd256_pd128(high));
        _mm_storeu_pd(&data[3 * distance + i].re, _mm256_extractf128_pd(high, 1));
    }

private:
    // The values at a and b, a's in the low half.
    static __m256d pair(const Complex* a, const Complex* b) {
        return _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_loadu_pd(&a->re)), _mm_loadu_pd(&b->re), 1);
    }
};

}  // namespace
