// SPDX-License-Identifier: MIT
// Portable lanes for the stages: one complex value of R at a time, in plain
// C++.
#pragma once

#include "transform/ground.h"
#include "transform/kernels/lanes.h"

namespace {

// Computes on one complex value at a time, kept in memory and in hand as the same (re, im) pair,
// so the first and last passes need no layout change. The sine factor enters a twiddle once, when
// it is made, and multiply then works unchanged for either sign.
template <class R>
struct ScalarLanes : LaneButterfly<ScalarLanes<R>> {
    using Real = R;
    static constexpr unsigned WIDTH = 1;
    using Vec = ComplexOf<R>;
    struct Twiddle {
        R wr;
        R wi;
    };

    using Factor = R;
    static Factor factor(R sine_factor) { return sine_factor; }

    static Twiddle twiddle(const Vec& entry, Factor factor) {
        return {entry.re, entry.im * factor};
    }
    static Twiddle twiddles(const Vec* p, Factor factor) { return twiddle(*p, factor); }
    static Vec load(const Vec* p) { return *p; }
    static Vec load_first(const Vec* p) { return *p; }
    static void store(Vec* p, Vec v) { *p = v; }
    static void store_last(Vec* p, Vec v) { *p = v; }

    static Vec add(const Vec& a, const Vec& b) { return {a.re + b.re, a.im + b.im}; }
    static Vec subtract(const Vec& a, const Vec& b) { return {a.re - b.re, a.im - b.im}; }
    // b times the conjugate of w: b = (1, 2) and w = (0, 1) give (2, -1).
    static Vec multiply(const Vec& b, const Twiddle& w) {
        return {b.re * w.wr + b.im * w.wi, b.im * w.wr - b.re * w.wi};
    }
    static Vec times(const Vec& a, Factor f) { return {a.re * f, a.im * f}; }
    // a times -i*f without a full complex product: (1, 2) becomes (2, -1) for f = 1 and (-2, 1)
    // for f = -1.
    static Vec turn(const Vec& a, Factor f) { return {a.im * f, a.re * -f}; }
};
static_assert(Lanes<ScalarLanes<double>> && Lanes<ScalarLanes<float>>);

}  // namespace
