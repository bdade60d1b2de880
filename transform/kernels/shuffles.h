// SPDX-License-Identifier: MIT
// Shuffles of the compiler's vector types (GCC's and Clang's vector_size),
// for the code built on them: the lanes of a result picked from two vectors
// by an index that is known when compiling, and rows transposed in
// registers. They move values only, and change no bit of them.
// This header is included by each kernel's own source file only.
#pragma once

#if defined(__GNUC__)

#include <bit>
#include <cstddef>
#include <type_traits>
#include <utility>


namespace {

// The lanes of a vector type.
template <class V>
constexpr unsigned LANES_OF = sizeof(V) / sizeof(std::declval<V>()[0]);

// Lane k of the result: lane index(k) of a where that is below the lanes of
// V, and lane index(k) - LANES_OF<V> of b otherwise.
template <class V, class Index>
[[gnu::always_inline]] inline V shuffle(const V& a, const V& b, Index) {
    return [&]<std::size_t... K>(std::index_sequence<K...>) {
        return __builtin_shufflevector(a, b, std::integral_constant<unsigned, Index{}(static_cast<unsigned>(K))>::value...);
    }(std::make_index_sequence<LANES_OF<V>>{});
}

// One step of the transpose below: it swaps the S x S blocks off the
// diagonal of each block of 2S x 2S.
template <unsigned S, unsigned M, class V>
[[gnu::always_inline]] inline void transpose_step(V (&rows)[M]) {
    constexpr unsigned W = LANES_OF<V>;
    // Of rows i and i + S: the lanes without bit S of each pair of blocks of
    // S from i and the first from i + S; and those with it.
    constexpr auto LOWER = [](unsigned k) { return (k & S) == 0 ? k : W + k - S; };
    constexpr auto UPPER = [](unsigned k) { return (k & S) == 0 ? k + S : W + k; };
    for (unsigned i = 0; i < M; ++i) {
        if ((i & S) != 0) continue;
        const V lower = shuffle(rows[i], rows[i + S], LOWER);
        const V upper = shuffle(rows[i], rows[i + S], UPPER);
        rows[i] = lower;
        rows[i + S] = upper;
    }
}
// Rows to columns in each block of M lanes of M rows: lane h of rows[l]
// becomes lane l of rows[h], within the block, in steps of S from 1 up.
template <unsigned M, class V>
[[gnu::always_inline]] inline void transpose(V (&rows)[M]) {
    [&]<unsigned... B>(std::integer_sequence<unsigned, B...>) {
        (transpose_step<(1u << B)>(rows), ...);
    }(std::make_integer_sequence<unsigned, std::bit_width(M) - 1>{});
}

}  // namespace

#endif
