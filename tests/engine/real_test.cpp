// SPDX-License-Identifier: MIT
// The real-input transform and its inverse: every kernel, batch, distance
// and thread count against a transcription of their definition (for an even
// N the complex transform's plain loop at N/2 points and the split step as
// written down, for an odd N the complex transform of the reals), bit for
// bit; the accuracy against a long double DFT; and the refusals, which touch
// nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "bit_oracle.h"
#include "c_plan.h"
#include "fftdemo.h"
#include "kernel_plans.h"
#include "long_double_dft.h"
#include "real_oracle.h"
#include "same_bits.h"
#include "transform/execute.h"

namespace {

bool same_reals(const std::vector<double>& a, const std::vector<double>& b, std::size_t* where) {
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!same_bits(a[i], b[i])) {
            *where = i;
            return false;
        }
    }
    return true;
}

// Real plans are released as every plan is (kernel_plans.h).
using RealPlan = KernelPlan;

// The parameter is N. The fixture holds no state, so each size builds its own plans and expected
// values.
class EveryRealSize : public testing::TestWithParam<std::size_t> {};

// In place, FFTW's padded layout: each array of the complex side holds the
// N reals in its first N doubles, forward and back; the bits are those out
// of place. `x` and `expected_back` are `real_distance` apart, `expected`
// `complex_distance` apart.
void expect_same_bits_in_place(const transform_plan::Plan<double>& plan, const std::vector<double>& x, std::size_t real_distance,
                               const std::vector<Complex>& expected, const std::vector<double>& expected_back,
                               std::size_t complex_distance, std::size_t count, unsigned threads,
                               const std::string& what) {
    // A spectrum of N reals has N/2 + 1 values, the division rounding down: 9 for N = 16, 8 for N
    // = 15. That is 18 and 16 doubles, so the N reals fit in the complex side's storage as long as
    // complex_distance is at least `bins`.
    const std::size_t n = plan.size, bins = n / 2 + 1;
    // The doubles past the N reals start at -7.0, at N = 16 and a distance of 9 the doubles 16 and
    // 17 of each array. A forward transform that took them for input would give other bits.
    std::vector<Complex> arrays(count * complex_distance, Complex{-7.0, -7.0});
    auto* reals = reinterpret_cast<double*>(arrays.data());
    // The reals move from one spacing to another. At N = 16 and padding 3 the distances are 19
    // reals and 12 complex values, so array 1 is read from x[19] and written at reals[24].
    for (std::size_t k = 0; k < count; ++k) {
        std::copy(x.begin() + k * real_distance, x.begin() + k * real_distance + n, reals + 2 * k * complex_distance);
    }
    // Both pointers name the same storage, and the distances count different units: reals on one
    // side, complex values on the other. The real distance must be twice the complex one, or array
    // k's input and output would start at different addresses.
    transform_execute::run_real_forward(plan, reals, 2 * complex_distance, arrays.data(), complex_distance, count,
                                        threads);
    for (std::size_t k = 0; k < count; ++k) {
        const std::vector<Complex> got(arrays.begin() + k * complex_distance, arrays.begin() + k * complex_distance + bins);
        const std::vector<Complex> want(expected.begin() + k * complex_distance,
                                        expected.begin() + k * complex_distance + bins);
        expect_same_bits(got, want, "forward in place, " + what);
    }
    // The inverse starts from the expected spectra, not from what the forward transform left, so a
    // fault in one direction does not show up as a failure of the other. The copy needs `expected`
    // to be no longer than count * complex_distance.
    std::copy(expected.begin(), expected.end(), arrays.begin());
    transform_execute::run_real_inverse(plan, arrays.data(), complex_distance, reals, 2 * complex_distance, count,
                                        threads);
    // The reals now lie in the first N doubles of each complex slot, while expected_back keeps the
    // spacing of x, hence the two different offsets for the same k.
    for (std::size_t k = 0; k < count; ++k) {
        const std::vector<double> got(reals + 2 * k * complex_distance, reals + 2 * k * complex_distance + n);
        const std::vector<double> want(expected_back.begin() + k * real_distance,
                                       expected_back.begin() + k * real_distance + n);
        // The index counts from the start of array k, not of the batch. A failed ASSERT returns
        // from this helper alone; the calling test goes on with its next combination.
        std::size_t where = 0;
        ASSERT_TRUE(same_reals(got, want, &where)) << "inverse in place, " << what << ", value " << where;
    }
}

