// SPDX-License-Identifier: MIT
// Single precision: every length from 1 to 4096 and a table of larger ones,
// complex, real and grid transforms, on every kernel, on 1, 2 and 7 threads
// and in batches of 1 and 5, against the oracles' loops written out in
// floats (length_oracle.h, real_oracle.h, grid_oracle.h), bit for bit; the
// accuracy against a long double DFT and against the double transform.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "bit_oracle.h"
#include "grid_oracle.h"
#include "kernel_plans.h"
#include "length_oracle.h"
#include "long_double_dft.h"
#include "real_oracle.h"
#include "same_bits.h"
#include "test_inputs.h"
#include "transform/execute.h"
#include "transform/kind.h"

namespace {

using Single = ComplexOf<float>;

// The kinds of input as floats; Subnormals scales random values into the
// floats' subnormal range, with a few signed zeros among them.
enum class SingleInput { Random, ZerosAndInfinities, NaNs, Subnormals };

std::vector<Single> single_input(SingleInput kind, std::size_t n, unsigned seed) {
    const Input wide = kind == SingleInput::ZerosAndInfinities ? Input::ZerosAndInfinities
                       : kind == SingleInput::NaNs             ? Input::NaNs
                                                               : Input::Random;
    const std::vector<Complex> values = make_input(wide, n, seed);
    std::vector<Single> data(n);
    for (std::size_t k = 0; k < n; ++k) {
        data[k] = {static_cast<float>(values[k].re), static_cast<float>(values[k].im)};
        if (kind == SingleInput::Subnormals) {
            data[k] = {std::ldexp(data[k].re, -130), k % 7 == 0 ? -0.0f : std::ldexp(data[k].im, -128)};
        }
    }
    return data;
}

std::vector<float> single_reals(std::size_t n, unsigned seed) {
    const std::vector<double> x = reals_of(Input::Random, n, seed);
    return std::vector<float>(x.begin(), x.end());
}

bool same_floats(const std::vector<float>& a, const std::vector<float>& b, std::size_t* where) {
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!same_bits(a[i], b[i])) {
            *where = i;
            return false;
        }
    }
    return true;
}

// A batch of `count` arrays of n values, `gap` apart beyond their size, the
// oracle's transform of each in its place and -7 in the gaps.
template <class In, class Out, class Transform>
std::vector<Out> expected_batch(const std::vector<In>& batch, std::size_t n, std::size_t out_size, std::size_t count,
                                std::size_t in_distance, std::size_t out_distance, Out filler,
                                const Transform& transform) {
    std::vector<Out> expected(count * out_distance, filler);
    for (std::size_t k = 0; k < count; ++k) {
        const auto one = transform(std::vector<In>(batch.begin() + static_cast<std::ptrdiff_t>(k * in_distance),
                                                  batch.begin() + static_cast<std::ptrdiff_t>(k * in_distance + n)));
        std::copy(one.begin(), one.begin() + static_cast<std::ptrdiff_t>(out_size),
                  expected.begin() + static_cast<std::ptrdiff_t>(k * out_distance));
    }
    return expected;
}

// The first `values` of a batch: the array alone.
template <class T>
std::vector<T> first_of(const std::vector<T>& batch, std::size_t values) {
    return std::vector<T>(batch.begin(), batch.begin() + static_cast<std::ptrdiff_t>(values));
}

