// SPDX-License-Identifier: MIT
// Lanes of any width on the compiler's vector types (GCC's and Clang's
// vector_size): W complex values of R, double or float, at a time, held split, their real parts in
// one vector and their imaginary parts in another, in natural lane order.
// The compiler turns each operation into the instructions that the source
// file is built for: one instruction for eight lanes with AVX-512, several
// of the narrower ones without.
//
// Between the first pass and the last the values stay split in memory too:
// each block of W values as its W real parts, then its W imaginary parts.
// The last pass takes log2 W stages: the W groups of W values of one middle,
// one a vector, are transposed in registers, W x W, so that each lane holds
// a group and each vector one value of every group.
// This header is included by each kernel's own source file only.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#include "transform/bits.h"
#include "transform/ground.h"
#include "transform/kernels/lanes.h"
#include "transform/kernels/last_pass.h"
#include "transform/kernels/shuffles.h"

namespace {

template <class R, unsigned W>
struct VectorLanes : LaneButterfly<VectorLanes<R, W>> {
    static_assert(W >= 2 && std::has_single_bit(W));
    using Real = R;
    using Value = ComplexOf<R>;
    static constexpr unsigned WIDTH = W;
    static constexpr unsigned LAST_STAGES = std::bit_width(W) - 1;

    typedef R Reals __attribute__((vector_size(W * sizeof(R))));
    struct Vec {
        Reals re;
        Reals im;
    };
    struct Twiddle {
        Reals wr;
        Reals wi;
    };

    // The sine factor in every lane.
    using Factor = Reals;
    static Factor factor(R sine_factor) { return broadcast(sine_factor); }

    [[gnu::always_inline]] static Twiddle twiddle(const Value& entry, const Factor& factor) {
        return {broadcast(entry.re), broadcast(entry.im) * factor};
    }

    // The W values at p, in the split layout.
    [[gnu::always_inline]] static Vec load(const Value* p) { return {load_reals(&p[0].re), load_reals(&p[W / 2].re)}; }
    [[gnu::always_inline]] static void store(Value* p, const Vec& v) {
        store_reals(&p[0].re, v.re);
        store_reals(&p[W / 2].re, v.im);
    }

    // The W values at p, from the caller's layout: the even doubles are the
    // real parts, the odd ones the imaginary parts.
    [[gnu::always_inline]] static Vec load_first(const Value* p) {
        const Reals low = load_reals(&p[0].re);
        const Reals high = load_reals(&p[W / 2].re);
        return {shuffle(low, high, EVEN), shuffle(low, high, ODD)};
    }

    [[gnu::always_inline]] static Twiddle twiddles(const Value* p, const Factor& factor) {
        const Vec v = load_first(p);
        return {v.re, v.im * factor};
    }

    // The inverse of load_first: real and imaginary parts side by side.
    [[gnu::always_inline]] static void store_last(Value* p, const Vec& v) {
        const Reals re = opaque(v.re), im = opaque(v.im);
        store_reals(&p[0].re, shuffle(re, im, INTERLEAVED<0>));
        store_reals(&p[W / 2].re, shuffle(re, im, INTERLEAVED<W / 2>));
    }

    [[gnu::always_inline]] static Vec add(const Vec& a, const Vec& b) { return {a.re + b.re, a.im + b.im}; }
    [[gnu::always_inline]] static Vec subtract(const Vec& a, const Vec& b) { return {a.re - b.re, a.im - b.im}; }
    [[gnu::always_inline]] static Vec multiply(const Vec& b, const Twiddle& w) {
        return {b.re * w.wr + b.im * w.wi, b.im * w.wr - b.re * w.wi};
    }
    [[gnu::always_inline]] static Vec times(const Vec& a, const Factor& f) { return {a.re * f, a.im * f}; }
    [[gnu::always_inline]] static Vec turn(const Vec& a, const Factor& f) { return {a.im * f, a.re * -f}; }

