// SPDX-License-Identifier: MIT
// The inputs of the exactness tests, without GoogleTest, so that the
// stand-alone checks use them too: random values, signed zeros and
// infinities, and the engine's table of a size, as the tests give it to each
// kernel.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "transform/ground.h"
#include "transform/twiddle_table.h"

enum class Input { Random, SignedZeros, ZerosAndInfinities, NaNs };

inline std::vector<Complex> make_input(Input kind, std::size_t n, unsigned seed) {
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    const double inf = std::numeric_limits<double>::infinity();
    auto element = [&]() -> double {
        const unsigned pick = static_cast<unsigned>(random() % 100);
        switch (kind) {
            case Input::Random: return value(random);
            case Input::SignedZeros: return pick < 50 ? 0.0 : -0.0;
            case Input::ZerosAndInfinities:
                if (pick < 15) return 0.0;
                if (pick < 30) return -0.0;
                if (pick == 30) return inf;
                if (pick == 31) return -inf;
                return value(random);
            case Input::NaNs: {
                // A few NaNs of either sign and of payloads of their own.
                if (pick >= 3) return value(random);
                const std::uint64_t bits = (pick == 0 ? 0x7ff8000000000000u : 0xfff4000000000000u) | (random() & 0xffffu);
                return std::bit_cast<double>(bits | (pick == 2 ? 0x0008000000000000u : 0u));
            }
        }
        return 0.0;
    };
    std::vector<Complex> data(n);
    for (auto& c : data) c = {element(), element()};
    return data;
}

// The engine's table of 2^log2_size points.
template <class R = double>
std::vector<ComplexOf<R>> table_of(unsigned log2_size) {
    std::vector<ComplexOf<R>> table(transform_table::entry_count(std::size_t{1} << log2_size));
    transform_table::fill_table<R>(table.data(), std::size_t{1} << log2_size);
    return table;
}
