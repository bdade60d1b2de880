// SPDX-License-Identifier: MIT
// What a kernel's lanes must offer, as concepts that the compiler checks: the
// arithmetic on WIDTH complex values at a time, and, for lanes wider than
// one value, the last pass's stages, whose groups are narrower than the
// lanes.
//
// The lanes may keep the values in memory in a layout of their own between
// the first pass and the last: `load_first` reads the caller's layout, `load`
// and `store` the lanes' own, and `store_row` writes the caller's layout
// again.
// This header is included by each kernel's own source file only.
#pragma once

#include <concepts>
#include <cstddef>

#include "transform/ground.h"

namespace {

template <class L>
concept Lanes = requires(const Complex* from, Complex* to, typename L::Vec& a, typename L::Vec& b,
                         const typename L::Twiddle& w, const typename L::Factor& factor,
                         const Complex& entry, double sine_factor) {
    // The number of complex values a Vec holds.
    requires std::same_as<decltype(L::WIDTH), const unsigned>;
    // The sine factor as the lanes hold it.
    { L::factor(sine_factor) } -> std::same_as<typename L::Factor>;
    // One twiddle table entry in every lane, its sine multiplied by the factor.
    { L::twiddle(entry, factor) } -> std::same_as<typename L::Twiddle>;
    // WIDTH values from the caller's layout, and from and to the lanes' own.
    { L::load_first(from) } -> std::same_as<typename L::Vec>;
    { L::load(from) } -> std::same_as<typename L::Vec>;
    L::store(to, a);
    // With t = b * (wr - i*wi), computed as tr = b.re*wr + b.im*wi and
    // ti = b.im*wr - b.re*wi: b becomes a - t and a becomes a + t.
    L::butterfly(a, b, w);
};

// The last pass of wide lanes takes L::LAST_STAGES stages. A group of its
// first stage has LAST_GROUP values, in LAST_PARTS registers; it runs
// LAST_GROUP such groups at once, one a lane.
template <class L>
constexpr unsigned LAST_GROUP = 1u << L::LAST_STAGES;
template <class L>
constexpr unsigned LAST_PARTS = LAST_GROUP<L> / L::WIDTH;

template <class L>
concept WideLanes =
    Lanes<L> && (L::WIDTH > 1) && LAST_GROUP<L> >= L::WIDTH &&
    requires(const typename L::Vec (&groups)[LAST_GROUP<L>][LAST_PARTS<L>],
             typename L::Vec (&rows)[LAST_GROUP<L>][LAST_PARTS<L>], const typename L::Vec (&row)[LAST_PARTS<L>],
             const typename L::LastTwiddles& w, typename L::LastTwiddles* filled, const Complex* table,
             unsigned log2_size, const typename L::Factor& factor, Complex* to) {
        // The twiddles of the last pass of one middle (last_pass.h), in the
        // lanes' order, filled for every middle from the table.
        L::fill_last_twiddles(table, log2_size, filled);
        // The last stages on the groups of one middle, groups[h] holding
        // group h: rows[l] becomes value l of every group.
        L::last_stages(groups, w, factor, rows);
        // One such row, group h's value to `to` + (h reversed), in the
        // caller's layout.
        L::store_row(to, row);
    };

}  // namespace
