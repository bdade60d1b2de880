// SPDX-License-Identifier: MIT
// The factors of a size that is not a power of two, in the order in which
// its mixed-radix transform takes them: fours while two twos are left, then
// a two, then the odd radices from the smallest up. A size with a prime
// factor above the largest radix has none: it is a size of the chirp
// transform (kinds/bluestein.cpp).
#pragma once

#include <cstddef>

namespace transform_factors {

// The radices that the mixed-radix transform has butterflies for.
constexpr unsigned RADICES[] = {4, 2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31};
constexpr unsigned LARGEST_RADIX = 31;

// Whether two stages of these radices, one after the other, run as one pass
// in the registers: those of the order above among 2 to 5, with at most 20
// values together.
constexpr bool joins(unsigned first, unsigned second) {
    return (first == 4 && second >= 2 && second <= 5) || (first == 2 && (second == 3 || second == 5)) ||
           (first == 3 && (second == 3 || second == 5));
}

// Enough for every size to 2^30, which has 19 factors at most (3^18 · 2).
constexpr unsigned MOST_FACTORS = 32;

struct Factors {
    unsigned count;            // 0 where the size has a prime factor above LARGEST_RADIX
    unsigned of[MOST_FACTORS];
};

constexpr Factors factors_of(std::size_t size) {
    Factors factors{};
    std::size_t left = size;
    for (unsigned radix : RADICES) {
        while (left % radix == 0 && left > 1) {
            factors.of[factors.count++] = radix;
            left /= radix;
        }
    }
    if (left != 1) factors.count = 0;
    return factors;
}

static_assert(factors_of(1000).count == 5 && factors_of(1000).of[0] == 4 && factors_of(1000).of[1] == 2 &&
              factors_of(1000).of[4] == 5);
static_assert(factors_of(37).count == 0 && factors_of(2 * 3 * 5 * 7 * 11 * 13).count == 6);

}  // namespace transform_factors