// Every kernel, batch, distance and thread count gives the definition's bits,
// forward and back, on random values, signed zeros, infinities and NaNs.
TEST_P(EveryRealSize, EveryKernelBatchAndThreadCountGivesTheDefinitionsBits) {
    const std::size_t n = GetParam();
    const std::size_t half = n / 2;
    // The seed depends on N, and each count shifts it below: N = 1009 gives 9, and a batch of 5
    // then uses 9 + 55 = 64.
    const auto seed = static_cast<unsigned>(n % 1000);
    // The limit is inclusive: N = 16384 still runs all three kinds of input, while 20014 and
    // longer run the random one alone.
    for (Input kind : {Input::Random, Input::ZerosAndInfinities, Input::NaNs}) {
        // The special values at the sizes that run in the caches.
        if (kind != Input::Random && n > (std::size_t{1} << 14)) continue;
        for (const Kernel* kernel : runnable_kernels()) {
            // One plan serves both directions and every count, distance and thread number below,
            // so a run that altered its plan could be caught by a later one. RealPlan owns the
            // pointer that create_real returns.
            const RealPlan plan(transform_plan::create_real<double>(*kernel, n));
            ASSERT_NE(plan, nullptr);
            // Nineteen arrays of the smallest sizes: two rounds of eight side
            // by side in the lanes, and three alone.
            for (std::size_t count : {std::size_t{1}, std::size_t{5}, std::size_t{19}}) {
                // The cap on the whole batch keeps the large sizes affordable. At N = 131072 five
                // arrays are 655360 values and run; at 262144 they would be 1310720, above 2^20 =
                // 1048576, so that size runs one array at a time.
                if (count * n > (std::size_t{1} << 20) || (count == 19 && n > 64)) continue;
                // Padding 0 puts the arrays back to back, and padding 3 leaves a gap after each
                // one on both sides: N = 16 gives distances 16 and 9, then 19 and 12.
                for (std::size_t padding : {std::size_t{0}, std::size_t{3}}) {
                    const std::size_t real_distance = n + padding;
                    const std::size_t complex_distance = half + 1 + padding;
                    const std::vector<double> x = reals_of(kind, count * real_distance, seed + 11 * static_cast<unsigned>(count));
                    // The gaps keep -7.0 here and in `spectra`, and the comparison covers both
                    // vectors whole. A write between two spectra, or past the last one, therefore
                    // fails just as a wrong value does.
                    std::vector<Complex> expected(count * complex_distance, Complex{-7.0, -7.0});
                    // The definition is applied to each array by itself, so a batch must give
                    // exactly the bits of that many single transforms. This is done once, before
                    // the loop over threads, and all three thread counts are held to the same
                    // values.
                    for (std::size_t k = 0; k < count; ++k) {
                        const std::vector<double> one(x.begin() + k * real_distance, x.begin() + k * real_distance + n);
                        const std::vector<Complex> spectrum = oracle_forward(one);
                        std::copy(spectrum.begin(), spectrum.end(), expected.begin() + k * complex_distance);
                    }
                    // Seven threads are more than a batch of one or five has arrays, so the runs
                    // include counts that do not divide the work evenly.
                    for (unsigned threads : {1u, 2u, 7u}) {
                        const std::string what = std::string(kernel->name) + " kernel, N " + std::to_string(n) +
                                                 ", count " + std::to_string(count) + ", padding " +
                                                 std::to_string(padding) + ", threads " + std::to_string(threads);
                        // A fresh buffer for each thread count, so correct bits from an earlier
                        // run cannot stand in for values that this one failed to write.
                        std::vector<Complex> spectra(count * complex_distance, Complex{-7.0, -7.0});
                        const std::vector<double> input = x;
                        transform_execute::run_real_forward(*plan, input.data(), real_distance, spectra.data(),
                                                            complex_distance, count, threads);
                        expect_same_bits(spectra, expected, "forward, " + what);
                        // memcmp compares the bytes of the whole input, gaps included. Comparing
                        // the doubles with == would fail on the NaN inputs even when nothing had
                        // been written.
                        ASSERT_EQ(std::memcmp(input.data(), x.data(), x.size() * sizeof(double)), 0) << "in was written";

                        std::vector<double> back(count * real_distance, -7.0);
                        std::vector<double> expected_back(count * real_distance, -7.0);
                        // The inverse's expected values come from the definition's spectrum, not
                        // from the one just computed. N is passed along because the number of
                        // spectrum values does not fix it: 9 values belong to N = 16 and to N =
                        // 17.
                        for (std::size_t k = 0; k < count; ++k) {
                            const std::vector<Complex> one(expected.begin() + k * complex_distance,
                                                           expected.begin() + k * complex_distance + half + 1);
                            const std::vector<double> reals = oracle_inverse(one, n);
                            std::copy(reals.begin(), reals.end(), expected_back.begin() + k * real_distance);
                        }
                        // The result is held to the oracle's inverse and not to x, since rounding
                        // on the way there and back may change the last bits.
                        transform_execute::run_real_inverse(*plan, expected.data(), complex_distance, back.data(),
                                                            real_distance, count, threads);
                        std::size_t where = 0;
                        ASSERT_TRUE(same_reals(back, expected_back, &where))
                            << "inverse, " << what << ", value " << where << ": " << back[where] << " where "
                            << expected_back[where];
                        // The in-place run comes last and reuses the expected values of both
                        // directions, so in place and out of place must agree bit for bit.
                        expect_same_bits_in_place(*plan, x, real_distance, expected, expected_back, complex_distance,
                                                  count, threads, what);
                    }
                }
            }
        }
    }
}

