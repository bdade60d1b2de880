// The butterfly stages of the transform in passes over memory, shared by
// every kernel.
//
// Stage s of an N-point transform (half = N / 2^(s+1)) has 2^s groups; group g
// pairs element 2g*half + j with (2g+1)*half + j, for j below half, and uses
// twiddle entry g. Every butterfly is the same operations on the same values
// in any order that respects this, so the stages are run depth first: two
// stages at a time over a block (three where it has an odd number), then
// each part of the block on its own, until a block fits the level-1 cache;
// there a pass of three stages or two at a time across the block.
// Transforms of up to 2048 points with an odd number of stages start with a
// lone one. Then the values are put in natural order. The
// results are bit for bit those of running the stages one after another and
// then the exchanges of the reordering.
//
// `Lanes` does the arithmetic on WIDTH complex values at a time, and may keep
// the values in memory in a layout of its own between the first pass and the
// last:
//   Vec; load and store, in the lanes' layout; load_first, from the caller's
//     layout, for the first pass;
//   Factor factor(double sine_factor), the sine factor as the lanes hold it;
//   Twiddle twiddle(const Complex& entry, const Factor&), one twiddle in
//     every lane, its sine multiplied by the factor;
//   butterfly(Vec& a, Vec& b, const Twiddle& w): with t = b * (wr - i*wi),
//     computed as tr = b.re*wr + b.im*wi and ti = b.im*wr - b.re*wi, b
//     becomes a - t and a becomes a + t;
// and, where WIDTH is above 1, the last two stages, whose groups are
// narrower than the lanes, on the four groups of one middle at a time (see
// quartet_twiddles.h), each group in 4 / WIDTH registers:
//   last_two_stages(const Vec (&quartet)[4][P], const QuartetTwiddles&,
//                   const Factor&, Vec (&row)[4][P]), row l being value l
//     of the four groups;
//   store_row(Complex* p, const Vec (&row)[P]), group h's value to
//     p + (h reversed), in the caller's layout.
// With WIDTH above 1 the transform must have at least 16 points.
// This header is included by each kernel's own source file only.
#pragma once

#include <cstddef>

#include "transform/bits.h"
#include "transform/fft.h"
#include "transform/quartet_twiddles.h"
#include "transform/reorder.h"

namespace {

// What a pass is, for a harness that times passes by their kind: how many
// stages it runs, on groups of how many values, and whether it is the first
// pass or the last.
struct PassKind {
    unsigned stages;
    unsigned group_values;
    bool first;
    bool last;
};

// Runs every pass once, as a transform does.
struct RunEachPassOnce {
    template <class Pass>
    void operator()(const PassKind&, Pass&& pass) const {
        pass();
    }
};

template <class Lanes, class Runner = RunEachPassOnce>
class Stages {
public:
    Stages(const Complex* twiddles, double sine_factor, Runner runner = {})
        : twiddles_(twiddles), factor_(Lanes::factor(sine_factor)), runner_(runner) {}

    // All log2_size stages of the transform of the 2^log2_size values at
    // data, and the reordering: the result in natural order.
    void run(Complex* data, unsigned log2_size) const {
        if (log2_size % 2 == 1 && log2_size < RADIX8_MIN_LOG2) {
            // A lone first stage: one group, after which the two halves are
            // groups 0 and 1 of the next stage, each with an even number of
            // stages left.
            const unsigned half = 1u << (log2_size - 1);
            runner_(PassKind{1, 2 * half, true, false}, [&] { radix2_pass<true>(data, half, 0); });
            if (log2_size > 1) {
                block(data, log2_size - 1, 0, false);
                block(data + half, log2_size - 1, 1, false);
            }
        } else {
            block(data, log2_size, 0, true);
        }
        if constexpr (Lanes::WIDTH > 1) {
            runner_(PassKind{2, 4, false, true}, [&] { last_stages_in_order(data, log2_size); });
        } else {
            runner_(PassKind{0, 1, false, true}, [&] { transform_kernels::reorder(data, log2_size); });
        }
    }

private:
    using Vec = typename Lanes::Vec;
    // The four groups of four values of one middle, each in 4 / WIDTH
    // registers; and their values, row l holding value l of all four.
    using Quartets = Vec[4][4 / Lanes::WIDTH];
    using Rows = Vec[4][4 / Lanes::WIDTH];
    static constexpr auto REVERSED_QUARTER = transform_bits::reversals<2>();

