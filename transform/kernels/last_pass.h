// SPDX-License-Identifier: MIT
// The last pass: the last stages and the reordering together, for lanes
// wider than one value. With G = LAST_GROUP values to a group of its first
// stage (lanes.h), it takes the last log2 G stages.
//
// Value l of group u of that stage, at G*u + l, with u split into its top
// log2 G bits h and the rest m (the middle), goes to its bit reversal:
// (l reversed) * N/G + G * (m reversed) + (h reversed). So the G groups with
// middle m, one a lane, fill the positions of the G with m reversed, and
// each such pair of middles is read whole before it is written.
// This header is included by each kernel's own source file only.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

#include "transform/bits.h"
#include "transform/ground.h"
#include "transform/kernels/lanes.h"
#include "transform/kernels/unrolled.h"

namespace {

// The middles of the last pass of 2^log2_size values: N / G^2.
template <WideLanes L>
constexpr std::size_t middle_count(unsigned log2_size) {
    return std::size_t{1} << (log2_size - 2 * L::LAST_STAGES);
}

// Stores the last stages' values of the groups of one middle, row l holding
// value l of all of them: row l goes to (l reversed) * N/G from `column`, the
// column of the middle reversed, where the lanes' store_row puts group h at
// (h reversed).
template <WideLanes L, class Rows>
[[gnu::always_inline]] inline void store_rows(ValueOf<L>* column, std::size_t stride, const Rows& rows) {
    unrolled<LAST_GROUP<L>>([&](auto l) {
        constexpr unsigned reversed = transform_bits::reverse_bits(l, L::LAST_STAGES);
        L::store_row(column + reversed * stride, rows[l]);
    });
}

template <WideLanes L>
class LastPass {
public:
    LastPass(const typename L::LastTwiddles* twiddles, const typename L::Factor& factor)
        : twiddles_(twiddles), factor_(factor) {}

    // Part `part` of `parts` of the last stages of the 2^log2_size values at
    // data, in the lanes' layout, and the reordering: the values in natural
    // order, in the caller's layout. The parts touch values of their own,
    // so they may run at once, and together they are the whole.
    void run(ValueOf<L>* data, unsigned log2_size, std::size_t part = 0, std::size_t parts = 1) const {
        const unsigned middle_bits = log2_size - 2 * L::LAST_STAGES;
        if (log2_size < TILED_MIN_LOG2) {
            // Below the tiles, each middle's twiddles at its own place.
            transform_bits::for_each_reversed_pair(middle_bits, part, parts, [&](std::size_t m, std::size_t m_reversed) {
                finish_pair(data, log2_size, m, m_reversed, twiddles_[m], twiddles_[m_reversed]);
            });
        } else if (log2_size < LONG_RUNS_MIN_LOG2) {
            run_tiled<SHORT_TILE_BITS>(data, log2_size, part, parts);
        } else {
            run_tiled<LONG_TILE_BITS>(data, log2_size, part, parts);
        }
    }

    // Where the twiddles of middle m lie among the plan's: in the order that
    // the pass reads them. Beyond the level-2 cache, that is tile by tile,
    // a tile's middles side by side (below: middle by middle), so that they
    // come from memory in one run rather than one for each top value a of
    // the tile (on a Zen 5, transforms of 2^23 to 2^25 points 1.07 to 1.11
    // times as fast as with the middles in their own order).
    static std::size_t slot(unsigned log2_size, std::size_t m) {
        if (log2_size < TILED_MIN_LOG2) return m;
        if (log2_size < LONG_RUNS_MIN_LOG2) return tile_slot<SHORT_TILE_BITS>(log2_size, m);
        return tile_slot<LONG_TILE_BITS>(log2_size, m);
    }

private:
    static constexpr unsigned G = LAST_GROUP<L>;
    static constexpr unsigned PARTS = LAST_PARTS<L>;
    using Vec = typename L::Vec;
    // The groups of one middle, each in its registers; and their values,
    // row l holding value l of all of them.
    using Groups = Vec[G][PARTS];
    using Rows = Vec[G][PARTS];