// The powers of two from 1 to 2^20, and lengths of every kind: even ones
// whose halves take each loop (mixed radix, Rader's, the chirp) and odd ones
// of each loop, small and large.
INSTANTIATE_TEST_SUITE_P(Sizes, EveryRealSize,
                         testing::Values(1, 2, 4, 8, 16, 32, 64, 128, 256, 512, 1024, 4096, 16384, 131072, 262144,
                                         1048576, 3, 5, 6, 12, 30, 34, 202, 1000, 2018, 20014, 44100, 15, 17, 101,
                                         1001, 1009, 10007, 59049, 65537, 390625),
                         [](const auto& info) { return "N_" + std::to_string(info.param); });

// Every length from 1 to 1024, in parts: random values, every kernel, a
// batch of three a few values apart on 1, 2 and 7 threads, forward and back,
// against the definition.
class RealLengthsToAThousand : public testing::TestWithParam<std::size_t> {};

// The number of parts is also the step between lengths, and both must stay the same value or
// lengths would be skipped or repeated. Part 0 takes 1, 9, ..., 1017 and part 7 takes 8, 16, ...,
// 1024: 128 lengths each.
constexpr std::size_t SWEEP_PARTS = 8, SWEEP_END = 1024;

TEST_P(RealLengthsToAThousand, GiveTheDefinitionsBits) {
    const std::size_t count = 3, padding = 1;
    for (std::size_t n = 1 + GetParam(); n <= SWEEP_END; n += SWEEP_PARTS) {
        // One spare value separates the arrays on each side: N = 5 has 3 spectrum values, so the
        // distances are 6 reals and 4 complex values.
        const std::size_t bins = n / 2 + 1, real_distance = n + padding, complex_distance = bins + padding;
        const std::vector<double> x = reals_of(Input::Random, count * real_distance, static_cast<unsigned>(n));
        std::vector<Complex> expected(count * complex_distance, Complex{-7.0, -7.0});
        std::vector<double> expected_back(count * real_distance, -7.0);
        // The expected values of both directions are computed once per length, ahead of the loops
        // over kernels and threads, so all of those runs are compared with the same bits.
        for (std::size_t k = 0; k < count; ++k) {
            const std::vector<Complex> one = oracle_forward(
                std::vector<double>(x.begin() + k * real_distance, x.begin() + k * real_distance + n));
            std::copy(one.begin(), one.end(), expected.begin() + k * complex_distance);
            const std::vector<double> back = oracle_inverse(one, n);
            std::copy(back.begin(), back.end(), expected_back.begin() + k * real_distance);
        }
        for (const Kernel* kernel : runnable_kernels()) {
            const RealPlan plan(transform_plan::create_real<double>(*kernel, n));
            ASSERT_NE(plan, nullptr) << n;
            for (unsigned threads : {1u, 2u, 7u}) {
                const std::string what =
                    std::string(kernel->name) + " kernel, N " + std::to_string(n) + ", threads " + std::to_string(threads);
                std::vector<Complex> spectra(count * complex_distance, Complex{-7.0, -7.0});
                // A false return ends this part before the bits are looked at, as the buffer would
                // then hold nothing worth comparing.
                ASSERT_TRUE(transform_execute::run_real_forward(*plan, x.data(), real_distance, spectra.data(),
                                                                complex_distance, count, threads));
                expect_same_bits(spectra, expected, "forward, " + what);
                std::vector<double> back(count * real_distance, -7.0);
                ASSERT_TRUE(transform_execute::run_real_inverse(*plan, expected.data(), complex_distance, back.data(),
                                                                real_distance, count, threads));
                std::size_t where = 0;
                ASSERT_TRUE(same_reals(back, expected_back, &where)) << "inverse, " << what << ", value " << where;
            }
        }
    }
}