    // A block of 2^LEAF_LOG2 values (16 KiB) is finished inside the level-1 cache.
    static constexpr unsigned LEAF_LOG2 = 10;
    // From this many stages on, an odd number of them starts with three
    // stages in one pass rather than with a lone one, which leaves two
    // halves of a size that the leaves run well (measured: 2048 points 5%
    // faster with a lone first stage, 8192 points 8% slower).
    static constexpr unsigned RADIX8_MIN_LOG2 = 12;
    // Leaves of at least 2^RADIX8_LEAF_LOG2 values take three stages a pass
    // too, wherever what is left can still end in pairs.
    static constexpr unsigned RADIX8_LEAF_LOG2 = 8;

    // The block of 2^k values at base is group `group` of its first stage;
    // runs that stage and the k - 1 after it on the block. `first` says that
    // no stage has run yet. Above the leaves an even k takes two stages a
    // pass, down to leaves of the largest size (measured: 4096 points 8% and
    // 16384 points 5% faster than three stages a pass), and an odd k three;
    // an odd k is at least 5.
    void block(Complex* base, unsigned k, unsigned group, bool first) const {
        if (k % 2 == 0 && k <= LEAF_LOG2) {
            leaf(base, k, group, first);
            return;
        }
        if (k % 2 == 0) {
            const unsigned quarter = 1u << (k - 2);
            runner_(PassKind{2, 4 * quarter, first, false}, [&] { radix4(base, quarter, group, first); });
            for (unsigned i = 0; i < 4; ++i) block(base + i * quarter, k - 2, 4 * group + i, false);
            return;
        }
        const unsigned eighth = 1u << (k - 3);
        runner_(PassKind{3, 8 * eighth, first, false}, [&] { radix8(base, eighth, group, first); });
        for (unsigned i = 0; i < 8; ++i) block(base + i * eighth, k - 3, 8 * group + i, false);
    }

    // Like `block`, a pass at a time across the whole block: three stages or
    // two.
    void leaf(Complex* base, unsigned k, unsigned group, bool first) const {
        for (unsigned done = 0; done < k;) {
            const unsigned left = k - done;
            const unsigned groups = 1u << done;
            const unsigned first_group = group << done;
            if (k >= RADIX8_LEAF_LOG2 && left >= 5 && left != 6) {
                const unsigned h = 1u << (left - 3);
                runner_(PassKind{3, 8 * h, first && done == 0, false}, [&] {
                    for (unsigned i = 0; i < groups; ++i) {
                        radix8(base + 8 * i * h, h, first_group + i, first && done == 0);
                    }
                });
                done += 3;
                continue;
            }
            const unsigned h = 1u << (left - 2);
            // Narrower groups are the last two stages, which the lanes run
            // with the reordering once every block is done.
            if (h < Lanes::WIDTH) break;
            runner_(PassKind{2, 4 * h, first && done == 0, false}, [&] {
                if (h == Lanes::WIDTH && groups % 2 == 0 && !(first && done == 0)) {
                    for (unsigned i = 0; i < groups; i += 2) {
                        narrow_radix4_pair(base + 4 * i * h, first_group + i);
                    }
                    return;
                }
                for (unsigned i = 0; i < groups; ++i) {
                    radix4(base + 4 * i * h, h, first_group + i, first && done == 0);
                }
            });
            done += 2;
        }
    }

    void radix4(Complex* base, unsigned h, unsigned g, bool first) const {
        if (first) {
            radix4_pass<true>(base, h, g);
        } else {
            radix4_pass<false>(base, h, g);
        }
    }

    void radix8(Complex* base, unsigned h, unsigned g, bool first) const {
        if (first) {
            radix8_pass<true>(base, h, g);
        } else {
            radix8_pass<false>(base, h, g);
        }
    }

