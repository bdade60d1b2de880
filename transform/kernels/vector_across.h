// SPDX-License-Identifier: MIT
// W small transforms side by side in the vector lanes (across_lanes.h), lane
// t holding a value of transform t. From 4 points on, each transform's
// values are read W/2 at a time, one vector of W reals each, and the W such
// vectors of the W transforms transposed in registers (log2 W steps of W
// shuffles): vector 2j then holds the real parts of value j of every
// transform, vector 2j + 1 their imaginary parts. The stores do the same the
// other way. Below (2 points with eight lanes), where one transform's values
// are 2N reals, fewer than a vector holds, W/(2N) transforms' values are put
// side by side in each vector, and the 2N vectors transposed in blocks of 2N
// lanes.
// This header is included by each kernel's own source file only.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstring>
#include <utility>

#include "transform/ground.h"
#include "transform/kernels/shuffles.h"
#include "transform/kernels/unrolled.h"
#include "transform/kernels/vector_lanes.h"

namespace {

template <class R, unsigned W>
struct VectorAcross {
    using Lanes = VectorLanes<R, W>;
    static constexpr unsigned TRANSFORMS = W;
    // The distance, in values, of arrays whose vectors of W reals each lie
    // within a cache line where the first array's do (VectorAcrossOr).
    static constexpr std::size_t ALIGNMENT = W / 2;
    // Up to 16 points: their values, W transforms of them, fill the 32
    // registers of AVX-512.
    static constexpr unsigned MAX_LOG2 = 4;

    using Value = ComplexOf<R>;
    using Vec = typename Lanes::Vec;
    using Reals = typename Lanes::Reals;

private:
    template <unsigned N>
    struct VectorOf {
        typedef R type __attribute__((vector_size(N * sizeof(R))));
    };
    template <unsigned N>
    using Values = typename VectorOf<N>::type;

public:
    // The N values of the transforms at data + t * distance: x[i] holds
    // value i of each.
    template <unsigned N>
    [[gnu::always_inline]] static void load_values(const Value* data, std::size_t distance, Vec (&x)[N]) {
        if constexpr (2 * N < W) {
            // Row r: transforms r, r + 2N, ... side by side, 2N reals each.
            Reals rows[2 * N];
            unrolled<2 * N>([&](auto r) {
                rows[r] = joined<W / (2 * N), 2 * N>([&](unsigned g) {
                    Values<2 * N> v;
                    std::memcpy(&v, data + (r + g * 2 * N) * distance, sizeof v);
                    return v;
                });
            });
            transpose<2 * N>(rows);
            unrolled<N>([&](auto j) { x[j] = {rows[2 * j], rows[2 * j + 1]}; });
        } else {
            unrolled<N / (W / 2)>([&](auto b) {
                Reals rows[W];
                unrolled<W>([&](auto t) { std::memcpy(&rows[t], data + t * distance + b * (W / 2), sizeof(Reals)); });
                transpose<W>(rows);
                unrolled<W / 2>([&](auto j) { x[b * (W / 2) + j] = {rows[2 * j], rows[2 * j + 1]}; });
            });
        }
    }

    // Those values back, value i to place PLACE(i) of each transform.
    template <unsigned N, class Place>
    [[gnu::always_inline]] static void store_values(Value* data, std::size_t distance, const Vec (&x)[N], Place) {
        // The value whose place is p.
        constexpr auto VALUE_AT = [] {
            std::array<unsigned, N> of{};
            for (unsigned i = 0; i < N; ++i) of[Place{}(i)] = i;
            return of;
        }();
        if constexpr (2 * N < W) {
            Reals rows[2 * N];
            unrolled<N>([&](auto j) {
                rows[2 * j] = x[VALUE_AT[j]].re;
                rows[2 * j + 1] = x[VALUE_AT[j]].im;
            });
            transpose<2 * N>(rows);
            unrolled<2 * N>([&](auto r) {
                unrolled<W / (2 * N)>([&](auto g) {
                    const Values<2 * N> v = part<2 * N, g>(rows[r]);
                    std::memcpy(data + (r + g * 2 * N) * distance, &v, sizeof v);
                });
            });
        } else {
            unrolled<N / (W / 2)>([&](auto b) {
                Reals rows[W];
                unrolled<W / 2>([&](auto j) {
                    const Vec& v = x[VALUE_AT[b * (W / 2) + j]];
                    rows[2 * j] = v.re;
                    rows[2 * j + 1] = v.im;
                });
                transpose<W>(rows);
                unrolled<W>([&](auto t) { std::memcpy(data + t * distance + b * (W / 2), &rows[t], sizeof(Reals)); });
            });
        }
    }

private:
    // COUNT pieces of LEN reals side by side, piece g from piece(g).
    template <unsigned COUNT, unsigned LEN, class Piece>
    [[gnu::always_inline]] static Values<COUNT * LEN> joined(const Piece& piece, unsigned first = 0) {
        if constexpr (COUNT == 1) {
            return piece(first);
        } else {
            const Values<COUNT / 2 * LEN> low = joined<COUNT / 2, LEN>(piece, first);
            const Values<COUNT / 2 * LEN> high = joined<COUNT / 2, LEN>(piece, first + COUNT / 2);
            return [&]<std::size_t... K>(std::index_sequence<K...>) {
                return __builtin_shufflevector(low, high, K...);
            }(std::make_index_sequence<COUNT * LEN>{});
        }
    }

    // Lanes G * LEN to G * LEN + LEN - 1 of v.
    template <unsigned LEN, unsigned G>
    [[gnu::always_inline]] static Values<LEN> part(const Reals& v) {
        return [&]<std::size_t... K>(std::index_sequence<K...>) {
            return __builtin_shufflevector(v, v, (G * LEN + K)...);
        }(std::make_index_sequence<LEN>{});
    }

};

// The same, with another Across for the arrays that lie a distance apart
// that is no multiple of W/2 values (the spectra of a real batch: N/2 + 1
// values apart), whose vectors of W reals would cross cache lines.
template <class R, unsigned W, class UnalignedAcross>
struct VectorAcrossOr : VectorAcross<R, W> {
    using Unaligned = UnalignedAcross;
};

}  // namespace