// Range leaves out its end, so the parameters are 0 to 7, the offsets that the loop adds to 1.
INSTANTIATE_TEST_SUITE_P(Parts, RealLengthsToAThousand, testing::Range(std::size_t{0}, SWEEP_PARTS),
                         [](const auto& info) { return "part_" + std::to_string(info.param); });

// The C interface runs the same transform as the kernels' plans.
TEST(RealTransform, TheCInterfaceGivesTheDefinitionsBits) {
    for (std::size_t n : {1, 2, 4, 64, 2048, 3, 10, 1000, 1009, 4097}) {
        const auto seed = static_cast<unsigned>(n % 97);
        fftdemo_plan* created = nullptr;
        ASSERT_EQ(fftdemo_plan_create_real(&created, n), FFTDEMO_OK);
        // The handle is cast down to the plan type that RealPlan owns. Taking ownership right
        // after creation means that a failing ASSERT further down still releases the plan.
        const RealPlan plan(static_cast<transform_plan::Plan<double>*>(created));
        EXPECT_EQ(fftdemo_plan_size(plan.get()), n);
        const std::vector<double> x = reals_of(Input::Random, n, 3 * seed);
        std::vector<Complex> spectrum(n / 2 + 1);
        ASSERT_EQ(fftdemo_real_forward(plan.get(), x.data(), as_c(spectrum.data())), FFTDEMO_OK);
        expect_same_bits(spectrum, oracle_forward(x), "N " + std::to_string(n));
        // EXPECT_EQ treats -0.0 as equal to 0.0, so the sign is checked separately: the imaginary
        // part of X[0] must be +0.0.
        EXPECT_EQ(spectrum[0].im, 0.0);
        EXPECT_FALSE(std::signbit(spectrum[0].im));
        // Only an even N has a value at N/2, and it is real. The last value of an odd N, X[(N -
        // 1)/2], has an imaginary part in general.
        if (n % 2 == 0) {
            EXPECT_EQ(spectrum[n / 2].im, 0.0);
        }
        std::vector<double> back(n);
        ASSERT_EQ(fftdemo_real_inverse(plan.get(), as_c(spectrum.data()), back.data()), FFTDEMO_OK);
        std::size_t where = 0;
        EXPECT_TRUE(same_reals(back, oracle_inverse(spectrum, n), &where)) << "N " << n << ", value " << where;
    }
}

// An independent check of the definition itself: the error against a long
// double DFT within the complex transform's bound at the same N, and the
// way back within it too.
// In place through the C interface: one address, FFTW's padded layout.
TEST(RealTransform, TheCInterfaceTransformsInPlace) {
    for (std::size_t n : {64, 100, 63}) {
        const std::size_t bins = n / 2 + 1;
        const std::vector<double> x = reals_of(Input::Random, n, 5);
        const std::vector<Complex> expected = oracle_forward(x);
        // The array is sized by the complex side: N = 64 needs 33 values, or 66 doubles, leaving
        // two spare after the reals; N = 63 needs 32 values, leaving one.
        std::vector<Complex> array(bins);
        std::memcpy(array.data(), x.data(), n * sizeof(double));
        fftdemo_plan* plan = nullptr;
        ASSERT_EQ(fftdemo_plan_create_real(&plan, n), FFTDEMO_OK);
        auto* complex_side = reinterpret_cast<fftdemo_complex*>(array.data());
        ASSERT_EQ(fftdemo_real_forward(plan, reinterpret_cast<const double*>(array.data()), complex_side), FFTDEMO_OK);
        expect_same_bits(array, expected, "forward in place");
        // The inverse reads the spectrum that the forward call left in the array and overwrites it
        // with the N reals, so the final comparison relies on both calls.
        ASSERT_EQ(fftdemo_real_inverse(plan, complex_side, reinterpret_cast<double*>(array.data())), FFTDEMO_OK);
        const std::vector<double> back(reinterpret_cast<double*>(array.data()), reinterpret_cast<double*>(array.data()) + n);
        std::size_t where = 0;
        EXPECT_TRUE(same_reals(back, oracle_inverse(expected, n), &where)) << "N " << n << ", value " << where;
        fftdemo_plan_destroy(plan);
    }
}