    // Middles m and m_reversed, which may be the same, with their twiddles
    // w and w_reversed. Row l of a middle's
    // results goes to (l reversed) * N/G from the column of the other, over
    // its group l reversed: the groups of m reversed are read before any row
    // of m is written. (Reading each just before the row that overwrites it
    // holds fewer registers, but every such read then waits on the write
    // before it, whose address it shares below 4 KiB.)
    void finish_pair(ValueOf<L>* data, unsigned log2_size, std::size_t m, std::size_t m_reversed,
                     const typename L::LastTwiddles& w, const typename L::LastTwiddles& w_reversed) const {
        const std::size_t stride = std::size_t{1} << (log2_size - L::LAST_STAGES);
        Groups groups;
        load_groups(data + G * m, stride, groups);
        Rows rows;
        L::last_stages(groups, w, factor_, rows);
        if (m_reversed == m) {
            store_rows<L>(data + G * m, stride, rows);
            return;
        }
        ValueOf<L>* const column = data + G * m_reversed;
        load_groups(column, stride, groups);
        store_rows<L>(column, stride, rows);
        L::last_stages(groups, w_reversed, factor_, rows);
        store_rows<L>(data + G * m, stride, rows);
    }

    // Beyond the level-2 cache, in tiles, so that memory is read and written
    // in runs of neighbouring groups rather than a group here and a group
    // there. A middle splits into its top BITS bits a, its inner bits
    // and its bottom BITS bits c, and its reversal is c reversed, the
    // inner bits reversed, a reversed. So the middles of one inner value, for
    // every a and c, go to the middles of the inner value reversed: each such
    // tile is read whole, run by run (a run is the 2^BITS middles of
    // one a), its results kept, and then written to its partner's place, run
    // by run.
    //
    // Below 2^LONG_RUNS_MIN_LOG2 points, a tile is 8 x 8 middles for four
    // lanes and 4 x 4 for eight. From there on a run is a kilobyte, and the
    // side at most 16: shorter runs leave memory waiting
    // (with eight lanes, runs of 512 bytes took 1.20 times as long at 2^24
    // points as runs of a kilobyte, runs of 2 KiB no less), and longer ones
    // within the caches cost a tenth more at 2^17 and 2^18.
    static constexpr unsigned SHORT_TILE_BITS = L::LAST_STAGES == 2 ? 3 : 2;
    static constexpr unsigned LONG_TILE_BITS = std::min<unsigned>(
        4, static_cast<unsigned>(std::countr_zero(1024 / (LAST_GROUP<L> * sizeof(ValueOf<L>)))));
    static constexpr unsigned TILED_MIN_LOG2 = 17;
    static constexpr unsigned LONG_RUNS_MIN_LOG2 = 20;
    template <unsigned BITS>
    static constexpr std::size_t SIDE = std::size_t{1} << BITS;
    template <unsigned BITS>
    static constexpr auto REVERSED = transform_bits::reversals<BITS>();
    template <unsigned BITS>
    using TileRows = Rows[SIDE<BITS> * SIDE<BITS>];

    // The rows of two tiles, 32 to 256 KiB, are of the heap, not of the
    // caller's stack. Without them, the middles are finished pair by pair:
    // the same operations on the same values, in another order.
    template <unsigned BITS>
    void run_tiled(ValueOf<L>* data, unsigned log2_size, std::size_t part, std::size_t parts) const {
        const std::unique_ptr<TileRows<BITS>[]> rows(new (std::nothrow) TileRows<BITS>[2]);
        const unsigned middle_bits = log2_size - 2 * L::LAST_STAGES;
        transform_bits::for_each_reversed_pair(middle_bits - 2 * BITS, part, parts,
                                               [&](std::size_t inner, std::size_t reversed) {
                                                   if (rows != nullptr) {
                                                       finish_tiles<BITS>(data, log2_size, inner, reversed, rows.get());
                                                   } else {
                                                       finish_tiles_by_pairs<BITS>(data, log2_size, inner, reversed);
                                                   }
                                               });
    }

    // The rows are of the heap, which the compiler cannot tell apart from
    // the data, the twiddles and the pass itself: without __restrict it
    // reloads those after every store of a row, 5 to 10 % slower.
    template <unsigned BITS>
    void finish_tiles(ValueOf<L>* data, unsigned log2_size, std::size_t inner, std::size_t inner_reversed,
                      TileRows<BITS>* __restrict rows) const {
        finish_tile<BITS>(data, log2_size, inner, rows[0]);
        if (inner_reversed != inner) finish_tile<BITS>(data, log2_size, inner_reversed, rows[1]);
        store_tile<BITS>(data, log2_size, inner_reversed, rows[0]);
        if (inner_reversed != inner) store_tile<BITS>(data, log2_size, inner, rows[1]);
    }

