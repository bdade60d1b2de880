// SPDX-License-Identifier: MIT
// The pass bodies: the butterflies of one, two or three stages on the groups
// of one pass of the schedule (schedule.h), with the lanes' arithmetic. A body
// runs the same operations on the same values as the stages one after
// another, so its results are the same bits.
// This header is included by each kernel's own source file only.
#pragma once

#include <cstddef>

#include "transform/ground.h"
#include "transform/kernels/lanes.h"
#include "transform/schedule.h"

namespace {

using transform_plan::Pass;
using transform_plan::PassBody;

// With FROM, the first pass reads the values of the transform at `data`
// from `source`, as many values that do not overlap them; without, it reads
// them at data.
template <Lanes L, bool FROM = false>
class PassBodies {
public:
    PassBodies(const ValueOf<L>* twiddles, const typename L::Factor& factor, const ValueOf<L>* source = nullptr,
               const ValueOf<L>* data = nullptr)
        : twiddles_(twiddles), factor_(factor), source_(source), data_(data) {}

    // Runs `pass` on every group of its first stage in block number `block`
    // of 2^block_log2 values of the transform at data.
    void run(const Pass& pass, ValueOf<L>* data, unsigned block_log2, std::size_t block) const {
        if (pass.first) {
            run_groups<true>(pass, data, block_log2, block);
        } else {
            run_groups<false>(pass, data, block_log2, block);
        }
    }

    // Runs columns `begin` to `end` of a split, whose block is one group of
    // its first stage: column j is the values at j plus each row's start.
    // The columns are independent of each other, so slices of them may run
    // at once.
    void run_columns(const Pass& pass, ValueOf<L>* data, std::size_t block, std::size_t begin,
                     std::size_t end) const {
        if (pass.first) {
            run_group_columns<true>(pass, data, block, begin, end);
        } else {
            run_group_columns<false>(pass, data, block, begin, end);
        }
    }

private:
    using Vec = typename L::Vec;

    template <bool FIRST>
    void run_groups(const Pass& pass, ValueOf<L>* data, unsigned block_log2, std::size_t block) const {
        const unsigned groups_log2 = block_log2 - pass.group_log2;
        const std::size_t groups = std::size_t{1} << groups_log2;
        const std::size_t first_group = block << groups_log2;
        const std::size_t row = std::size_t{1} << (pass.group_log2 - pass.stages);
        ValueOf<L>* const base = data + (block << block_log2);
        switch (pass.body) {
            case PassBody::Radix2:
                for (std::size_t i = 0; i < groups; ++i) {
                    radix2<FIRST>(base + (i << pass.group_log2), row, first_group + i, 0, row);
                }
                break;
            case PassBody::Radix4:
                for (std::size_t i = 0; i < groups; ++i) {
                    radix4<FIRST>(base + (i << pass.group_log2), row, first_group + i, 0, row);
                }
                break;
            case PassBody::Radix8:
                for (std::size_t i = 0; i < groups; ++i) {
                    radix8<FIRST>(base + (i << pass.group_log2), row, first_group + i, 0, row);
                }
                break;
            case PassBody::NarrowRadix4Pairs:
                for (std::size_t i = 0; i < groups; i += 2) {
                    narrow_radix4_pair(base + (i << pass.group_log2), first_group + i);
                }
                break;
        }
    }

    template <bool FIRST>
    void run_group_columns(const Pass& pass, ValueOf<L>* data, std::size_t block, std::size_t begin,
                           std::size_t end) const {
        const std::size_t row = std::size_t{1} << (pass.group_log2 - pass.stages);
        ValueOf<L>* const base = data + (block << pass.group_log2);
        switch (pass.body) {
            case PassBody::Radix2: radix2<FIRST>(base, row, block, begin, end); break;
            case PassBody::Radix4: radix4<FIRST>(base, row, block, begin, end); break;
            case PassBody::Radix8: radix8<FIRST>(base, row, block, begin, end); break;
            case PassBody::NarrowRadix4Pairs: break;  // never a split
        }
    }

    typename L::Twiddle twiddle(std::size_t entry) const { return L::twiddle(twiddles_[entry], factor_); }

    // The values at p, read from the caller's layout in the first pass, at
    // their place in the source with FROM.
    template <bool FIRST>
    Vec load(const ValueOf<L>* p) const {
        if constexpr (FIRST && FROM) {
            return L::load_first(source_ + (p - data_));
        } else if constexpr (FIRST) {
            return L::load_first(p);
        } else {
            return L::load(p);
        }
    }

    // The bodies are inlined into the loop over a pass's groups, where the
    // compiler keeps the twiddle factor and the addresses in registers from
    // one group to the next; a call for every group would reload them.

    // Each body runs columns j from begin to end, below h.

