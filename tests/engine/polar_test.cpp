// SPDX-License-Identifier: MIT
// The polar conversion: the axes of either sign of zero, the four quadrants,
// and the conversion of a whole buffer.
#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>

#include "case_names.h"
#include "transform/fft.h"

namespace {

// Checks to_polar, which rewrites a Complex in place so that re holds the magnitude and im the
// phase in radians, and to_polar_all, which does the same for the leading elements of an array. A
// table of cases drives one parameterized test; two plain tests then check the way back to
// Cartesian form and the element count.
constexpr double PI = 3.141592653589793;

struct PolarCase {
    const char* name;
    Complex value;
    double magnitude;
    double phase;
};

// GoogleTest finds this printer by argument-dependent lookup, so it must stay in the namespace of
// PolarCase. Seventeen significant digits are enough to tell two different doubles apart in a
// failure message.
void PrintTo(const PolarCase& c, std::ostream* os) {
    *os << std::setprecision(17) << '(' << c.value.re << ", " << c.value.im << ") is " << c.magnitude
        << " at " << c.phase;
}

class ToPolar : public testing::TestWithParam<PolarCase> {};

TEST_P(ToPolar, GivesMagnitudeAndPhase) {
    Complex c = GetParam().value;
    to_polar(&c);
    // EXPECT_DOUBLE_EQ accepts a difference of up to 4 ULPs and takes -0.0 as equal to 0.0, so the
    // sign of a zero phase is not checked.
    EXPECT_DOUBLE_EQ(c.re, GetParam().magnitude);
    EXPECT_DOUBLE_EQ(c.im, GetParam().phase);
}

// Two expectations differ from std::atan2: the origin has phase PI / 2 where atan2(0.0, 0.0) gives
// 0, and (-3.0, -0.0) has phase PI where atan2 gives -PI. An implementation by plain atan2 would
// fail these cases.
INSTANTIATE_TEST_SUITE_P(
    Cases, ToPolar,
    testing::Values(
        // On the axes, zero of either sign counting as zero.
        PolarCase{"origin", {0.0, 0.0}, 0.0, PI / 2}, PolarCase{"origin_with_negative_zero_imaginary_part", {0.0, -0.0}, 0.0, PI / 2},
        PolarCase{"negative_imaginary_axis", {0.0, -2.0}, 2.0, -PI / 2}, PolarCase{"positive_imaginary_axis_with_negative_zero_real_part", {-0.0, 5.0}, 5.0, PI / 2},
        PolarCase{"negative_real_axis", {-3.0, 0.0}, 3.0, PI}, PolarCase{"positive_real_axis_with_negative_zero", {3.0, -0.0}, 3.0, 0.0},
        PolarCase{"negative_real_axis_with_negative_zero", {-3.0, -0.0}, 3.0, PI},
        // Off the axes, the angle on the full circle.
        PolarCase{"first_quadrant", {3.0, 4.0}, 5.0, 0.9272952180016122},
        PolarCase{"second_quadrant", {-3.0, 4.0}, 5.0, PI - 0.9272952180016122},
        PolarCase{"third_quadrant", {-3.0, -4.0}, 5.0, -(PI - 0.9272952180016122)},
        PolarCase{"fourth_quadrant", {3.0, -4.0}, 5.0, -0.9272952180016122},
        PolarCase{"second_quadrant_diagonal", {-1.0, 1.0}, std::sqrt(2.0), 3 * PI / 4}),
    ByCaseName());

TEST(ToPolar, MagnitudeAndPhaseGiveTheValueBack) {
    for (const Complex original : {Complex{-47.86, -26.17}, Complex{-119.8, 11.97},
                                   Complex{1e-3, -7.0}, Complex{-2.5, 1e-4}}) {
        Complex c = original;
        to_polar(&c);
        // The tolerance is absolute: at the largest magnitude here, about 120.4, one ULP is about
        // 1.4e-14, so 1e-12 leaves some 70 ULPs for the rounding of both directions.
        EXPECT_NEAR(c.re * std::cos(c.im), original.re, 1e-12);
        EXPECT_NEAR(c.re * std::sin(c.im), original.im, 1e-12);
    }
}

TEST(ToPolarAll, ConvertsExactlyCountElements) {
    Complex data[3] = {{-1.0, 0.0}, {0.0, 2.0}, {7.0, 7.0}};
    // A count of zero must leave even the first element as it was.
    to_polar_all(data, 0);
    EXPECT_EQ(data[0].re, -1.0);
    to_polar_all(data, 2);
    EXPECT_EQ(data[0].re, 1.0);
    EXPECT_EQ(data[0].im, PI);
    EXPECT_EQ(data[1].re, 2.0);
    EXPECT_EQ(data[1].im, PI / 2);
    // The third element lies past the count of 2; converted, it would hold about 9.9 and PI / 4
    // instead of 7 and 7.
    EXPECT_EQ(data[2].re, 7.0);
    EXPECT_EQ(data[2].im, 7.0);
}

}  // namespace
