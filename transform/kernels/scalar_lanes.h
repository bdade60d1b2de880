// SPDX-License-Identifier: MIT
// Portable lanes for the stages: one complex value at a time, in plain C++.
#pragma once

#include "transform/ground.h"
#include "transform/kernels/lanes.h"

namespace {

struct ScalarLanes {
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
    static Vec load(const Complex* p) { return *p; }
    static Vec load_first(const Complex* p) { return *p; }
    static void store(Complex* p, Vec v) { *p = v; }

    static void butterfly(Vec& a, Vec& b, const Twiddle& w) {
        const double tr = b.re * w.wr + b.im * w.wi;
        const double ti = b.im * w.wr - b.re * w.wi;
        b = {a.re - tr, a.im - ti};
        a = {a.re + tr, a.im + ti};
    }
};
static_assert(Lanes<ScalarLanes>);

}  // namespace
