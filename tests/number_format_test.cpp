#include "demo/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

namespace {

struct FixedCase {
    double value;
    const char* text;
};

class FormatFixed : public testing::TestWithParam<FixedCase> {};

TEST_P(FormatFixed, RendersAsTheReportDoes) {
    EXPECT_EQ(format_fixed(GetParam().value).view(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FormatFixed,
    testing::Values(
        FixedCase{0.0, "    0.00000000"},
        FixedCase{-0.0, "    0.00000000"},
        FixedCase{-28.66, "  -28.66000000"},
        FixedCase{7.55, "    7.55000000"},
        // Exact ties at the eighth decimal go away from zero.
        FixedCase{1.0 / 512, "    0.00195313"},
        FixedCase{-1.0 / 512, "   -0.00195313"},
        FixedCase{3.0 / 512, "    0.00585938"},
        FixedCase{1000.0 + 1.0 / 512, " 1000.00195313"},
        // Either side of a half: the nearest double to 0.000000005 lies above
        // it, the nearest to 0.000000015 below it.
        FixedCase{0.000000005, "    0.00000001"},
        FixedCase{0.000000015, "    0.00000001"},
        FixedCase{0.0000000049999, "    0.00000000"},
        FixedCase{0.0000000050001, "    0.00000001"},
        FixedCase{-0.0000000049999, "   -0.00000000"},
        FixedCase{-1e-300, "   -0.00000000"},
        FixedCase{4.9406564584124654e-324, "    0.00000000"},
        FixedCase{0.999999995, "    1.00000000"},
        FixedCase{3.141592653589793, "    3.14159265"},
        // Five characters before the point fill the field; six widen it.
        FixedCase{99999.5, "99999.50000000"},
        FixedCase{-9999.5, "-9999.50000000"},
        FixedCase{123456.0, "123456.00000000"},
        FixedCase{-12345.0, "-12345.00000000"},
        FixedCase{1e20, "100000000000000000000.00000000"},
        FixedCase{std::numeric_limits<double>::infinity(), "           inf"},
        FixedCase{-std::numeric_limits<double>::infinity(), "          -inf"},
        FixedCase{std::numeric_limits<double>::quiet_NaN(), "           nan"}));

TEST(FormatFixed, TheLargestDoublesPrintAllTheirDigits) {
    for (const double value : {std::numeric_limits<double>::max(), -std::numeric_limits<double>::max()}) {
        char expected[400];
        std::snprintf(expected, sizeof expected, "%14.8f", value);
        EXPECT_EQ(format_fixed(value).view(), expected);
    }
}

// A double is an exact tie at the eighth decimal when it is an odd multiple of
// 1/512: only then does value * 10^8 end in exactly one half.
bool is_tie(double value) {
    const double scaled = value * 512;
    return std::floor(scaled) == scaled && std::fmod(scaled, 2.0) != 0;
}

// Away from ties the C library rounds correctly, so it is an oracle there.
void expect_same_as_printf(double value) {
    char expected[400];
    std::snprintf(expected, sizeof expected, "%14.8f", value);
    ASSERT_EQ(format_fixed(value).view(), expected) << std::hexfloat << value;
}

TEST(FormatFixed, AgreesWithPrintfAwayFromTiesOverAllMagnitudes) {
    std::mt19937_64 random(20261222);
    std::uniform_int_distribution<int> exponent(-1074, 1023);
    std::uniform_real_distribution<double> mantissa(1.0, 2.0);
    int compared = 0;
    for (int i = 0; i < 200000; ++i) {
        double value = std::ldexp(mantissa(random), exponent(random));
        if (random() & 1) value = -value;
        if (!std::isfinite(value) || is_tie(value)) continue;
        expect_same_as_printf(value);
        ++compared;
    }
    EXPECT_GT(compared, 190000);
}

TEST(FormatFixed, AgreesWithPrintfWhereRoundingHasWorkToDo) {
    // Values from 1e-10 to 1e18: the eighth decimal falls inside the mantissa
    // up to 2^53 / 10^8, and beyond 9e10 the scaled value outgrows 64 bits.
    std::mt19937_64 random(512);
    std::uniform_int_distribution<int> exponent(-34, 60);
    std::uniform_real_distribution<double> mantissa(1.0, 2.0);
    for (int i = 0; i < 200000; ++i) {
        double value = std::ldexp(mantissa(random), exponent(random));
        if (random() & 1) value = -value;
        if (is_tie(value)) continue;
        expect_same_as_printf(value);
    }
}

struct RowCase {
    std::uint16_t row;
    const char* text;
};

class FormatRowNumber : public testing::TestWithParam<RowCase> {};

TEST_P(FormatRowNumber, IsTwoColumnsWithoutZeros) {
    EXPECT_EQ(format_row_number(GetParam().row).view(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Cases, FormatRowNumber,
                         testing::Values(RowCase{0, " 0"}, RowCase{7, " 7"}, RowCase{10, "10"},
                                         RowCase{31, "31"}, RowCase{99, "99"},
                                         RowCase{123, "12"}, RowCase{65535, "65"}));

}  // namespace