// The complex transforms of n points, forward and inverse, and the real ones
// of n reals, in a batch of 5 arrays a value or two apart and of its first
// array alone, on every kernel, against the oracles: the array alone on one
// thread, and the batch on 1, 2 and 7 threads, or on 7 alone where
// `every_thread_count` is false (at the sizes whose batches the threads do
// not share, which the sizes that they share cover).
void expect_the_oracles_bits(std::size_t n, SingleInput kind, bool every_thread_count = true,
                             const std::size_t COUNT = 5) {
    const auto seed = static_cast<unsigned>(n * 4 + static_cast<unsigned>(kind));
    const Single filler{-7.0f, -7.0f};
    const std::size_t distance = n + 1;
    const std::vector<Single> input = single_input(kind, COUNT * distance, seed);
    std::vector<Single> expected[2];
    for (unsigned d = 0; d < 2; ++d) {
        expected[d] = expected_batch(input, n, n, COUNT, distance, distance, filler, [&](std::vector<Single> x) {
            length_oracle::transform_any(x, d == 0 ? FFT_FORWARD : FFT_INVERSE);
            return x;
        });
        // The gaps keep the input's values.
        for (std::size_t k = 0; k < COUNT; ++k) expected[d][k * distance + n] = input[k * distance + n];
    }
    const std::size_t bins = n / 2 + 1, real_distance = n + 1, complex_distance = bins + 2;
    const std::vector<float> reals = single_reals(COUNT * real_distance, seed);
    const std::vector<Single> spectra = expected_batch(reals, n, bins, COUNT, real_distance, complex_distance, filler,
                                                       [](const std::vector<float>& x) { return oracle_forward(x); });
    std::vector<float> back(COUNT * real_distance, -7.0f);
    for (std::size_t k = 0; k < COUNT; ++k) {
        const std::vector<float> one = oracle_inverse(
            std::vector<Single>(spectra.begin() + static_cast<std::ptrdiff_t>(k * complex_distance),
                                spectra.begin() + static_cast<std::ptrdiff_t>(k * complex_distance + bins)),
            n);
        std::copy(one.begin(), one.end(), back.begin() + static_cast<std::ptrdiff_t>(k * real_distance));
    }
    for (const Kernel* kernel : runnable_kernels()) {
        const KernelPlanOf<float> plan(transform_plan::create<float>(*kernel, n));
        const KernelPlanOf<float> real(transform_plan::create_real<float>(*kernel, n));
        ASSERT_TRUE(plan != nullptr && real != nullptr) << n;
        for (std::size_t count : {std::size_t{1}, COUNT}) {
            // One array alone is the batch's first.
            const bool alone = count == 1;
            const std::vector<unsigned> counts = alone ? std::vector<unsigned>{1}
                                                 : every_thread_count ? std::vector<unsigned>{1, 2, 7}
                                                                      : std::vector<unsigned>{7};
            for (unsigned threads : counts) {
                const std::string what = std::string(kernel->name) + " kernel, N " + std::to_string(n) + ", count " +
                                         std::to_string(count) + ", threads " + std::to_string(threads);
                for (unsigned d = 0; d < 2; ++d) {
                    std::vector<Single> data = alone ? first_of(input, n) : input;
                    ASSERT_TRUE(plan->kind->transform(*plan, data.data(), count, alone ? n : distance,
                                                      d == 0 ? FFT_FORWARD : FFT_INVERSE, threads));
                    expect_same_bits(data, alone ? first_of(expected[d], n) : expected[d],
                                     std::string(d == 0 ? "forward, " : "inverse, ") + what);
                }
                std::vector<Single> out(alone ? bins : COUNT * complex_distance, filler);
                ASSERT_TRUE(transform_execute::run_real_forward(*real, reals.data(), alone ? n : real_distance,
                                                                out.data(), alone ? bins : complex_distance, count,
                                                                threads));
                expect_same_bits(out, alone ? first_of(spectra, bins) : spectra, "real forward, " + what);
                std::vector<float> x(alone ? n : COUNT * real_distance, -7.0f);
                ASSERT_TRUE(transform_execute::run_real_inverse(*real, spectra.data(), alone ? bins : complex_distance,
                                                                x.data(), alone ? n : real_distance, count, threads));
                std::size_t where = 0;
                ASSERT_TRUE(same_floats(x, alone ? first_of(back, n) : back, &where))
                    << "real inverse, " << what << ", value " << where;
            }
        }
    }
}

// Every length from 1 to 4096, in parts.
class SingleLengths : public testing::TestWithParam<std::size_t> {};

constexpr std::size_t SINGLE_PARTS = 16, SINGLE_END = 4096;

TEST_P(SingleLengths, GiveTheOraclesBitsOnEveryKernelBatchAndThreadCount) {
    for (std::size_t n = 1 + GetParam(); n <= SINGLE_END; n += SINGLE_PARTS) {
        expect_the_oracles_bits(n, SingleInput::Random, false);
        if (HasFatalFailure()) return;
    }
}