    // One stage on group g: the values at base + j and + h + j.
    template <bool FIRST>
    [[gnu::always_inline]] void radix2(ValueOf<L>* base, std::size_t h, std::size_t g, std::size_t begin,
                                         std::size_t end) const {
        const auto w = twiddle(g);
        for (std::size_t j = begin; j < end; j += L::WIDTH) {
            auto a = load<FIRST>(base + j);
            auto b = load<FIRST>(base + h + j);
            L::butterfly(a, b, w);
            L::store(base + j, a);
            L::store(base + h + j, b);
        }
    }

    // Two stages on group g of the first: the values at base + j, + h + j,
    // + 2h + j and + 3h + j, with twiddle g for the first stage
    // and 2g and 2g + 1 for the second.
    template <bool FIRST>
    [[gnu::always_inline]] void radix4(ValueOf<L>* base, std::size_t h, std::size_t g, std::size_t begin,
                                         std::size_t end) const {
        const auto w = twiddle(g);
        const auto w_low = twiddle(2 * g);
        const auto w_high = twiddle(2 * g + 1);
        for (std::size_t j = begin; j < end; j += L::WIDTH) {
            auto x0 = load<FIRST>(base + j);
            auto x1 = load<FIRST>(base + h + j);
            auto x2 = load<FIRST>(base + 2 * h + j);
            auto x3 = load<FIRST>(base + 3 * h + j);
            L::butterfly(x0, x2, w);
            L::butterfly(x1, x3, w);
            L::butterfly(x0, x1, w_low);
            L::butterfly(x2, x3, w_high);
            L::store(base + j, x0);
            L::store(base + h + j, x1);
            L::store(base + 2 * h + j, x2);
            L::store(base + 3 * h + j, x3);
        }
    }

    // The twiddles of the second and third stages of group g of a three-stage
    // pass: 2g and 2g + 1, then 4g to 4g + 3.
    struct InnerTwiddles {
        typename L::Twiddle second[2];
        typename L::Twiddle third[4];
    };
    InnerTwiddles inner_twiddles(std::size_t g) const {
        return {{twiddle(2 * g), twiddle(2 * g + 1)},
                {twiddle(4 * g), twiddle(4 * g + 1), twiddle(4 * g + 2), twiddle(4 * g + 3)}};
    }

    // Those two stages on the eight registers of one pass of the loop: pairs
    // two apart, then neighbours.
    static void inner_stages(Vec (&x)[8], const InnerTwiddles& w) {
        L::butterfly(x[0], x[2], w.second[0]);
        L::butterfly(x[1], x[3], w.second[0]);
        L::butterfly(x[4], x[6], w.second[1]);
        L::butterfly(x[5], x[7], w.second[1]);
        L::butterfly(x[0], x[1], w.third[0]);
        L::butterfly(x[2], x[3], w.third[1]);
        L::butterfly(x[4], x[5], w.third[2]);
        L::butterfly(x[6], x[7], w.third[3]);
    }

    // Two stages on groups g and g + 1 of the first (g even), where each
    // quarter of a group is one register: they are the inner two stages of
    // group g / 2 one stage up, so the two groups run as one body of eight
    // registers, and the scheduler sees both groups' independent work at
    // once.
    [[gnu::always_inline]] void narrow_radix4_pair(ValueOf<L>* base, std::size_t g) const {
        Vec x[8];
        for (unsigned t = 0; t < 8; ++t) x[t] = L::load(base + t * L::WIDTH);
        inner_stages(x, inner_twiddles(g / 2));
        for (unsigned t = 0; t < 8; ++t) L::store(base + t * L::WIDTH, x[t]);
    }

    // Three stages on group g of the first: the values at base + t*h + j, for
    // t below 8, with twiddle g for the first stage, 2g and
    // 2g + 1 for the second, and 4g to 4g + 3 for the third.
    template <bool FIRST>
    [[gnu::always_inline]] void radix8(ValueOf<L>* base, std::size_t h, std::size_t g, std::size_t begin,
                                         std::size_t end) const {
        const auto w = twiddle(g);
        const InnerTwiddles inner = inner_twiddles(g);
        for (std::size_t j = begin; j < end; j += L::WIDTH) {
            Vec x[8];
            for (unsigned t = 0; t < 8; ++t) x[t] = load<FIRST>(base + t * h + j);
            for (unsigned t = 0; t < 4; ++t) L::butterfly(x[t], x[t + 4], w);
            inner_stages(x, inner);
            for (unsigned t = 0; t < 8; ++t) L::store(base + t * h + j, x[t]);
        }
    }

    const ValueOf<L>* twiddles_;
    typename L::Factor factor_;
    const ValueOf<L>* source_;
    const ValueOf<L>* data_;
};

}  // namespace
