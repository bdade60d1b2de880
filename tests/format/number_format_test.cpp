// SPDX-License-Identifier: MIT
// The rendering of fixed-point numbers and row numbers: a table of cases, and
// random doubles of every magnitude against glibc's printf away from ties.
#include "format/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <iomanip>
#include <limits>
#include <random>
#include <string>

#include "case_names.h"

namespace {

struct FixedCase {
    const char* name;
    double value;
    const char* text;
};

// How a case reads in test listings: the value and the text it gives.
void PrintTo(const FixedCase& c, std::ostream* os) {
    *os << std::setprecision(17) << c.value << " as \"" << c.text << '"';
}

class FormatFixed : public testing::TestWithParam<FixedCase> {};

TEST_P(FormatFixed, RendersAsTheReportDoes) {
    EXPECT_EQ(format_fixed(GetParam().value).view(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FormatFixed,
    testing::Values(
        FixedCase{"zero", 0.0, "    0.00000000"},
        FixedCase{"negative_zero", -0.0, "    0.00000000"},
        FixedCase{"first_sample", -28.66, "  -28.66000000"},
        FixedCase{"sample_10", 7.55, "    7.55000000"},
        // Exact ties at the eighth decimal go away from zero.
        FixedCase{"tie_one_512th", 1.0 / 512, "    0.00195313"},
        FixedCase{"tie_minus_one_512th", -1.0 / 512, "   -0.00195313"},
        FixedCase{"tie_three_512ths", 3.0 / 512, "    0.00585938"},
        FixedCase{"tie_above_1000", 1000.0 + 1.0 / 512, " 1000.00195313"},
        // Either side of a half: the nearest double to 0.000000005 lies above
        // it, the nearest to 0.000000015 below it.
        FixedCase{"nearest_double_to_a_half_unit_lies_above", 0.000000005, "    0.00000001"},
        FixedCase{"nearest_double_to_one_and_a_half_units_lies_below", 0.000000015, "    0.00000001"},
        FixedCase{"just_below_a_half_unit", 0.0000000049999, "    0.00000000"},
        FixedCase{"just_above_a_half_unit", 0.0000000050001, "    0.00000001"},
        FixedCase{"negative_rounding_to_zero", -0.0000000049999, "   -0.00000000"},
        FixedCase{"tiny_negative", -1e-300, "   -0.00000000"},
        FixedCase{"smallest_subnormal", 4.9406564584124654e-324, "    0.00000000"},
        FixedCase{"rounds_up_to_one", 0.999999995, "    1.00000000"},
        FixedCase{"pi", 3.141592653589793, "    3.14159265"},
        // Five characters before the point fill the field; six widen it.
        FixedCase{"five_digits_fill_the_field", 99999.5, "99999.50000000"},
        FixedCase{"sign_and_four_digits_fill_the_field", -9999.5, "-9999.50000000"},
        FixedCase{"six_digits_widen_the_field", 123456.0, "123456.00000000"},
        FixedCase{"sign_and_five_digits_widen_the_field", -12345.0, "-12345.00000000"},
        FixedCase{"twenty_one_digits", 1e20, "100000000000000000000.00000000"},
        FixedCase{"infinity", std::numeric_limits<double>::infinity(), "           inf"},
        FixedCase{"negative_infinity", -std::numeric_limits<double>::infinity(), "          -inf"},
        FixedCase{"nan", std::numeric_limits<double>::quiet_NaN(), "           nan"}),
    ByCaseName());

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

void PrintTo(const RowCase& c, std::ostream* os) { *os << c.row << " as \"" << c.text << '"'; }

class FormatRowNumber : public testing::TestWithParam<RowCase> {};

TEST_P(FormatRowNumber, IsTwoColumnsWithoutZeros) {
    EXPECT_EQ(format_row_number(GetParam().row).view(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Cases, FormatRowNumber,
                         testing::Values(RowCase{0, " 0"}, RowCase{7, " 7"}, RowCase{10, "10"},
                                         RowCase{31, "31"}, RowCase{99, "99"},
                                         RowCase{123, "12"}, RowCase{65535, "65"}),
                         [](const testing::TestParamInfo<RowCase>& info) {
                             return "row_" + number_name(info.param.row);
                         });

}  // namespace