INSTANTIATE_TEST_SUITE_P(Parts, SingleLengths, testing::Range(std::size_t{0}, SINGLE_PARTS),
                         [](const auto& info) { return "part_" + std::to_string(info.param); });

// Larger lengths of every kind: powers of two that run in passes and whose
// passes the threads share (from 2^18), mixed-radix lengths, Rader's primes,
// the chirp's. (Larger still are the double transforms' large_size_check,
// whose loops these are.)
class SingleTableSizes : public testing::TestWithParam<std::size_t> {};

TEST_P(SingleTableSizes, GiveTheOraclesBitsOnEveryKernelBatchAndThreadCount) {
    expect_the_oracles_bits(GetParam(), SingleInput::Random);
}

INSTANTIATE_TEST_SUITE_P(Sizes, SingleTableSizes,
                         testing::Values(8192, 65536, 262144, 44100, 59049, 10007, 65537, 100003),
                         [](const auto& info) { return "N_" + std::to_string(info.param); });

// Signed zeros, infinities, NaNs and subnormals go through every kernel as
// through the oracle.
TEST(SingleSpecialValues, GiveTheOraclesBits) {
    for (SingleInput kind : {SingleInput::ZerosAndInfinities, SingleInput::NaNs, SingleInput::Subnormals}) {
        for (std::size_t n : {8, 64, 1024, 4096, 100, 97}) {
            expect_the_oracles_bits(n, kind);
            if (HasFatalFailure()) return;
        }
    }
}

// Batches of the smallest sizes, which run sixteen arrays side by side in
// the lanes of AVX-512 and of the eight-lane kernel: two rounds of sixteen
// and three alone, of each kind of value.
TEST(SingleSmallBatches, GiveTheOraclesBits) {
    for (SingleInput kind : {SingleInput::Random, SingleInput::ZerosAndInfinities, SingleInput::NaNs}) {
        for (std::size_t n : {2, 4, 8, 16, 32}) {
            expect_the_oracles_bits(n, kind, true, 35);
            if (HasFatalFailure()) return;
        }
    }
}

// Grids of 2 and 3 dims, complex and real, against the composition of the
// 1-D oracles.
class SingleGrids : public testing::TestWithParam<Dims> {};

