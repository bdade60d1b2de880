// SPDX-License-Identifier: MIT
// What the exactness tests share: their inputs, random values, signed zeros
// and infinities, and the comparison bit for bit, a NaN matching a NaN.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "transform/fft.h"

inline bool same_bits(double a, double b) {
    return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, sizeof a) == 0;
}

enum class Input { Random, SignedZeros, ZerosAndInfinities };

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
        }
        return 0.0;
    };
    std::vector<Complex> data(n);
    for (auto& c : data) c = {element(), element()};
    return data;
}

// Expects every element of `actual` to have the bits of `expected`.
inline void expect_same_bits(const std::vector<Complex>& actual,
                             const std::vector<Complex>& expected, const std::string& what) {
    for (std::size_t i = 0; i < expected.size(); ++i) {
        ASSERT_TRUE(same_bits(actual[i].re, expected[i].re) && same_bits(actual[i].im, expected[i].im))
            << what << ", element " << i << ": (" << actual[i].re << ", " << actual[i].im
            << ") where (" << expected[i].re << ", " << expected[i].im << ")";
    }
}