    // The twiddles of the last pass of one middle m (last_pass.h): for stage
    // t of its stages and sub-group i below 2^t, set q = 2^t - 1 + i holds,
    // in lane h, entry 2^t u_h + i of the table, where u_h = h * N/W^2 + m.
    struct LastTwiddles {
        R re[W - 1][W];
        R im[W - 1][W];
    };
    static void fill_last_twiddles(const Value* table, unsigned log2_size, std::size_t m, LastTwiddles& twiddles) {
        const std::size_t middles = std::size_t{1} << (log2_size - 2 * LAST_STAGES);
        for (unsigned t = 0; t < LAST_STAGES; ++t) {
            for (unsigned i = 0; i < (1u << t); ++i) {
                const unsigned q = (1u << t) - 1 + i;
                for (unsigned h = 0; h < W; ++h) {
                    const std::size_t entry = ((h * middles + m) << t) + i;
                    twiddles.re[q][h] = table[entry].re;
                    twiddles.im[q][h] = table[entry].im;
                }
            }
        }
    }

    // The last stages on the W groups of one middle, groups[h] holding group
    // u_h in the split layout: rows[l] becomes value l of every group, group
    // h in lane h.
    [[gnu::always_inline]] static void last_stages(const Vec (&groups)[W][1], const LastTwiddles& w, const Factor& factor,
                            Vec (&rows)[W][1]) {
        Reals re[W];
        Reals im[W];
        for (unsigned h = 0; h < W; ++h) {
            re[h] = groups[h][0].re;
            im[h] = groups[h][0].im;
        }
        transpose(re);
        transpose(im);
        for (unsigned l = 0; l < W; ++l) rows[l][0] = {re[l], im[l]};
        [&]<unsigned... T>(std::integer_sequence<unsigned, T...>) {
            (stage<T>(rows, w, factor), ...);
        }(std::make_integer_sequence<unsigned, LAST_STAGES>{});
    }

    // One value of the W groups, group h written at p + (h reversed), in the
    // caller's layout.
    [[gnu::always_inline]] static void store_row(Value* p, const Vec (&row)[1]) {
        store_reals(&p[0].re, shuffle(row[0].re, row[0].im, REVERSED_PAIRS<0>));
        store_reals(&p[W / 2].re, shuffle(row[0].re, row[0].im, REVERSED_PAIRS<W / 2>));
    }

private:
    [[gnu::always_inline]] static Reals broadcast(R x) {
        return [x]<std::size_t... I>(std::index_sequence<I...>) {
            return Reals{((void)I, x)...};
        }(std::make_index_sequence<W>{});
    }
    [[gnu::always_inline]] static Reals load_reals(const R* p) {
        Reals r;
        std::memcpy(&r, p, sizeof r);
        return r;
    }
    [[gnu::always_inline]] static void store_reals(R* p, const Reals& r) { std::memcpy(p, &r, sizeof r); }

    static constexpr auto EVEN = [](unsigned k) { return 2 * k; };
    static constexpr auto ODD = [](unsigned k) { return 2 * k + 1; };
    // Lanes FROM to FROM + W/2 - 1 of the real and the imaginary parts,
    // each value's two side by side.
    template <unsigned FROM>
    static constexpr auto INTERLEAVED = [](unsigned d) { return FROM + d / 2 + (d % 2) * W; };
    // The values of lanes (k reversed), real and imaginary parts side by
    // side: of the first W/2 of them, and of the last.
    template <unsigned FROM>
    static constexpr auto REVERSED_PAIRS = [](unsigned d) {
        return transform_bits::reverse_bits(FROM + d / 2, LAST_STAGES) + (d % 2) * W;
    };
    // Stage T of the last stages, on the rows: sub-group i of W / 2^T rows
    // pairs row 2i * half + j with (2i + 1) * half + j.
    template <unsigned T>
    [[gnu::always_inline]] static void stage(Vec (&rows)[W][1], const LastTwiddles& w, const Factor& factor) {
        constexpr unsigned half = W >> (T + 1);
        for (unsigned i = 0; i < (1u << T); ++i) {
            const unsigned q = (1u << T) - 1 + i;
            const Twiddle t = {load_reals(w.re[q]), load_reals(w.im[q]) * factor};
            for (unsigned j = 0; j < half; ++j) VectorLanes::butterfly(rows[2 * i * half + j][0], rows[(2 * i + 1) * half + j][0], t);
        }
    }
};

}  // namespace
