// SPDX-License-Identifier: MIT
// 2-D and 3-D transforms: every shape of a table, on every kernel and thread
// count, against a composition of the 1-D oracles written out here (rows,
// then each column axis from the last but one to the first; the real
// inverse's columns first), bit for bit; the accuracy against a long double
// DFT; rank 1 as the 1-D plans; the refusals of bad shapes and arguments.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numeric>
#include <string>
#include <vector>

#include "bit_oracle.h"
#include "grid_oracle.h"
#include "fftdemo.h"
#include "kernel_plans.h"
#include "long_double_dft.h"
#include "real_oracle.h"
#include "same_bits.h"
#include "test_inputs.h"
#include "transform/execute.h"

namespace {

KernelPlan grid_plan(const Kernel& kernel, const Dims& dims, bool real) {
    return KernelPlan(transform_plan::create_grid<double>(kernel, static_cast<unsigned>(dims.size()), dims.data(), real));
}

// {16, 1, 32} becomes 16x1x32, which is also a legal GoogleTest name, since it has only letters
// and digits.
std::string name_of(const Dims& dims) {
    std::string name = std::to_string(dims[0]);
    for (std::size_t a = 1; a < dims.size(); ++a) name.append("x").append(std::to_string(dims[a]));
    return name;
}

// Every kernel and thread count gives the composition's bits, complex
// forward and inverse, real forward and inverse, in a batch of two.
void check_shape(const Dims& dims) {
    const std::size_t n = product(dims), bins = product(complex_dims(dims));
    const std::vector<Complex> input = make_input(Input::Random, 2 * n, static_cast<unsigned>(n + dims.size()));
    const std::vector<Complex> first(input.begin(), input.begin() + n), second(input.begin() + n, input.end());
    for (int direction : {FFT_FORWARD, FFT_INVERSE}) {
        std::vector<Complex> expected = oracle_grid(first, dims, direction);
        const std::vector<Complex> expected_second = oracle_grid(second, dims, direction);
        expected.insert(expected.end(), expected_second.begin(), expected_second.end());
        for (const Kernel* kernel : runnable_kernels()) {
            const KernelPlan plan = grid_plan(*kernel, dims, false);
            ASSERT_NE(plan, nullptr);
            for (unsigned threads : {1u, 2u, 7u}) {
                std::vector<Complex> data = input;
                ASSERT_TRUE(transform_execute::run_grid(*plan, data.data(), 2, n, direction, threads));
                expect_same_bits(data, expected, std::string(kernel->name) + ", " + name_of(dims) + ", direction " +
                                                     std::to_string(direction) + ", threads " + std::to_string(threads));
            }
        }
    }
    std::vector<double> x(n);
    for (std::size_t k = 0; k < n; ++k) x[k] = k % 2 == 0 ? first[k / 2].re : first[k / 2].im;
    const std::vector<Complex> spectrum = oracle_real_grid_forward(x, dims);
    const std::vector<double> back = oracle_real_grid_inverse(spectrum, dims);
    for (const Kernel* kernel : runnable_kernels()) {
        const KernelPlan plan = grid_plan(*kernel, dims, true);
        ASSERT_NE(plan, nullptr);
        for (unsigned threads : {1u, 2u, 7u}) {
            const std::string what = std::string(kernel->name) + ", real " + name_of(dims) + ", threads " +
                                     std::to_string(threads);
            std::vector<Complex> out(bins, Complex{-7.0, -7.0});
            ASSERT_TRUE(transform_execute::run_real_grid_forward(*plan, x.data(), n, out.data(), bins, 1, threads));
            expect_same_bits(out, spectrum, "forward, " + what);
            std::vector<double> reals(n, -7.0);
            const std::vector<Complex> in = spectrum;
            ASSERT_TRUE(transform_execute::run_real_grid_inverse(*plan, in.data(), bins, reals.data(), n, 1, threads));
            ASSERT_EQ(std::memcmp(in.data(), spectrum.data(), bins * sizeof(Complex)), 0) << "in was written, " << what;
            ASSERT_EQ(std::memcmp(reals.data(), back.data(), n * sizeof(double)), 0) << "inverse, " << what;
            // In place, each row of reals at the start of its complex row.
            const std::size_t last = dims.back(), row = last / 2 + 1;
            std::vector<Complex> padded(bins, Complex{-7.0, -7.0});
            auto* padded_reals = reinterpret_cast<double*>(padded.data());
            for (std::size_t r = 0; r < n / last; ++r) {
                std::memcpy(padded_reals + 2 * r * row, x.data() + r * last, last * sizeof(double));
            }
            ASSERT_TRUE(transform_execute::run_real_grid_forward(*plan, padded_reals, n, padded.data(), bins, 1, threads));
            expect_same_bits(padded, spectrum, "forward in place, " + what);
            ASSERT_TRUE(transform_execute::run_real_grid_inverse(*plan, padded.data(), bins, padded_reals, n, 1, threads));
            for (std::size_t r = 0; r < n / last; ++r) {
                ASSERT_EQ(std::memcmp(padded_reals + 2 * r * row, back.data() + r * last, last * sizeof(double)), 0)
                    << "inverse in place, row " << r << ", " << what;
            }
        }
    }
}

class EveryShape : public testing::TestWithParam<Dims> {};

TEST_P(EveryShape, EveryKernelAndThreadCountGivesTheCompositionsBits) { check_shape(GetParam()); }

// Powers of two, and the shapes of images and volumes of every kind of
// length: mixed radix, Rader's primes (101, 1009) and the chirp's (a prime
// factor above 31).
INSTANTIATE_TEST_SUITE_P(Shapes, EveryShape,
                         testing::Values(Dims{1, 64}, Dims{64, 1}, Dims{2, 2}, Dims{4, 1024}, Dims{1024, 4},
                                         Dims{64, 64}, Dims{8, 8, 8}, Dims{2, 512, 2}, Dims{1, 1, 1}, Dims{16, 1, 32},
                                         Dims{256, 512}, Dims{480, 640}, Dims{640, 480}, Dims{1080, 1920},
                                         Dims{100, 100, 100}, Dims{7, 11, 13}, Dims{3, 5}, Dims{1, 7}, Dims{7, 1},
                                         Dims{101, 6}, Dims{10, 1009}, Dims{37, 74}, Dims{5, 1, 9},
                                         // Columns of 5 and 7 stages, whose passes take unequal shares,
                                         // as many as whole vectors of the lanes hold, and one more.
                                         Dims{32, 16}, Dims{128, 24}, Dims{8, 128, 9},
                                         // Rows 64 KiB apart, which are copied beside a middle axis in the lanes.
                                         Dims{4, 64, 64}),
                         [](const auto& info) { return name_of(info.param); });

// Every length from 1 to 1024 as the rows of a grid (3 x N) and as its
// columns (N x 2), in parts.
class GridLengthsToAThousand : public testing::TestWithParam<std::size_t> {};

constexpr std::size_t SWEEP_PARTS = 8, SWEEP_END = 1024;

TEST_P(GridLengthsToAThousand, GiveTheCompositionsBits) {
    for (std::size_t n = 1 + GetParam(); n <= SWEEP_END; n += SWEEP_PARTS) {
        check_shape({3, n});
        check_shape({n, 2});
        if (testing::Test::HasFailure()) return;
    }
}

INSTANTIATE_TEST_SUITE_P(Parts, GridLengthsToAThousand, testing::Range(std::size_t{0}, SWEEP_PARTS),
                         [](const auto& info) { return "part_" + std::to_string(info.param); });

// Rank 1 is the 1-D plan, and its transform the same bits.
TEST(Grid, RankOneIsTheOneDimensionalPlan) {
    // The address of n serves as the array of one dimension.
    const std::size_t n = 256;
    fftdemo_plan *grid = nullptr, *line = nullptr;
    ASSERT_EQ(fftdemo_plan_create_nd(&grid, 1, &n), FFTDEMO_OK);
    ASSERT_EQ(fftdemo_plan_create(&line, n), FFTDEMO_OK);
    std::vector<Complex> a = make_input(Input::Random, n, 9), b = a;
    fftdemo_transform(grid, reinterpret_cast<fftdemo_complex*>(a.data()), FFTDEMO_FORWARD);
    fftdemo_transform(line, reinterpret_cast<fftdemo_complex*>(b.data()), FFTDEMO_FORWARD);
    expect_same_bits(a, b, "rank 1");
    EXPECT_EQ(fftdemo_plan_size(grid), n);
    fftdemo_plan_destroy(grid);
    fftdemo_plan_destroy(line);
    fftdemo_plan* real = nullptr;
    ASSERT_EQ(fftdemo_plan_create_nd_real(&real, 1, &n), FFTDEMO_OK);
    std::vector<double> x(n, 1.0);
    std::vector<fftdemo_complex> spectrum(n / 2 + 1);
    EXPECT_EQ(fftdemo_real_forward(real, x.data(), spectrum.data()), FFTDEMO_OK);
    // Bin 0 is the sum of 256 ones, which doubles hold exactly.
    EXPECT_EQ(spectrum[0].re, 256.0);
    fftdemo_plan_destroy(real);
}

// The forward DFT of one line, summed in long double.
std::vector<LongComplex> line_dft(const std::vector<LongComplex>& line) {
    const std::size_t n = line.size();
    const long double pi = 3.141592653589793238462643383279502884L;
    std::vector<LongComplex> out(n);
    for (std::size_t m = 0; m < n; ++m) {
        for (std::size_t k = 0; k < n; ++k) {
            // k * m is reduced in integers so that the angle stays within one turn and loses no
            // precision: for n = 32, 31 * 31 = 961 becomes 1. The minus sign makes it the forward
            // direction.
            const long double angle = -2 * pi * static_cast<long double>(k * m % n) / static_cast<long double>(n);
            out[m] += line[k] * LongComplex(std::cos(angle), std::sin(angle));
        }
    }
    return out;
}

// Through the C interface, within the complex transform's bound of a long
// double DFT along every axis.
TEST(Grid, StaysCloseToTheLongDoubleTransform) {
    // Three different lengths, so that a mix-up of axes or strides cannot cancel out.
    const Dims dims{16, 8, 32};
    const std::size_t n = product(dims);
    fftdemo_plan* plan = nullptr;
    ASSERT_EQ(fftdemo_plan_create_nd(&plan, 3, dims.data()), FFTDEMO_OK);
    EXPECT_EQ(fftdemo_plan_size(plan), n);
    const std::vector<Complex> input = make_input(Input::Random, n, 4);
    std::vector<Complex> data = input;
    ASSERT_EQ(fftdemo_transform_many(plan, reinterpret_cast<fftdemo_complex*>(data.data()), 1, n, FFTDEMO_FORWARD, 3),
              FFTDEMO_OK);
    // The DFT of every axis in long double, one after the other.
    std::vector<LongComplex> exact(n);
    for (std::size_t k = 0; k < n; ++k) exact[k] = {input[k].re, input[k].im};
    // Distance between neighbours along the current axis. Going from the last axis to the first,
    // it is 1, 32 and 256 for 16x8x32, with 128, 16 and 1 outer blocks.
    std::size_t stride = 1;
    // The decrement sits in the condition because a is unsigned: a >= 0 would hold forever.
    for (std::size_t a = dims.size(); a-- > 0;) {
        const std::size_t length = dims[a], outer = n / (length * stride);
        for (std::size_t o = 0; o < outer; ++o) {
            for (std::size_t c = 0; c < stride; ++c) {
                // Block o begins after o whole blocks of length * stride values, and c picks the
                // column in it. On the middle axis, block 1 starts at 8 * 32 = 256.
                const std::size_t start = o * length * stride + c;
                std::vector<LongComplex> column(length);
                for (std::size_t j = 0; j < length; ++j) column[j] = exact[start + j * stride];
                const std::vector<LongComplex> transformed = line_dft(column);
                // Written back only once the whole column is transformed, since each output
                // depends on all of its inputs.
                for (std::size_t j = 0; j < length; ++j) exact[start + j * stride] = transformed[j];
            }
        }
        stride *= length;
    }
    long double error = 0, norm = 0;
    for (std::size_t k = 0; k < n; ++k) {
        // The error is summed over the grid and divided by the size of the exact result, which
        // gives a relative RMS error; the point counts cancel.
        error += std::norm(std::complex<long double>(data[k].re, data[k].im) - exact[k]);
        norm += std::norm(exact[k]);
    }
    // The axes have 4 + 3 + 5 = 12 stages together, as many as a 1-D transform of 4096 points, so
    // the bound is 24 epsilon.
    const double bound = 2.0 * std::numeric_limits<double>::epsilon() * static_cast<double>(log2_of(n));
    EXPECT_LT(static_cast<double>(std::sqrt(error / norm)), bound);
    fftdemo_plan_destroy(plan);
}

// Three dims, none above 2^30, whose product is 2^(the bits of a size_t).
std::vector<std::size_t> wrapping_dims() {
    constexpr unsigned bits = std::numeric_limits<std::size_t>::digits;
    constexpr unsigned second = std::min(30u, bits - 31);
    return {std::size_t{1} << 30, std::size_t{1} << second, std::size_t{1} << (bits - 30 - second)};
}

TEST(Grid, BadShapesAndArgumentsAreRefused) {
    const std::size_t good[] = {8, 16, 4};
    struct Case {
        const char* name;
        std::size_t rank;
        std::vector<std::size_t> dims;
        int status;
    };
    const Case cases[] = {
        {"rank 0", 0, {8}, FFTDEMO_ERROR_ARGUMENT},
        {"rank 4", 4, {2, 2, 2, 2}, FFTDEMO_ERROR_ARGUMENT},
        {"a dim of 0", 2, {0, 8}, FFTDEMO_ERROR_SIZE},
        {"a dim above 2^30", 2, {std::size_t{1} << 31, 1}, FFTDEMO_ERROR_SIZE},
        {"a total of 2^31", 3, {1024, 1024, 2048}, FFTDEMO_ERROR_SIZE},
        // Dims of 2^30 or less whose product is 2^64 (2^30, 2^30, 2^4), or
        // 2^32 where a size_t has 32 bits (2^30, 2, 2): 0 in a size_t.
        {"a total that wraps a size_t", 3, wrapping_dims(), FFTDEMO_ERROR_SIZE},
    };
    for (const Case& c : cases) {
        for (auto* create : {fftdemo_plan_create_nd, fftdemo_plan_create_nd_real}) {
            fftdemo_plan* plan = reinterpret_cast<fftdemo_plan*>(&plan);
            EXPECT_EQ(create(&plan, c.rank, c.dims.data()), c.status) << c.name;
            EXPECT_EQ(plan, nullptr) << c.name;
        }
    }
    fftdemo_plan* plan = reinterpret_cast<fftdemo_plan*>(&plan);
    EXPECT_EQ(fftdemo_plan_create_nd(&plan, 2, nullptr), FFTDEMO_ERROR_ARGUMENT);
    EXPECT_EQ(plan, nullptr);
    EXPECT_EQ(fftdemo_plan_create_nd(nullptr, 2, good), FFTDEMO_ERROR_ARGUMENT);

    fftdemo_plan *complex = nullptr, *real = nullptr;
    ASSERT_EQ(fftdemo_plan_create_nd(&complex, 3, good), FFTDEMO_OK);
    ASSERT_EQ(fftdemo_plan_create_nd_real(&real, 3, good), FFTDEMO_OK);
    const std::size_t n = 8 * 16 * 4, bins = 8 * 16 * 3;
    std::vector<fftdemo_complex> data(2 * n, fftdemo_complex{1.0, 2.0});
    std::vector<double> reals(2 * n, 3.0);
    const std::vector<fftdemo_complex> data_before = data;
    const int statuses[] = {
        fftdemo_transform_many(complex, data.data(), 2, n - 1, FFTDEMO_FORWARD, 1),
        fftdemo_transform(real, data.data(), FFTDEMO_FORWARD),
        fftdemo_real_forward(complex, reals.data(), data.data()),
        fftdemo_real_forward_many(real, reals.data(), n, data.data(), bins - 1, 2, 1),
        fftdemo_real_inverse_many(real, data.data(), bins, reals.data(), n - 1, 2, 1),
        fftdemo_transform(complex, data.data(), 0),
    };
    for (int status : statuses) EXPECT_EQ(status, FFTDEMO_ERROR_ARGUMENT);
    EXPECT_EQ(std::memcmp(data.data(), data_before.data(), data.size() * sizeof(fftdemo_complex)), 0);
    EXPECT_EQ(fftdemo_plan_size(real), n);
    fftdemo_plan_destroy(complex);
    fftdemo_plan_destroy(real);
}

}  // namespace
