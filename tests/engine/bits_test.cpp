// SPDX-License-Identifier: MIT
// The engine's bit reversal at run time, against a reversal one bit at a
// time, at every width from 0 to 31: every table of 2^21 points and more
// depends on its high bits.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "bit_oracle.h"
#include "transform/bits.h"

namespace {

TEST(BitReversal, IsTheReversalBitByBitAtEveryWidth) {
    std::mt19937 random(31);
    for (unsigned width = 0; width <= 31; ++width) {
        const std::uint32_t all = width == 32 ? ~0u : (std::uint32_t{1} << width) - 1;
        for (int i = 0; i < 2000; ++i) {
            // Random values, with bits above the width that must be ignored.
            const std::uint32_t v = i < 2 ? (i == 0 ? all : 0u) : static_cast<std::uint32_t>(random());
            const auto expected = static_cast<std::uint32_t>(reference_bit_reverse(v & all, width));
            ASSERT_EQ(transform_bits::reverse_bits(v, width), expected) << "width " << width << ", value " << v;
        }
    }
}

}  // namespace
