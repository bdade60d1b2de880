// SPDX-License-Identifier: MIT
// What the exactness tests share: their inputs (test_inputs.h) and the
// comparison bit for bit, as the engine promises it: every bit of every
// value that is not a NaN, and a NaN where the other has a NaN, whatever
// the sign and payload of either.
#pragma once

#include <type_traits>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "test_inputs.h"
#include "transform/ground.h"

template <class R>
bool same_bits(R a, R b) {
    return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, sizeof a) == 0;
}

// Expects every element of `actual` to have the bits of `expected`.
template <class V, class R = std::remove_cv_t<decltype(V::re)>>
void expect_same_bits(const std::vector<V>& actual, const std::vector<V>& expected,
                      const std::string& what) {
    for (std::size_t i = 0; i < expected.size(); ++i) {
        ASSERT_TRUE(same_bits(actual[i].re, expected[i].re) && same_bits(actual[i].im, expected[i].im))
            << what << ", element " << i << ": (" << actual[i].re << ", " << actual[i].im
            << ") where (" << expected[i].re << ", " << expected[i].im << ")";
    }
}

