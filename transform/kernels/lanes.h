// SPDX-License-Identifier: MIT
// What a kernel's lanes must offer, as concepts that the compiler checks: the
// arithmetic on WIDTH complex values of their real type at a time, and, for lanes wider than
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
#include "transform/plan.h"

namespace {

// The lanes' real type, double or float, their complex value and their
// plan.
template <class L>
using RealOf = typename L::Real;
template <class L>
using ValueOf = ComplexOf<typename L::Real>;
template <class L>
using PlanOf = transform_plan::Plan<typename L::Real>;

template <class L>
concept Lanes = requires(const ValueOf<L>* from, ValueOf<L>* to, typename L::Vec& a, typename L::Vec& b,
                         const typename L::Twiddle& w, const typename L::Factor& factor,
                         const ValueOf<L>& entry, RealOf<L> sine_factor) {
    // The real type of their values.
    requires std::floating_point<RealOf<L>>;
    // The number of complex values a Vec holds.
    requires std::same_as<decltype(L::WIDTH), const unsigned>;
    // The sine factor as the lanes hold it.
    { L::factor(sine_factor) } -> std::same_as<typename L::Factor>;
    // One twiddle table entry in every lane, its sine multiplied by the factor.
    { L::twiddle(entry, factor) } -> std::same_as<typename L::Twiddle>;
    // WIDTH table entries from the caller's layout, each in the lane where
    // load_first puts its value, their sines multiplied by the factor.
    { L::twiddles(from, factor) } -> std::same_as<typename L::Twiddle>;
    // WIDTH values from the caller's layout, and from and to the lanes' own.
    { L::load_first(from) } -> std::same_as<typename L::Vec>;
    { L::load(from) } -> std::same_as<typename L::Vec>;
    L::store(to, a);
    // WIDTH values to the caller's layout: what load_first read.
    L::store_last(to, a);
    // The arithmetic, lane by lane, each an IEEE 754 operation of its own:
    // a + b and a - b; b * (wr - i*wi), computed as (b.re*wr + b.im*wi,
    // b.im*wr - b.re*wi); a times a real factor in every lane, both parts;
    // and a * (-i*f), computed as (a.im*f, a.re*(-f)), which for f = ±1 is
    // exact.
    { L::add(a, b) } -> std::same_as<typename L::Vec>;
    { L::subtract(a, b) } -> std::same_as<typename L::Vec>;
    { L::multiply(b, w) } -> std::same_as<typename L::Vec>;
    { L::times(a, factor) } -> std::same_as<typename L::Vec>;
    { L::turn(a, factor) } -> std::same_as<typename L::Vec>;
};

// A value that the compiler must take as it is, so that it joins no
// operation before with one after. GCC 12 makes a fused vfmaddsub of
// products whose sums and differences are then interleaved, where AVX-512
// allows it, whatever -ffp-contract=off says; the stores of the caller's
// layout interleave through this.
template <class V>
[[gnu::always_inline]] inline V opaque(V v) {
#if defined(__GNUC__) && (defined(__AVX512F__) || defined(__FMA__))
    __asm__("" : "+v"(v));
#endif
    return v;
}

// The radix-2 butterfly, on the lanes' arithmetic: with t = b * (wr - i*wi),
// b becomes a - t and a becomes a + t. Every lanes type takes it from here.
template <class L>
struct LaneButterfly {
    // (Self stands for L, whose types are complete only where it is called.)
    template <class Self = L>
    [[gnu::always_inline]] static void butterfly(typename Self::Vec& a, typename Self::Vec& b,
                                                 const typename Self::Twiddle& w) {
        const typename Self::Vec t = Self::multiply(b, w);
        b = Self::subtract(a, t);
        a = Self::add(a, t);
    }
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
             const typename L::LastTwiddles& w, typename L::LastTwiddles& filled, const ValueOf<L>* table,
             unsigned log2_size, std::size_t m, const typename L::Factor& factor, ValueOf<L>* to) {
        // The twiddles of the last pass of middle m (last_pass.h), in the
        // lanes' order, filled from the table.
        L::fill_last_twiddles(table, log2_size, m, filled);
        // The last stages on the groups of one middle, groups[h] holding
        // group h: rows[l] becomes value l of every group.
        L::last_stages(groups, w, factor, rows);
        // One such row, group h's value to `to` + (h reversed), in the
        // caller's layout.
        L::store_row(to, row);
    };

}  // namespace
