// SPDX-License-Identifier: MIT
// Portable lanes for the stages: one complex value at a time, in plain C++.
#pragma once

#include "transform/ground.h"
#include "transform/kernels/lanes.h"

namespace {

struct ScalarLanes : LaneButterfly<ScalarLanes> {
    static constexpr unsigned WIDTH = 1;
    using Vec = Complex;
    struct Twiddle {
        double wr;
        double wi;
    };

    using Factor = double;
    static Factor factor(double sine_factor) { return sine_factor; }

    static Twiddle twiddle(const Complex& entry, Factor factor) {
        return {entry.re, entry.im * factor};
    }
    static Twiddle twiddles(const Complex* p, Factor factor) { return twiddle(*p, factor); }
    static Vec load(const Complex* p) { return *p; }
    static Vec load_first(const Complex* p) { return *p; }
    static void store(Complex* p, Vec v) { *p = v; }
    static void store_last(Complex* p, Vec v) { *p = v; }

    static Vec add(const Vec& a, const Vec& b) { return {a.re + b.re, a.im + b.im}; }
    static Vec subtract(const Vec& a, const Vec& b) { return {a.re - b.re, a.im - b.im}; }
    static Vec multiply(const Vec& b, const Twiddle& w) {
        return {b.re * w.wr + b.im * w.wi, b.im * w.wr - b.re * w.wi};
    }
    static Vec times(const Vec& a, Factor f) { return {a.re * f, a.im * f}; }
    static Vec turn(const Vec& a, Factor f) { return {a.im * f, a.re * -f}; }
};
static_assert(Lanes<ScalarLanes>);

}  // namespace
