// SPDX-License-Identifier: MIT
// The 2-D and 3-D transforms' definition written out apart from the engine,
// as the tests' oracle: the 1-D plain loop along the last axis of every row,
// then along each earlier axis in turn, from the last but one to the first;
// for real input the real oracle along the last axis, and the real inverse's
// columns first.
#pragma once

#include <type_traits>

#include <cmath>
#include <cstddef>
#include <functional>
#include <numeric>
#include <vector>

#include "bit_oracle.h"
#include "real_oracle.h"
#include "test_inputs.h"

using Dims = std::vector<std::size_t>;

inline unsigned log2_of(std::size_t n) { return static_cast<unsigned>(std::log2(static_cast<double>(n))); }

inline std::size_t product(const Dims& dims) {
    return std::accumulate(dims.begin(), dims.end(), std::size_t{1}, std::multiplies<>());
}

// The 1-D oracle along axis `axis` of an array of `dims` (the last of them
// as the array holds it), on every line of the axis.
template <class V, class R = std::remove_cv_t<decltype(V::re)>>
void along_axis(std::vector<V>& data, const Dims& dims, std::size_t axis, int direction) {
    std::size_t stride = 1;
    for (std::size_t a = axis + 1; a < dims.size(); ++a) stride *= dims[a];
    const std::size_t length = dims[axis], outer = data.size() / (length * stride);
    std::vector<ComplexOf<R>> line(length);
    for (std::size_t o = 0; o < outer; ++o) {
        for (std::size_t c = 0; c < stride; ++c) {
            ComplexOf<R>* const start = data.data() + o * length * stride + c;
            for (std::size_t j = 0; j < length; ++j) line[j] = start[j * stride];
            length_oracle::transform_any(line, direction);
            for (std::size_t j = 0; j < length; ++j) start[j * stride] = line[j];
        }
    }
}

template <class V, class R = std::remove_cv_t<decltype(V::re)>>
std::vector<ComplexOf<R>> oracle_grid(std::vector<V> data, const Dims& dims, int direction) {
    for (std::size_t a = dims.size(); a-- > 0;) along_axis(data, dims, a, direction);
    return data;
}

// The complex side's dims of a real grid: the last one halved and one more.
inline Dims complex_dims(Dims dims) {
    dims.back() = dims.back() / 2 + 1;
    return dims;
}

template <class R>
std::vector<ComplexOf<R>> oracle_real_grid_forward(const std::vector<R>& x, const Dims& dims) {
    const std::size_t last = dims.back(), rows = x.size() / last;
    std::vector<ComplexOf<R>> data;
    for (std::size_t r = 0; r < rows; ++r) {
        const std::vector<ComplexOf<R>> row = oracle_forward(std::vector<R>(x.begin() + r * last, x.begin() + (r + 1) * last));
        data.insert(data.end(), row.begin(), row.end());
    }
    const Dims sides = complex_dims(dims);
    for (std::size_t a = dims.size() - 1; a-- > 0;) along_axis(data, sides, a, FFT_FORWARD);
    return data;
}

template <class V, class R = std::remove_cv_t<decltype(V::re)>>
std::vector<R> oracle_real_grid_inverse(std::vector<V> data, const Dims& dims) {
    const Dims sides = complex_dims(dims);
    for (std::size_t a = dims.size() - 1; a-- > 0;) along_axis(data, sides, a, FFT_INVERSE);
    const std::size_t row = sides.back(), rows = data.size() / row;
    std::vector<R> x;
    for (std::size_t r = 0; r < rows; ++r) {
        const std::vector<R> reals =
            oracle_inverse(std::vector<ComplexOf<R>>(data.begin() + r * row, data.begin() + (r + 1) * row), dims.back());
        x.insert(x.end(), reals.begin(), reals.end());
    }
    return x;
}