TEST_P(SingleGrids, GiveTheOraclesBitsOnEveryKernelBatchAndThreadCount) {
    const Dims& dims = GetParam();
    const std::size_t points = product(dims), values = product(complex_dims(dims));
    for (std::size_t count : {std::size_t{1}, std::size_t{5}}) {
        const std::vector<Single> input = single_input(SingleInput::Random, count * points, static_cast<unsigned>(points));
        const std::vector<float> reals = single_reals(count * points, static_cast<unsigned>(points + 1));
        std::vector<Single> forward, inverse, spectra;
        std::vector<float> back;
        for (std::size_t k = 0; k < count; ++k) {
            const std::vector<Single> one(input.begin() + static_cast<std::ptrdiff_t>(k * points),
                                          input.begin() + static_cast<std::ptrdiff_t>((k + 1) * points));
            const std::vector<Single> f = oracle_grid(one, dims, FFT_FORWARD), i = oracle_grid(one, dims, FFT_INVERSE);
            forward.insert(forward.end(), f.begin(), f.end());
            inverse.insert(inverse.end(), i.begin(), i.end());
            const std::vector<Single> s = oracle_real_grid_forward(
                std::vector<float>(reals.begin() + static_cast<std::ptrdiff_t>(k * points),
                                   reals.begin() + static_cast<std::ptrdiff_t>((k + 1) * points)),
                dims);
            const std::vector<float> b = oracle_real_grid_inverse(s, dims);
            spectra.insert(spectra.end(), s.begin(), s.end());
            back.insert(back.end(), b.begin(), b.end());
        }
        for (const Kernel* kernel : runnable_kernels()) {
            const auto rank = static_cast<unsigned>(dims.size());
            const KernelPlanOf<float> grid(transform_plan::create_grid<float>(*kernel, rank, dims.data(), false));
            const KernelPlanOf<float> real(transform_plan::create_grid<float>(*kernel, rank, dims.data(), true));
            ASSERT_TRUE(grid != nullptr && real != nullptr);
            for (unsigned threads : {1u, 2u, 7u}) {
                const std::string what = std::string(kernel->name) + " kernel, count " + std::to_string(count) +
                                         ", threads " + std::to_string(threads);
                std::vector<Single> data = input;
                ASSERT_TRUE(transform_execute::run_grid(*grid, data.data(), count, points, FFT_FORWARD, threads));
                expect_same_bits(data, forward, "forward, " + what);
                data = input;
                ASSERT_TRUE(transform_execute::run_grid(*grid, data.data(), count, points, FFT_INVERSE, threads));
                expect_same_bits(data, inverse, "inverse, " + what);
                std::vector<Single> out(count * values);
                ASSERT_TRUE(transform_execute::run_real_grid_forward(*real, reals.data(), points, out.data(), values,
                                                                     count, threads));
                expect_same_bits(out, spectra, "real forward, " + what);
                std::vector<float> x(count * points);
                ASSERT_TRUE(transform_execute::run_real_grid_inverse(*real, spectra.data(), values, x.data(), points,
                                                                     count, threads));
                std::size_t where = 0;
                ASSERT_TRUE(same_floats(x, back, &where)) << "real inverse, " << what << ", value " << where;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, SingleGrids,
                         testing::Values(Dims{1, 16}, Dims{16, 1}, Dims{8, 8}, Dims{3, 5}, Dims{64, 64}, Dims{12, 100},
                                         Dims{97, 18}, Dims{256, 256}, Dims{2, 3, 4}, Dims{5, 7, 9}, Dims{16, 16, 16},
                                         Dims{32, 32, 32}, Dims{3, 1, 17}),
                         [](const auto& info) {
                             std::string name;
                             for (std::size_t d : info.param) {
                                 if (!name.empty()) name += 'x';
                                 name += std::to_string(d);
                             }
                             return name;
                         });

// The loops' own accuracy: against a long double DFT, the relative RMS error
// within 2 ε log2 N, ε = 2^-24, for the lengths of small factors, and within
// a few times that for Rader's and the chirp's; and close to the double
// transform of the same values.
TEST(SingleAccuracy, IsWithinItsBoundAgainstALongDoubleDftAndTheDoubleTransform) {
    const double epsilon = std::ldexp(1.0, -24);
    for (std::size_t n : {2, 8, 12, 60, 64, 100, 243, 256, 1000, 1024, 3125, 4096, 97, 1009, 4097}) {
        const bool small_factors = !length_oracle::factors(n).empty() || length_oracle::is_power_of_two(n);
        const double bound = (small_factors ? 2.0 : 8.0) * epsilon * std::log2(static_cast<double>(n));
        const std::vector<Single> x = single_input(SingleInput::Random, n, static_cast<unsigned>(n));
        std::vector<Complex> wide(n);
        for (std::size_t k = 0; k < n; ++k) wide[k] = {x[k].re, x[k].im};
        for (int direction : {FFT_FORWARD, FFT_INVERSE}) {
            std::vector<Single> y = x;
            const KernelPlanOf<float> plan(transform_plan::create<float>(transform_kernels::default_kernel(), n));
            ASSERT_TRUE(plan->kind->transform(*plan, y.data(), 1, n, direction, 1));
            EXPECT_LE(relative_rms_error(y, reference_dft(wide, direction)), bound) << "N " << n;
            std::vector<Complex> z = wide;
            const KernelPlan twin(transform_plan::create<double>(transform_kernels::default_kernel(), n));
            ASSERT_TRUE(twin->kind->transform(*twin, z.data(), 1, n, direction, 1));
            std::vector<LongComplex> exact(n);
            for (std::size_t k = 0; k < n; ++k) exact[k] = {z[k].re, z[k].im};
            EXPECT_LE(relative_rms_error(y, exact), bound) << "N " << n << " against the double transform";
        }
    }
}

}  // namespace