    // The same middles, each with its reversal, without the tiles' rows.
    template <unsigned BITS>
    void finish_tiles_by_pairs(ValueOf<L>* data, unsigned log2_size, std::size_t inner,
                               std::size_t inner_reversed) const {
        for (std::size_t a = 0; a < SIDE<BITS>; ++a) {
            for (std::size_t c = 0; c < SIDE<BITS>; ++c) {
                // The reversal's top and bottom bits.
                const std::size_t top = REVERSED<BITS>.of[c];
                const std::size_t bottom = REVERSED<BITS>.of[a];
                const std::size_t m = middle<BITS>(log2_size, a, inner, c);
                const std::size_t m_reversed = middle<BITS>(log2_size, top, inner_reversed, bottom);
                // Each pair once: from the tile of the lesser inner value,
                // or, in a tile that is its own partner, from the lesser middle.
                if (inner < inner_reversed || (inner == inner_reversed && m <= m_reversed)) {
                    finish_pair(data, log2_size, m, m_reversed, twiddles_[tile_slot<BITS>(a, inner, c)],
                                twiddles_[tile_slot<BITS>(top, inner_reversed, bottom)]);
                }
            }
        }
    }

    // The middle of top bits a and bottom bits c in the tile of `inner`.
    template <unsigned BITS>
    static std::size_t middle(unsigned log2_size, std::size_t a, std::size_t inner, std::size_t c) {
        const unsigned top_shift = log2_size - 2 * L::LAST_STAGES - BITS;
        return (a << top_shift) | (inner << BITS) | c;
    }

    // The place of the twiddles of the middle of top bits a and bottom bits
    // c in the tile of `inner`: its inner bits, then a, then c.
    template <unsigned BITS>
    static std::size_t tile_slot(std::size_t a, std::size_t inner, std::size_t c) {
        return (inner << (2 * BITS)) | (a << BITS) | c;
    }
    template <unsigned BITS>
    static std::size_t tile_slot(unsigned log2_size, std::size_t m) {
        const unsigned top_shift = log2_size - 2 * L::LAST_STAGES - BITS;
        const std::size_t inner = (m & ((std::size_t{1} << top_shift) - 1)) >> BITS;
        return tile_slot<BITS>(m >> top_shift, inner, m & (SIDE<BITS> - 1));
    }

    // The last stages of every middle of the tile, their rows kept by a and c.
    template <unsigned BITS>
    void finish_tile(const ValueOf<L>* data, unsigned log2_size, std::size_t inner,
                     TileRows<BITS>& __restrict rows) const {
        const std::size_t stride = std::size_t{1} << (log2_size - L::LAST_STAGES);
        for (std::size_t a = 0; a < SIDE<BITS>; ++a) {
            for (std::size_t c = 0; c < SIDE<BITS>; ++c) {
                const std::size_t m = middle<BITS>(log2_size, a, inner, c);
                Groups groups;
                load_groups(data + G * m, stride, groups);
                L::last_stages(groups, twiddles_[tile_slot<BITS>(a, inner, c)], factor_, rows[a * SIDE<BITS> + c]);
            }
        }
    }

    // The rows of the tile of the reversal of `inner` to their places in the
    // tile of `inner`: the middle with top bits a and bottom bits c there
    // takes those of the middle with top bits c reversed and bottom bits a
    // reversed.
    template <unsigned BITS>
    static void store_tile(ValueOf<L>* data, unsigned log2_size, std::size_t inner, const TileRows<BITS>& rows) {
        const std::size_t stride = std::size_t{1} << (log2_size - L::LAST_STAGES);
        for (std::size_t a = 0; a < SIDE<BITS>; ++a) {
            for (std::size_t c = 0; c < SIDE<BITS>; ++c) {
                const std::size_t m = middle<BITS>(log2_size, a, inner, c);
                store_rows<L>(data + G * m, stride, rows[REVERSED<BITS>.of[c] * SIDE<BITS> + REVERSED<BITS>.of[a]]);
            }
        }
    }

    // The groups of one middle, group h at `column` + h * N/G.
    static void load_groups(const ValueOf<L>* column, std::size_t stride, Groups& groups) {
        for (unsigned h = 0; h < G; ++h) {
            for (unsigned part = 0; part < PARTS; ++part) {
                groups[h][part] = L::load(column + h * stride + part * L::WIDTH);
            }
        }
    }

    const typename L::LastTwiddles* twiddles_;
    typename L::Factor factor_;
};

}  // namespace
