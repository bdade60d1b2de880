// SPDX-License-Identifier: MIT
// The inverse's division by N in a kernel's own vectors. Where N is a power
// of two, x * (1/N) is exact scaling, the same bits as x / N for every x,
// lane by lane as one value at a time, and faster; for any other N, each
// part is divided by N, one correctly rounded division, lane by lane.
// This header is included by each kernel's own source file only.
#pragma once

#include <cstddef>
#include <cstring>

#include "transform/ground.h"

namespace {

// `count` values at `data` times `reciprocal`, W doubles at a time.
template <unsigned W>
void scale_values(Complex* data, std::size_t count, double reciprocal) {
    auto* values = reinterpret_cast<double*>(data);
    const std::size_t doubles = 2 * count;
    std::size_t k = 0;
#if defined(__GNUC__)
    typedef double Reals __attribute__((vector_size(W * sizeof(double))));
    for (; k + W <= doubles; k += W) {
        Reals r;
        std::memcpy(&r, values + k, sizeof r);
        r *= reciprocal;
        std::memcpy(values + k, &r, sizeof r);
    }
#endif
    for (; k < doubles; ++k) values[k] *= reciprocal;
}

// `count` values at `data` divided by `divisor`, W doubles at a time.
template <unsigned W>
void divide_values(Complex* data, std::size_t count, double divisor) {
    auto* values = reinterpret_cast<double*>(data);
    const std::size_t doubles = 2 * count;
    std::size_t k = 0;
#if defined(__GNUC__)
    typedef double Reals __attribute__((vector_size(W * sizeof(double))));
    for (; k + W <= doubles; k += W) {
        Reals r;
        std::memcpy(&r, values + k, sizeof r);
        r /= divisor;
        std::memcpy(values + k, &r, sizeof r);
    }
#endif
    for (; k < doubles; ++k) values[k] /= divisor;
}

}  // namespace
