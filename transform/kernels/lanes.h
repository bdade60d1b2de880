// SPDX-License-Identifier: MIT
// What a kernel's lanes must offer, as concepts that the compiler checks: the
// arithmetic on WIDTH complex values at a time, and, for lanes wider than
// one value, the last two stages, whose groups are narrower than the lanes.
//
// The lanes may keep the values in memory in a layout of their own between
// the first pass and the last: `load_first` reads the caller's layout, `load`
// and `store` the lanes' own, and `store_row` writes the caller's layout
// again.
// This header is included by each kernel's own source file only.
#pragma once

#include <concepts>

#include "transform/fft.h"
#include "transform/quartet_layout.h"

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

// A group of the last stage but one has four values, in 4 / WIDTH registers.
template <class L>
constexpr unsigned QUARTET_PARTS = 4 / L::WIDTH;

template <class L>
concept WideLanes =
    Lanes<L> && (L::WIDTH == 2 || L::WIDTH == 4) &&
    requires(const typename L::Vec (&quartets)[4][QUARTET_PARTS<L>], typename L::Vec (&rows)[4][QUARTET_PARTS<L>],
             const typename L::Vec (&row)[QUARTET_PARTS<L>], const transform_layout::QuartetTwiddles& w,
             const typename L::Factor& factor, Complex* to) {
        // The last two stages on the four groups of one middle (see
        // quartet_layout.h), quartets[h] holding group h: rows[l] becomes
        // value l of the four groups.
        L::last_two_stages(quartets, w, factor, rows);
        // One such row, group h's value to `to` + (h reversed), in the
        // caller's layout.
        L::store_row(to, row);
    };

}  // namespace
