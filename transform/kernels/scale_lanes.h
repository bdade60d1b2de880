// SPDX-License-Identifier: MIT
// The inverse's division by N in a kernel's own vectors: N is a power of
// two, so x * (1/N) is exact scaling, the same bits as x / N for every x,
// lane by lane as one value at a time, and faster.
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

}  // namespace