TEST(RealTransform, StaysCloseToTheLongDoubleTransform) {
    for (std::size_t n : {2, 4, 8, 32, 256, 1024, 3, 7, 12, 100, 101, 1000, 1001, 1009, 45, 2187, 3125, 3 * 37 * 41}) {
        // The bound of the complex transform at the size near it, and
        // twice that for the lengths of the chirp, which runs a power of two
        // of up to four times the length.
        const double log2_size = std::ceil(std::log2(static_cast<double>(n))) * (length_oracle::factors(n).empty() ? 2 : 1);
        fftdemo_plan* created = nullptr;
        ASSERT_EQ(fftdemo_plan_create_real(&created, n), FFTDEMO_OK);
        const RealPlan plan(static_cast<transform_plan::Plan<double>*>(created));
        const std::vector<double> x = reals_of(Input::Random, n, static_cast<unsigned>(5 * n));
        std::vector<Complex> spectrum(n / 2 + 1);
        ASSERT_EQ(fftdemo_real_forward(plan.get(), x.data(), as_c(spectrum.data())), FFTDEMO_OK);
        // The reference is a complex DFT, so the reals go in with zero imaginary parts. It returns
        // all N values, of which the first N/2 + 1 are compared.
        std::vector<Complex> as_complex(n);
        for (std::size_t k = 0; k < n; ++k) as_complex[k] = {x[k], 0.0};
        const std::vector<LongComplex> exact = reference_dft(as_complex, FFT_FORWARD);
        // std::norm is the squared magnitude, so these are sums of squares, and the root of their
        // ratio is the error relative to the size of the whole spectrum, not of each value.
        long double error = 0, norm = 0;
        for (std::size_t m = 0; m <= n / 2; ++m) {
            const LongComplex d = LongComplex(spectrum[m].re, spectrum[m].im) - exact[m];
            error += std::norm(d);
            norm += std::norm(exact[m]);
        }
        // For a log2_size of 10 the bound is 2 * 2.2e-16 * 10, about 4.4e-15; for N = 2, where the
        // logarithm is 1, it is a tenth of that unless the factor for the chirp doubles it.
        const double bound = 2.0 * std::numeric_limits<double>::epsilon() * log2_size;
        EXPECT_LT(static_cast<double>(std::sqrt(error / norm)), bound) << "N " << n;
        std::vector<double> back(n);
        ASSERT_EQ(fftdemo_real_inverse(plan.get(), as_c(spectrum.data()), back.data()), FFTDEMO_OK);
        // The way back is compared with x itself and nothing here divides by N, so the inverse has
        // to bring that scale. It starts from the rounded spectrum and carries the errors of both
        // directions, hence twice the bound.
        long double back_error = 0, back_norm = 0;
        for (std::size_t k = 0; k < n; ++k) {
            back_error += (static_cast<long double>(back[k]) - x[k]) * (back[k] - x[k]);
            back_norm += static_cast<long double>(x[k]) * x[k];
        }
        EXPECT_LT(static_cast<double>(std::sqrt(back_error / back_norm)), 2 * bound) << "N " << n;
    }
}

