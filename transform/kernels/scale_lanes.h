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

// op(x) for each real of the `count` values at `data`, W at a time in a
// vector where the compiler has vectors, and one at a time after them.
template <class R, unsigned W, class Op>
void for_each_real(ComplexOf<R>* data, std::size_t count, const Op& op) {
    auto* values = reinterpret_cast<R*>(data);
    const std::size_t reals = 2 * count;
    std::size_t k = 0;
#if defined(__GNUC__)
    typedef R Reals __attribute__((vector_size(W * sizeof(R))));
    for (; k + W <= reals; k += W) {
        Reals r;
        std::memcpy(&r, values + k, sizeof r);
        op(r);
        std::memcpy(values + k, &r, sizeof r);
    }
#endif
    for (; k < reals; ++k) op(values[k]);
}

// `count` values at `data` times `reciprocal`.
template <class R, unsigned W>
void scale_values(ComplexOf<R>* data, std::size_t count, R reciprocal) {
    for_each_real<R, W>(data, count, [reciprocal](auto& x) { x *= reciprocal; });
}

// `count` values at `data` divided by `divisor`.
template <class R, unsigned W>
void divide_values(ComplexOf<R>* data, std::size_t count, R divisor) {
    for_each_real<R, W>(data, count, [divisor](auto& x) { x /= divisor; });
}

}  // namespace
