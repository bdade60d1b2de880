// SPDX-License-Identifier: MIT
// Checks the expected output file against an independent computation: the
// signal itself, its spectrum by the long-double DFT, and that spectrum's
// magnitude and phase by std::atan2, each to the eighth decimal.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "demo/test_signal.h"
#include "expected_output.h"
#include "long_double_dft.h"
#include "test_output.h"

namespace {

constexpr long double PI = 3.141592653589793238462643383279502884L;
// A printed value is the exact one rounded to eight decimals: half a unit of
// the eighth decimal, and a little for the engine's own rounding.
// const, not constexpr: where long double is IBM's double-double (ppc64le),
// a sum of two is no constant expression.
const long double TOLERANCE = 0.5e-8L + 1e-12L;

struct Row {
    int number;
    long double re;
    long double im;
};

std::vector<std::vector<Row>> parse_tables(const std::string& text) {
    const auto lines = split_lines(text);
    std::vector<std::vector<Row>> tables;
    for (std::size_t start = 0; start < lines.size(); start += 34) {
        EXPECT_EQ(lines[start], "  no.   real\timaginary\r\n");
        EXPECT_EQ(lines[start + 33], "\r\n");
        std::vector<Row> rows;
        for (std::size_t i = 1; i <= 32; ++i) {
            Row row{};
            EXPECT_EQ(std::sscanf(lines[start + i].c_str(), "%d %Lf %Lf", &row.number, &row.re,
                                  &row.im),
                      3);
            rows.push_back(row);
        }
        tables.push_back(rows);
    }
    return tables;
}

// The difference of two angles, brought into [-pi, pi].
long double angle_difference(long double a, long double b) {
    return std::remainder(a - b, 2 * PI);
}

TEST(ExpectedOutput, AgreesWithAnIndependentComputation) {
    const std::string text = expected_output();
    ASSERT_EQ(split_lines(text).size(), 102u);
    const auto tables = parse_tables(text);
    ASSERT_EQ(tables.size(), 3u);

    std::vector<Complex> signal(SIGNAL_LENGTH);
    for (int i = 0; i < SIGNAL_LENGTH; ++i) signal[i] = {sample_re[i], sample_im[i]};
    const auto spectrum = reference_dft(signal, FFT_FORWARD);

    for (int i = 0; i < SIGNAL_LENGTH; ++i) {
        for (const auto& table : tables) EXPECT_EQ(table[i].number, i);

        EXPECT_NEAR(tables[0][i].re, sample_re[i], TOLERANCE) << "signal " << i;
        EXPECT_EQ(tables[0][i].im, 0.0L) << "signal " << i;

        EXPECT_NEAR(tables[1][i].re, spectrum[i].real(), TOLERANCE) << "spectrum " << i;
        EXPECT_NEAR(tables[1][i].im, spectrum[i].imag(), TOLERANCE) << "spectrum " << i;

        const long double magnitude = std::abs(spectrum[i]);
        const long double phase = std::atan2(spectrum[i].imag(), spectrum[i].real());
        EXPECT_NEAR(tables[2][i].re, magnitude, TOLERANCE) << "magnitude " << i;
        EXPECT_NEAR(angle_difference(tables[2][i].im, phase), 0.0L, TOLERANCE) << "phase " << i;
    }
}

}  // namespace