// The imaginary parts of X[0] and X[N/2] are taken as zero, as numpy's
// irfft takes them.
// The sizes that the documentation writes out, each value as it says.
TEST(RealTransform, OneTwoAndFourPointsAreAsWrittenOut) {
    struct Case {
        std::vector<double> x;
        std::vector<Complex> expected;
    };
    // The table's cosine of 2 pi / 4, of the double nearest pi / 2: not 0.
    const double c = split_twiddles(4)[1].re;
    ASSERT_NE(c, 0.0);
    // These are x[0] - x[2] = -2 and x[1] - x[3] = -3. X[0] is the sum 11, X[2] is 1 - 2 + 3 - 5 =
    // -3, and the imaginary part of X[1] is -b = 3. The real part of X[1] keeps its additions in
    // the order written, because another order could round to other bits.
    const double a = 1.0 - 3.0, b = 2.0 - 5.0;
    for (const Case& test : {Case{{7.0}, {{7.0, 0.0}}}, Case{{7.0, 2.5}, {{9.5, 0.0}, {4.5, 0.0}}},
                             Case{{1.0, 2.0, 3.0, 5.0}, {{11.0, 0.0}, {0.5 * ((a + a) + c * (b + b)), -b}, {-3.0, 0.0}}}}) {
        fftdemo_plan* plan = nullptr;
        ASSERT_EQ(fftdemo_plan_create_real(&plan, test.x.size()), FFTDEMO_OK);
        std::vector<Complex> spectrum(test.x.size() / 2 + 1);
        ASSERT_EQ(fftdemo_real_forward(plan, test.x.data(), reinterpret_cast<fftdemo_complex*>(spectrum.data())),
                  FFTDEMO_OK);
        fftdemo_plan_destroy(plan);
        for (std::size_t k = 0; k < spectrum.size(); ++k) {
            EXPECT_TRUE(same_bits(spectrum[k].re, test.expected[k].re) && same_bits(spectrum[k].im, test.expected[k].im))
                << "N " << test.x.size() << ", X[" << k << "] = (" << spectrum[k].re << ", " << spectrum[k].im << ")";
        }
    }
}

// The same spectrum is inverted twice, first with random imaginary parts at the ends and then with
// zeros there; equal bits show that those parts are ignored.
TEST(RealTransform, TheInverseTakesTheImaginaryPartsOfTheEndsAsZero) {
    // X[0] and X[N/2] for an even N; X[0] alone for an odd one, whose last
    // value has its imaginary part.
    for (std::size_t n : {16, 12, 15}) {
        fftdemo_plan* created = nullptr;
        ASSERT_EQ(fftdemo_plan_create_real(&created, n), FFTDEMO_OK);
        const RealPlan plan(static_cast<transform_plan::Plan<double>*>(created));
        std::vector<Complex> spectrum = make_input(Input::Random, n / 2 + 1, 4);
        std::vector<double> with(n), without(n);
        ASSERT_EQ(fftdemo_real_inverse(plan.get(), as_c(spectrum.data()), with.data()), FFTDEMO_OK);
        spectrum[0].im = 0;
        if (n % 2 == 0) spectrum[n / 2].im = 0;
        ASSERT_EQ(fftdemo_real_inverse(plan.get(), as_c(spectrum.data()), without.data()), FFTDEMO_OK);
        std::size_t where = 0;
        EXPECT_TRUE(same_reals(with, without, &where)) << "N " << n << ", value " << where;
        // A check in the other direction: for N = 15 the last value is X[7], and moving its
        // imaginary part by 1 must change the output. It also shows that the comparison above is
        // able to fail.
        if (n % 2 == 1) {
            spectrum[n / 2].im += 1.0;
            ASSERT_EQ(fftdemo_real_inverse(plan.get(), as_c(spectrum.data()), without.data()), FFTDEMO_OK);
            EXPECT_FALSE(same_reals(with, without, &where)) << "N " << n << ": the last value's imaginary part counts";
        }
    }
}

