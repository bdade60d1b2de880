// SPDX-License-Identifier: MIT
// The transform against a long-double DFT, on the test signal, at the edges of
// the plan, and in each direction.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

#include "demo/driver.h"
#include "demo/test_signal.h"
#include "fresh_plan.h"
#include "long_double_dft.h"
#include "test_inputs.h"
#include "transform/fft.h"

namespace {

// Checks the accuracy, scaling and symmetry of fft, which takes no plan argument and works on the
// process-wide fft_plan. Transform::plan replaces that plan with one of the wanted size and has to
// run before fft, except where the empty plan itself is tested. TestSignalSpectrum goes further
// and transforms the test signal before each test, leaving the result in spectrum and the samples
// in sample_re for comparison. Errors on random data are bounded in multiples of this epsilon,
// those on the signal by fixed tolerances.
constexpr double EPSILON = std::numeric_limits<double>::epsilon();

class Transform : public FreshPlan {
protected:
    void plan(int log2_size) {
        // fft_init puts a new table into fft_plan, so the old one would leak in the loops over
        // sizes. On a plan without a table this frees null, which does nothing.
        std::free(fft_plan.twiddles);
        ASSERT_NE(fft_init(static_cast<std::uint16_t>(1u << log2_size),
                           static_cast<std::int16_t>(log2_size)),
                  nullptr);
    }
};

TEST_F(Transform, AgreesWithTheDftAtEverySizeUpTo4096) {
    // A direct DFT takes N^2 terms, already 2^24 per direction at 4096 points; the larger sizes
    // are checked by other means below.
    for (int log2_size = 0; log2_size <= 12; ++log2_size) {
        plan(log2_size);
        const std::size_t n = std::size_t{1} << log2_size;
        // One point has log2_size 0, and max keeps its bound at one epsilon instead of 0.
        const double bound = EPSILON * std::max(log2_size, 1);
        for (int direction : {FFT_FORWARD, FFT_INVERSE}) {
            std::vector<Complex> data = make_input(Input::Random, n, 100 + log2_size);
            const auto expected = reference_dft(data, direction);
            EXPECT_EQ(fft(data.data(), direction), 0);
            EXPECT_LE(relative_rms_error(data, expected), bound)
                << "N = " << n << ", direction " << direction;
        }
    }
}

TEST_F(Transform, LargeSizesRoundTripAndFindAPureTone) {
    const long double pi = 3.141592653589793238462643383279502884L;
    for (int log2_size = 13; log2_size <= 15; ++log2_size) {
        plan(log2_size);
        const std::size_t n = std::size_t{1} << log2_size;
        const double bound = 2 * EPSILON * log2_size;

        const std::vector<Complex> input = make_input(Input::Random, n, log2_size);
        std::vector<Complex> data = input;
        fft(data.data(), FFT_FORWARD);
        fft(data.data(), FFT_INVERSE);
        std::vector<LongComplex> expected(n);
        for (std::size_t i = 0; i < n; ++i) expected[i] = {input[i].re, input[i].im};
        // Two transforms have run, so twice the bound of one is allowed: 60 epsilon at 2^15
        // points. The inverse divides by N, so the input is expected back unscaled.
        EXPECT_LE(relative_rms_error(data, expected), 2 * bound) << "N = " << n;

        // e^(2*pi*i*k*bin/N) transforms to N in its own bin and 0 elsewhere.
        const std::size_t bin = n / 3;
        std::vector<Complex> tone(n);
        for (std::size_t k = 0; k < n; ++k) {
            // Whole turns are removed in exact integers before pi comes in, which keeps the angle
            // below 2*pi and its rounding small. With N = 8192 and bin = 2730, k = 4 gives 10920 %
            // 8192 = 2728.
            const long double angle = 2 * pi * static_cast<long double>((k * bin) % n) / n;
            tone[k] = {static_cast<double>(std::cos(angle)), static_cast<double>(std::sin(angle))};
        }
        fft(tone.data(), FFT_FORWARD);
        std::vector<LongComplex> spike(n);
        // The forward transform is unscaled, hence N. With the wrong sign in the exponent the
        // spike would land in bin n - bin instead.
        spike[bin] = static_cast<long double>(n);
        EXPECT_LE(relative_rms_error(tone, spike), bound) << "N = " << n;
    }
}

class TestSignalSpectrum : public Transform {
protected:
    void SetUp() override {
        // This override hides the base's SetUp, so it is called by hand, and before plan touches
        // fft_plan.
        Transform::SetUp();
        plan(SIGNAL_LOG2);
        load_samples(sample_re, sample_im, spectrum, SIGNAL_LENGTH);
        fft(spectrum, FFT_FORWARD);
    }
    Complex spectrum[SIGNAL_LENGTH] = {};
};

TEST_F(TestSignalSpectrum, EndsOfTheSpectrumAreExactlyReal) {
    double sum = 0;
    double alternating = 0;
    for (int k = 0; k < SIGNAL_LENGTH; ++k) {
        sum += sample_re[k];
        // Bin 16 is half of the 32 points, where the twiddle is (-1)^k; in bin 0 it is 1
        // throughout.
        alternating += k % 2 == 0 ? sample_re[k] : -sample_re[k];
    }
    EXPECT_NEAR(spectrum[0].re, sum, 1e-12);
    EXPECT_EQ(spectrum[0].im, 0.0);
    EXPECT_NEAR(spectrum[16].re, alternating, 1e-12);
    EXPECT_EQ(spectrum[16].im, 0.0);
}

TEST_F(TestSignalSpectrum, QuarterBinSumsTheQuarters) {
    double by_residue[4] = {};
    for (int k = 0; k < SIGNAL_LENGTH; ++k) by_residue[k % 4] += sample_re[k];
    // In bin 8 of 32 the twiddle is (-i)^k, that is 1, -i, -1, i in turn. Residues 0 and 2
    // therefore feed the real part, 1 and 3 the imaginary part with opposite signs.
    EXPECT_NEAR(spectrum[8].re, by_residue[0] - by_residue[2], 1e-12);
    EXPECT_NEAR(spectrum[8].im, by_residue[3] - by_residue[1], 1e-12);
}

TEST_F(TestSignalSpectrum, IsConjugateSymmetric) {
    // Starts at 1 because the partner of bin 0 would be one past the array. Bin 16 is its own
    // partner, so its imaginary part must be near 0.
    for (int m = 1; m < SIGNAL_LENGTH; ++m) {
        EXPECT_NEAR(spectrum[m].re, spectrum[SIGNAL_LENGTH - m].re, 1e-12) << m;
        EXPECT_NEAR(spectrum[m].im, -spectrum[SIGNAL_LENGTH - m].im, 1e-12) << m;
    }
}

TEST_F(TestSignalSpectrum, InverseGivesTheSignalBack) {
    fft(spectrum, FFT_INVERSE);
    for (int k = 0; k < SIGNAL_LENGTH; ++k) {
        EXPECT_NEAR(spectrum[k].re, sample_re[k], 1e-13) << k;
        EXPECT_NEAR(spectrum[k].im, 0.0, 1e-13) << k;
    }
}

// An impulse transforms to 1 in every bin whatever the direction: only the
// inverse, -1, divides that by N, not any other negative direction.
TEST_F(Transform, OnlyTheInverseDirectionIsScaled) {
    plan(3);
    for (int direction : {FFT_INVERSE, -2, 3}) {
        Complex data[8] = {{1.0, 0.0}};
        fft(data, direction);
        // 1/8 is exact in binary and so are the zeros and ones, so equality can be asked for
        // without a tolerance.
        const double expected = direction == FFT_INVERSE ? 1.0 / 8 : 1.0;
        for (const Complex& bin : data) {
            EXPECT_EQ(bin.re, expected) << "direction " << direction;
            EXPECT_EQ(bin.im, 0.0) << "direction " << direction;
        }
    }
}

TEST_F(Transform, EmptyPlanAndOnePointPlanLeaveTheDataUnchanged) {
    // Two elements for a one-point plan: a write past the first point would show in the second.
    const Complex original[2] = {{1.5, -2.5}, {3.0, 4.0}};
    Complex data[2] = {original[0], original[1]};
    // No plan has been made yet, and fft must still return 0.
    EXPECT_EQ(fft(data, FFT_FORWARD), 0);
    EXPECT_EQ(fft(data, FFT_INVERSE), 0);

    plan(0);
    EXPECT_EQ(fft(data, FFT_FORWARD), 0);
    EXPECT_EQ(fft(data, FFT_INVERSE), 0);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(data[i].re, original[i].re);
        EXPECT_EQ(data[i].im, original[i].im);
    }
}

}  // namespace
