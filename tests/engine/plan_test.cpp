// SPDX-License-Identifier: MIT
// The plan: bit reversal over its width, the order of the table's angles, and
// the plans that fft_init refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "case_names.h"
#include "fresh_plan.h"
#include "transform/fft.h"

namespace {

using Plan = FreshPlan;

struct ReverseCase {
    std::int16_t log2_size;
    std::uint16_t v;
    std::uint16_t reversed;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to print the parameter
// of a failing case, instead of a dump of its bytes.
void PrintTo(const ReverseCase& c, std::ostream* os) {
    *os << c.v << " over " << c.log2_size << " bits is " << c.reversed;
}

// The fixture already supplies the test base class, so the parameter comes from
// WithParamInterface; TestWithParam would bring in a second one.
class BitReverse : public Plan, public testing::WithParamInterface<ReverseCase> {};

TEST_P(BitReverse, ReversesTheLowBitsOfThePlansWidth) {
    // bit_reverse takes its width from the global plan, so setting this field is enough and no
    // table is built.
    fft_plan.log2_size = GetParam().log2_size;
    EXPECT_EQ(bit_reverse(GetParam().v), GetParam().reversed);
}

// For example, 6 over 5 bits is 00110, which reverses to 01100, or 12. Bits above the width are
// dropped: 32 over 5 bits gives 0, and 0x8001 over 15 bits loses its top bit while bit 0 moves to
// bit 14, giving 0x4000.
INSTANTIATE_TEST_SUITE_P(
    Cases, BitReverse,
    testing::Values(ReverseCase{5, 1, 16}, ReverseCase{5, 3, 24}, ReverseCase{5, 6, 12},
                    ReverseCase{5, 31, 31}, ReverseCase{5, 32, 0}, ReverseCase{5, 0, 0},
                    ReverseCase{0, 0, 0}, ReverseCase{0, 0xffff, 0}, ReverseCase{1, 3, 1},
                    ReverseCase{15, 1, 0x4000}, ReverseCase{15, 0x8001, 0x4000},
                    ReverseCase{15, 0x1234, 0x1624}),
    [](const testing::TestParamInfo<ReverseCase>& info) {
        // Test names must be unique, and value 1 occurs at two widths, so the name carries both
        // numbers.
        return "width_" + number_name(info.param.log2_size) + "_value_" + number_name(info.param.v);
    });

TEST_F(Plan, ThirtyTwoPointTableHoldsItsAnglesInBitReversedOrder) {
    Complex* table = fft_init(32, 5);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(fft_plan.twiddles, table);
    EXPECT_EQ(fft_plan.size, 32);
    EXPECT_EQ(fft_plan.log2_size, 5);

    // Angles of entries 0 to 15 in units of pi/16.
    const int angles[16] = {0, 8, 4, 12, 2, 10, 6, 14, 1, 9, 5, 13, 3, 11, 7, 15};
    const long double pi = 3.141592653589793238462643383279502884L;
    // Entry g has the angle of g reversed over 4 bits: entry 3 is 0011, reversed 1100, so
    // 12*pi/16.
    for (int g = 0; g < 16; ++g) {
        const long double angle = angles[g] * pi / 16;
        EXPECT_NEAR(table[g].re, std::cos(angle), 1e-15) << "entry " << g;
        EXPECT_NEAR(table[g].im, std::sin(angle), 1e-15) << "entry " << g;
    }
    EXPECT_EQ(table[0].re, 1.0);
    EXPECT_EQ(table[0].im, 0.0);
    // The cosine of the double nearest pi/2: 6.123233995736766e-17, correctly
    // rounded, and not zero (the Windows runtime's cosine is off in the fifth
    // digit there; the engine's own is the same everywhere).
    EXPECT_EQ(table[1].re, 6.123233995736766e-17);
    EXPECT_EQ(table[1].im, 1.0);
}

struct BadPlan {
    std::uint16_t size;
    std::int16_t log2_size;
};

void PrintTo(const BadPlan& c, std::ostream* os) {
    *os << "size " << c.size << ", log2 size " << c.log2_size;
}

class RejectedPlan : public Plan, public testing::WithParamInterface<BadPlan> {};

TEST_P(RejectedPlan, ReturnsNullAndKeepsThePlan) {
    // A valid plan goes in first, so that a refused call has something it could wrongly change.
    Complex* table = fft_init(8, 3);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(fft_init(GetParam().size, GetParam().log2_size), nullptr);
    EXPECT_EQ(fft_plan.size, 8);
    EXPECT_EQ(fft_plan.log2_size, 3);
    EXPECT_EQ(fft_plan.twiddles, table);
}

// The pair of size 0 and log2 16 matters because 2^16 cut to 16 bits is 0, so a comparison after
// such a cut would accept it.
INSTANTIATE_TEST_SUITE_P(SizeNotTwoToTheLog2OrLog2OutOfRange, RejectedPlan,
                         testing::Values(BadPlan{32, 4}, BadPlan{32, 6}, BadPlan{0, 0},
                                         BadPlan{3, 1}, BadPlan{0, 16}, BadPlan{1, -1},
                                         BadPlan{65535, 15}, BadPlan{1, 16}),
                         [](const testing::TestParamInfo<BadPlan>& info) {
                             return "size_" + number_name(info.param.size) + "_log2_" +
                                    number_name(info.param.log2_size);
                         });

// 32768 is the largest power of two that a 16-bit size holds. Its table has 16384 entries, and the
// last index, 16383, is 14 one bits and so its own reversal.
TEST_F(Plan, LargestPlanHasItsWholeTable) {
    Complex* table = fft_init(32768, 15);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(fft_plan.size, 32768);
    // The last entry's angle is 2*pi * 16383/32768, just below pi.
    EXPECT_NEAR(table[16383].re, std::cos(3.141592653589793 * 16383 / 16384), 1e-15);
    EXPECT_NEAR(table[16383].im, std::sin(3.141592653589793 * 16383 / 16384), 1e-15);
}

}  // namespace