// Each refused call returns its status and touches nothing.
TEST(RealTransform, BadArgumentsAreRefusedAndTouchNothing) {
    const std::size_t n = 16, half = n / 2;
    fftdemo_plan* created = nullptr;
    ASSERT_EQ(fftdemo_plan_create_real(&created, n), FFTDEMO_OK);
    const RealPlan real(static_cast<transform_plan::Plan<double>*>(created));
    const Plan complex = make_plan(n);
    // Each side has room for four arrays, more than the batches of two below use at distances near
    // N, so a stray write there lands where `untouched` looks.
    std::vector<double> x(4 * n, 1.5);
    std::vector<Complex> spectra(4 * (half + 1), Complex{2.5, -2.5});
    const std::vector<double> x_before = x;
    const std::vector<Complex> spectra_before = spectra;
    fftdemo_complex* out = as_c(spectra.data());
    const fftdemo_complex* in = out;
    // Compares both buffers whole with their copies, so it does not matter which side a call would
    // have written.
    auto untouched = [&](const char* what) {
        expect_same_bits(spectra, spectra_before, what);
        std::size_t where = 0;
        EXPECT_TRUE(same_reals(x, x_before, &where)) << what;
    };
    // The calls run while this table is built, in the order of its rows. In place, the real
    // distance would have to be 2 * 9 = 18, where the rows pass 16 and 20. The overlapping rows
    // read x[0] to x[15] while writing from x[8], and read x[0] to x[17] while writing from x[4].
    const struct {
        const char* name;
        int status;
    } cases[] = {
        {"a null plan", fftdemo_real_forward(nullptr, x.data(), out)},
        {"a complex plan forward", fftdemo_real_forward(complex.get(), x.data(), out)},
        {"a complex plan back", fftdemo_real_inverse(complex.get(), in, x.data())},
        {"a null input", fftdemo_real_forward(real.get(), nullptr, out)},
        {"a null output", fftdemo_real_inverse(real.get(), in, nullptr)},
        {"a real plan to the complex transform", fftdemo_transform(real.get(), out, FFTDEMO_FORWARD)},
        {"a real plan to the complex batch", fftdemo_transform_many(real.get(), out, 1, n, FFTDEMO_FORWARD, 1)},
        {"a real distance below N", fftdemo_real_forward_many(real.get(), x.data(), n - 1, out, half + 1, 2, 1)},
        {"a complex distance below N/2 + 1", fftdemo_real_forward_many(real.get(), x.data(), n, out, half, 2, 1)},
        {"back, a complex distance below N/2 + 1", fftdemo_real_inverse_many(real.get(), in, half, x.data(), n, 2, 1)},
        {"back, a real distance below N", fftdemo_real_inverse_many(real.get(), in, half + 1, x.data(), n - 1, 2, 1)},
        {"a batch past the address space", fftdemo_real_forward_many(real.get(), x.data(), SIZE_MAX / 2 + 1, out, half + 1, 2, 1)},
        {"input and output overlapping",
         fftdemo_real_forward_many(real.get(), x.data(), n, reinterpret_cast<fftdemo_complex*>(x.data() + 8), half + 1, 1, 1)},
        {"in place, the real distance not twice the complex one",
         fftdemo_real_forward_many(real.get(), reinterpret_cast<double*>(out), n, out, half + 1, 2, 1)},
        {"back in place, the real distance not twice the complex one",
         fftdemo_real_inverse_many(real.get(), out, half + 1, reinterpret_cast<double*>(out), n + 4, 2, 1)},
        {"back, input and output overlapping",
         fftdemo_real_inverse_many(real.get(), reinterpret_cast<const fftdemo_complex*>(x.data()), half + 1, x.data() + 4, n, 1, 1)},
    };
    // This loop makes no calls: it reads the stored statuses, and the buffers as they stand after
    // the last row.
    for (const auto& c : cases) {
        EXPECT_EQ(c.status, FFTDEMO_ERROR_ARGUMENT) << c.name;
        untouched(c.name);
    }
    // A batch of no arrays is accepted, not refused, and still writes nothing, even when four
    // threads are asked for.
    EXPECT_EQ(fftdemo_real_forward_many(real.get(), x.data(), n, out, half + 1, 0, 4), FFTDEMO_OK);
    untouched("no arrays");
    // The pointer starts as its own address, simply a value that is not null, so finding null
    // afterwards proves that the failing call stored it. It is set again before the second call
    // because the first one cleared it.
    fftdemo_plan* none = reinterpret_cast<fftdemo_plan*>(&none);
    EXPECT_EQ(fftdemo_plan_create_real(&none, 0), FFTDEMO_ERROR_SIZE);
    EXPECT_EQ(none, nullptr);
    none = reinterpret_cast<fftdemo_plan*>(&none);
    EXPECT_EQ(fftdemo_plan_create_real(&none, (std::size_t{1} << 30) + 1), FFTDEMO_ERROR_SIZE);
    EXPECT_EQ(none, nullptr);
    // The size is a valid one here, so the missing place for the result is the only reason to
    // refuse, and the status is the argument error, not the size error.
    EXPECT_EQ(fftdemo_plan_create_real(nullptr, 16), FFTDEMO_ERROR_ARGUMENT);
}

}  // namespace
