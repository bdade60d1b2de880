// SPDX-License-Identifier: MIT
// The last pass: the last two stages and the reordering together, for lanes
// wider than one value.
//
// Value l of group u of the last stage but one, at 4u + l, with u split into
// its top two bits h and the rest m (the middle), goes to its bit reversal:
// (l reversed) * N/4 + 4 * (m reversed) + (h reversed). So the four groups
// with middle m, one a lane, fill the positions of the four with m reversed,
// and each such pair of middles is read whole before it is written.
// This header is included by each kernel's own source file only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "transform/bits.h"
#include "transform/fft.h"
#include "transform/kernels/lanes.h"
#include "transform/quartet_layout.h"

namespace {

// Stores the last two stages' values of the four groups of one middle, row l
// holding value l of all four: row l goes to (l reversed) * quarter from
// `column`, the column of the middle reversed, where the lanes' store_row
// puts group h at (h reversed).
template <WideLanes L, class Rows>
void store_quartet_rows(Complex* column, std::size_t quarter, const Rows& rows) {
    for (unsigned l = 0; l < 4; ++l) {
        L::store_row(column + transform_bits::REVERSED_TWO_BITS.of[l] * quarter, rows[l]);
    }
}

template <WideLanes L>
class LastPass {
public:
    LastPass(const Complex* twiddles, const typename L::Factor& factor)
        : twiddles_(twiddles), factor_(factor) {}

    // The last two stages of the 2^log2_size values at data, in the lanes'
    // layout, and the reordering: the values in natural order, in the
    // caller's layout.
    void run(Complex* data, unsigned log2_size) const { run_part(data, log2_size, 0, 1); }

    // Part `part` of `parts` of that work. The parts touch values of their
    // own, so they may run at once, and together they are the whole.
    void run_part(Complex* data, unsigned log2_size, std::size_t part, std::size_t parts) const {
        const unsigned middle_bits = log2_size - transform_layout::QUARTET_MIN_LOG2;
        if (log2_size < TILED_MIN_LOG2) {
            for_each_pair(middle_bits, part, parts, [&](std::size_t m, std::size_t m_reversed) {
                finish_pair(data, log2_size, m, m_reversed);
            });
        } else {
            for_each_pair(middle_bits - 2 * TILE_BITS, part, parts, [&](std::size_t inner, std::size_t reversed) {
                finish_tiles(data, log2_size, inner, reversed);
            });
        }
    }

private:
    using Vec = typename L::Vec;
    // The four groups of four values of one middle, each in its registers;
    // and their values, row l holding value l of all four.
    using Quartets = Vec[4][QUARTET_PARTS<L>];
    using Rows = Vec[4][QUARTET_PARTS<L>];

    // finish(i, i reversed) for each i of part `part` of `parts` of the
    // numbers of `bits` bits whose reversal is not below it: each pair once.
    template <class Finish>
    static void for_each_pair(unsigned bits, std::size_t part, std::size_t parts, const Finish& finish) {
        const std::size_t count = std::size_t{1} << bits;
        const std::size_t begin = count / parts * part;
        const std::size_t end = part + 1 == parts ? count : count / parts * (part + 1);
        for (std::size_t i = begin; i < end; ++i) {
            const std::size_t reversed = transform_bits::reverse_bits(static_cast<std::uint32_t>(i), bits);
            if (reversed >= i) finish(i, reversed);
        }
    }

    // Middles m and m_reversed, which may be the same. Row l of a middle's
    // results goes to (l reversed) * N/4 from the column of the other, over
    // its group l reversed: the four groups of m reversed are read before
    // any row of m is written. (Reading each just before the row that
    // overwrites it holds fewer registers, but every such read then waits on
    // the write before it, whose address it shares below 4 KiB: the pass
    // took twice as long.)
    void finish_pair(Complex* data, unsigned log2_size, std::size_t m, std::size_t m_reversed) const {
        const std::size_t quarter = std::size_t{1} << (log2_size - 2);
        const auto* quartet_twiddles = transform_layout::quartet_twiddles(twiddles_, log2_size);
        Quartets quartets;
        load_quartets(data + 4 * m, quarter, quartets);
        Rows rows;
        L::last_two_stages(quartets, quartet_twiddles[m], factor_, rows);
        if (m_reversed == m) {
            store_quartet_rows<L>(data + 4 * m, quarter, rows);
            return;
        }
        Complex* const column = data + 4 * m_reversed;
        load_quartets(column, quarter, quartets);
        store_quartet_rows<L>(column, quarter, rows);
        L::last_two_stages(quartets, quartet_twiddles[m_reversed], factor_, rows);
        store_quartet_rows<L>(data + 4 * m, quarter, rows);
    }