    // The values at base, read from the caller's layout in the first pass.
    template <bool FIRST>
    static typename Lanes::Vec load(const Complex* p) {
        if constexpr (FIRST) {
            return Lanes::load_first(p);
        } else {
            return Lanes::load(p);
        }
    }

    // Two stages on group g of the first: the values at base + j, + h + j,
    // + 2h + j and + 3h + j, for j below h, with twiddle g for the first stage
    // and 2g and 2g + 1 for the second.
    template <bool FIRST>
    void radix4_pass(Complex* base, unsigned h, unsigned g) const {
        const auto w = Lanes::twiddle(twiddles_[g], factor_);
        const auto w_low = Lanes::twiddle(twiddles_[2 * g], factor_);
        const auto w_high = Lanes::twiddle(twiddles_[2 * g + 1], factor_);
        for (unsigned j = 0; j < h; j += Lanes::WIDTH) {
            auto x0 = load<FIRST>(base + j);
            auto x1 = load<FIRST>(base + h + j);
            auto x2 = load<FIRST>(base + 2 * h + j);
            auto x3 = load<FIRST>(base + 3 * h + j);
            Lanes::butterfly(x0, x2, w);
            Lanes::butterfly(x1, x3, w);
            Lanes::butterfly(x0, x1, w_low);
            Lanes::butterfly(x2, x3, w_high);
            Lanes::store(base + j, x0);
            Lanes::store(base + h + j, x1);
            Lanes::store(base + 2 * h + j, x2);
            Lanes::store(base + 3 * h + j, x3);
        }
    }

    // The twiddles of the second and third stages of group g of a three-stage
    // pass: 2g and 2g + 1, then 4g to 4g + 3.
    struct InnerTwiddles {
        typename Lanes::Twiddle second[2];
        typename Lanes::Twiddle third[4];
    };
    InnerTwiddles inner_twiddles(unsigned g) const {
        return {{Lanes::twiddle(twiddles_[2 * g], factor_), Lanes::twiddle(twiddles_[2 * g + 1], factor_)},
                {Lanes::twiddle(twiddles_[4 * g], factor_), Lanes::twiddle(twiddles_[4 * g + 1], factor_),
                 Lanes::twiddle(twiddles_[4 * g + 2], factor_),
                 Lanes::twiddle(twiddles_[4 * g + 3], factor_)}};
    }

    // Those two stages on the eight registers of one pass of the loop: pairs
    // two apart, then neighbours.
    static void inner_stages(Vec (&x)[8], const InnerTwiddles& w) {
        Lanes::butterfly(x[0], x[2], w.second[0]);
        Lanes::butterfly(x[1], x[3], w.second[0]);
        Lanes::butterfly(x[4], x[6], w.second[1]);
        Lanes::butterfly(x[5], x[7], w.second[1]);
        Lanes::butterfly(x[0], x[1], w.third[0]);
        Lanes::butterfly(x[2], x[3], w.third[1]);
        Lanes::butterfly(x[4], x[5], w.third[2]);
        Lanes::butterfly(x[6], x[7], w.third[3]);
    }

    // Two stages on groups g and g + 1 of the first (g even), where each
    // quarter of a group is one register: they are the inner two stages of
    // group g / 2 one stage up, so the two groups run as one body of eight
    // registers, and the scheduler sees both groups' independent work at
    // once (measured: 3% off 1024 and 2048 points, 5% off 4096).
    void narrow_radix4_pair(Complex* base, unsigned g) const {
        Vec x[8];
        for (unsigned t = 0; t < 8; ++t) x[t] = Lanes::load(base + t * Lanes::WIDTH);
        inner_stages(x, inner_twiddles(g / 2));
        for (unsigned t = 0; t < 8; ++t) Lanes::store(base + t * Lanes::WIDTH, x[t]);
    }