    // Beyond the level-2 cache, in tiles, so that memory is read and written
    // in runs of neighbouring groups rather than a group here and a group
    // there. A middle splits into its top TILE_BITS bits a, its inner bits
    // and its bottom TILE_BITS bits c, and its reversal is c reversed, the
    // inner bits reversed, a reversed. So the middles of one inner value, for
    // every a and c, go to the middles of the inner value reversed: each such
    // tile is read whole, run by run (a run is the 2^TILE_BITS middles of
    // one a), its results kept, and then written to its partner's place, run
    // by run. Rows of two tiles are 32 KiB on the stack.
    static constexpr unsigned TILE_BITS = 3;
    static constexpr unsigned TILED_MIN_LOG2 = 17;
    static constexpr std::size_t SIDE = std::size_t{1} << TILE_BITS;
    static constexpr auto REVERSED = transform_bits::reversals<TILE_BITS>();
    using TileRows = Rows[SIDE * SIDE];

    void finish_tiles(Complex* data, unsigned log2_size, std::size_t inner, std::size_t inner_reversed) const {
        TileRows rows[2];
        finish_tile(data, log2_size, inner, rows[0]);
        if (inner_reversed != inner) finish_tile(data, log2_size, inner_reversed, rows[1]);
        store_tile(data, log2_size, inner_reversed, rows[0]);
        if (inner_reversed != inner) store_tile(data, log2_size, inner, rows[1]);
    }

    // The middle of top bits a and bottom bits c in the tile of `inner`.
    static std::size_t middle(unsigned log2_size, std::size_t a, std::size_t inner, std::size_t c) {
        const unsigned top_shift = log2_size - transform_layout::QUARTET_MIN_LOG2 - TILE_BITS;
        return (a << top_shift) | (inner << TILE_BITS) | c;
    }

    // The last two stages of every middle of the tile, their rows kept by a
    // and c.
    void finish_tile(const Complex* data, unsigned log2_size, std::size_t inner, TileRows& rows) const {
        const std::size_t quarter = std::size_t{1} << (log2_size - 2);
        const auto* quartet_twiddles = transform_layout::quartet_twiddles(twiddles_, log2_size);
        for (std::size_t a = 0; a < SIDE; ++a) {
            for (std::size_t c = 0; c < SIDE; ++c) {
                const std::size_t m = middle(log2_size, a, inner, c);
                Quartets quartets;
                load_quartets(data + 4 * m, quarter, quartets);
                L::last_two_stages(quartets, quartet_twiddles[m], factor_, rows[a * SIDE + c]);
            }
        }
    }

    // The rows of the tile of the reversal of `inner` to their places in the
    // tile of `inner`: the middle with top bits a and bottom bits c there
    // takes those of the middle with top bits c reversed and bottom bits a
    // reversed.
    static void store_tile(Complex* data, unsigned log2_size, std::size_t inner, const TileRows& rows) {
        const std::size_t quarter = std::size_t{1} << (log2_size - 2);
        for (std::size_t a = 0; a < SIDE; ++a) {
            for (std::size_t c = 0; c < SIDE; ++c) {
                const std::size_t m = middle(log2_size, a, inner, c);
                store_quartet_rows<L>(data + 4 * m, quarter, rows[REVERSED.of[c] * SIDE + REVERSED.of[a]]);
            }
        }
    }

    // The group of four values at p, in its registers.
    static void load_quartet(const Complex* p, Vec (&quartet)[QUARTET_PARTS<L>]) {
        for (unsigned part = 0; part < QUARTET_PARTS<L>; ++part) quartet[part] = L::load(p + part * L::WIDTH);
    }

    // The four groups of one middle, at `column` + h * quarter.
    static void load_quartets(const Complex* column, std::size_t quarter, Quartets& quartets) {
        for (unsigned h = 0; h < 4; ++h) load_quartet(column + h * quarter, quartets[h]);
    }

    const Complex* twiddles_;
    typename L::Factor factor_;
};

}  // namespace