    // Three stages on group g of the first: the values at base + t*h + j, for
    // t below 8 and j below h, with twiddle g for the first stage, 2g and
    // 2g + 1 for the second, and 4g to 4g + 3 for the third.
    template <bool FIRST>
    void radix8_pass(Complex* base, unsigned h, unsigned g) const {
        const auto w = Lanes::twiddle(twiddles_[g], factor_);
        const InnerTwiddles inner = inner_twiddles(g);
        for (unsigned j = 0; j < h; j += Lanes::WIDTH) {
            Vec x[8];
            for (unsigned t = 0; t < 8; ++t) x[t] = load<FIRST>(base + t * h + j);
            for (unsigned t = 0; t < 4; ++t) Lanes::butterfly(x[t], x[t + 4], w);
            inner_stages(x, inner);
            for (unsigned t = 0; t < 8; ++t) Lanes::store(base + t * h + j, x[t]);
        }
    }

    // One stage on group g: the values at base + j and + h + j, for j below h.
    template <bool FIRST>
    void radix2_pass(Complex* base, unsigned h, unsigned g) const {
        const auto w = Lanes::twiddle(twiddles_[g], factor_);
        for (unsigned j = 0; j < h; j += Lanes::WIDTH) {
            auto a = load<FIRST>(base + j);
            auto b = load<FIRST>(base + h + j);
            Lanes::butterfly(a, b, w);
            Lanes::store(base + j, a);
            Lanes::store(base + h + j, b);
        }
    }

    // The last two stages and the reordering, together. Value l of group u
    // of the last stage but one, at 4u + l, with u split into its top two
    // bits h and the rest m, goes to its bit reversal: (l reversed) * N/4 +
    // 4 * (m reversed) + (h reversed). So the four groups with middle m fill
    // the positions of the four with m reversed, and each such pair of middles
    // is read whole before it is written.
    void last_stages_in_order(Complex* data, unsigned log2_size) const {
        const unsigned middle_bits = log2_size - transform_layout::QUARTET_MIN_LOG2;
        for (unsigned m = 0; m < (1u << middle_bits); ++m) {
            const unsigned m_reversed = transform_bits::reverse_bits(m, middle_bits);
            if (m_reversed >= m) finish_pair(data, log2_size, m, m_reversed);
        }
    }

    // Middles m and m_reversed, which may be the same. Row l of a middle's
    // results goes to (l reversed) * N/4 from the column of the other, over
    // its group l reversed: each group of m reversed is read just before a
    // row of m overwrites it, so that no more than the rows are held.
    void finish_pair(Complex* data, unsigned log2_size, unsigned m, unsigned m_reversed) const {
        const std::size_t quarter = std::size_t{1} << (log2_size - 2);
        const auto* quartet_twiddles = transform_layout::quartet_twiddles(twiddles_, log2_size);
        Quartets quartets;
        load_quartets(data + 4 * m, quarter, quartets);
        Rows rows;
        Lanes::last_two_stages(quartets, quartet_twiddles[m], factor_, rows);
        if (m_reversed == m) {
            transform_layout::store_quartet_rows<Lanes>(data + 4 * m, quarter, rows);
            return;
        }
        Complex* const column = data + 4 * m_reversed;
        for (unsigned l = 0; l < 4; ++l) {
            const unsigned h = REVERSED_QUARTER.of[l];
            load_quartet(column + h * quarter, quartets[h]);
            Lanes::store_row(column + h * quarter, rows[l]);
        }
        Lanes::last_two_stages(quartets, quartet_twiddles[m_reversed], factor_, rows);
        transform_layout::store_quartet_rows<Lanes>(data + 4 * m, quarter, rows);
    }

    // The group of four values at p, in its 4 / WIDTH registers.
    static void load_quartet(const Complex* p, Vec (&quartet)[4 / Lanes::WIDTH]) {
        for (unsigned part = 0; part < 4 / Lanes::WIDTH; ++part) {
            quartet[part] = Lanes::load(p + part * Lanes::WIDTH);
        }
    }

    // The four groups of one middle, at `column` + h * quarter.
    static void load_quartets(const Complex* column, std::size_t quarter, Quartets& quartets) {
        for (unsigned h = 0; h < 4; ++h) load_quartet(column + h * quarter, quartets[h]);
    }

    const Complex* twiddles_;
    typename Lanes::Factor factor_;
    Runner runner_;
};

}  // namespace
