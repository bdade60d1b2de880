// SPDX-License-Identifier: MIT
// The C interface: every size's bits against the plain transcription, with
// every kernel; the same bits as the C++ interface where both have the size;
// accuracy against long double; and a status, with nothing changed, for
// every bad input.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "same_bits.h"
#include "c_plan.h"
#include "case_names.h"
#include "fftdemo.h"
#include "bit_oracle.h"
#include "long_double_fft.h"
#include "kernel_plans.h"
#include "transform/execute.h"

namespace {

// Makes a plan for a length, runs it on a copy of a generated input, because the transforms
// overwrite their data, and compares the result with one computed another way from the same input.
// The suites over sizes take the base-two logarithm as parameter, so one number gives the length,
// the reference table and the error bound. The suites of refusals look at the status and at what
// the call left in the caller's variables. The closing tests ask about the library itself: its
// status texts, version and chosen kernel.
class EverySize : public testing::TestWithParam<unsigned> {};

TEST_P(EverySize, EveryKernelGivesTheBitsOfThePlainTransform) {
    const unsigned log2_size = GetParam();
    const std::size_t n = std::size_t{1} << log2_size;
    const Plan plan = make_plan(n);
    ASSERT_NE(plan, nullptr);
    EXPECT_EQ(fftdemo_plan_size(plan.get()), n);
    const std::vector<Complex> table = table_of(log2_size);

    for (int direction : {FFTDEMO_FORWARD, FFTDEMO_INVERSE}) {
        // The last argument changes with both size and direction, so no two runs share it: for 8
        // points it is 34 plus the direction.
        const std::vector<Complex> input = make_input(Input::Random, n, 11 * log2_size + direction + 1);
        std::vector<Complex> expected = input;
        reference_transform(log2_size, table.data(), expected.data(), direction);
        const std::string what = "N = " + std::to_string(n) + ", direction " + std::to_string(direction);

        std::vector<Complex> actual = input;
        ASSERT_EQ(fftdemo_transform(plan.get(), as_c(actual.data()), direction), FFTDEMO_OK);
        expect_same_bits(actual, expected, "fftdemo_transform, " + what);
        // fftdemo_transform runs on the library's own choice of kernel, so the others are reached
        // only by building a plan for each and running it directly.
        for (const Kernel* kernel : runnable_kernels()) {
            const KernelPlan own = kernel_plan(*kernel, log2_size);
            ASSERT_NE(own, nullptr);
            // The previous run left its output here, so each kernel has to start again from the
            // input.
            actual = input;
            transform_execute::run(*own, actual.data(), direction);
            expect_same_bits(actual, expected, std::string(kernel->name) + " kernel, " + what);
        }
    }
}

// An independent check of the table and the loop alike: the error against
// a transform in long double stays within a few epsilon per stage.
TEST_P(EverySize, StaysCloseToTheLongDoubleTransform) {
    const unsigned log2_size = GetParam();
    // The bound below grows with log2_size and would be 0 here, which even an error of exactly 0
    // fails under a strict less-than.
    if (log2_size == 0) GTEST_SKIP() << "one point is its own transform";
    const std::size_t n = std::size_t{1} << log2_size;
    const Plan plan = make_plan(n);
    for (int direction : {FFTDEMO_FORWARD, FFTDEMO_INVERSE}) {
        const std::vector<Complex> input = make_input(Input::Random, n, log2_size);
        std::vector<Complex> actual = input;
        ASSERT_EQ(fftdemo_transform(plan.get(), as_c(actual.data()), direction), FFTDEMO_OK);
        const double error = relative_rms_error(actual.data(), long_double_fft(input, log2_size, direction));
        // For 1024 points the bound is 2 * 2.2e-16 * 10, about 4.4e-15.
        EXPECT_LT(error, 2.0 * std::numeric_limits<double>::epsilon() * log2_size)
            << "N = " << n << ", direction " << direction;
    }
}

// Range leaves out its upper end, so the sizes run from 2^0 to 2^20 = 1048576 points.
INSTANTIATE_TEST_SUITE_P(Sizes, EverySize, testing::Range(0u, 21u),
                         [](const testing::TestParamInfo<unsigned>& info) {
                             return "log2_" + std::to_string(info.param);
                         });

// Where both interfaces have the size, they hold the same table and give
// the same bits.
TEST(BothInterfaces, GiveTheSameBitsUpTo32768Points) {
    // The C++ interface takes the size in 16 bits: 2^15 = 32768 fits, while 2^16 would wrap to 0.
    for (unsigned log2_size = 0; log2_size <= 15; ++log2_size) {
        const std::size_t n = std::size_t{1} << log2_size;
        FftPlan cpp_plan{};
        ASSERT_NE(fft_init_plan(&cpp_plan, static_cast<std::uint16_t>(n), static_cast<std::int16_t>(log2_size)),
                  nullptr);
        // Owns the table from here on, so it is freed at the end of each pass and also when a
        // later ASSERT returns early.
        const std::unique_ptr<Complex, decltype(&std::free)> cpp_table(cpp_plan.twiddles, &std::free);
        const Plan c_plan = make_plan(n);
        for (int direction : {FFTDEMO_FORWARD, FFTDEMO_INVERSE}) {
            const std::vector<Complex> input = make_input(Input::ZerosAndInfinities, n, log2_size + 40);
            std::vector<Complex> expected = input;
            fft_with_plan(&cpp_plan, expected.data(), direction);
            std::vector<Complex> actual = input;
            ASSERT_EQ(fftdemo_transform(c_plan.get(), as_c(actual.data()), direction), FFTDEMO_OK);
            expect_same_bits(actual, expected, "N = " + std::to_string(n));
        }
    }
}

// The count is a size_t: beyond 32768 values every one is converted.
TEST(ToPolar, ConvertsEveryValueOfALongArray) {
    // Cut to 16 bits this count would become 34464, and the values checked at the end of the array
    // would stay as they were.
    const std::size_t n = 100000;
    std::vector<Complex> values(n, Complex{0.0, -2.0});
    values.back() = {-3.0, 4.0};
    fftdemo_to_polar(as_c(values.data()), n);
    EXPECT_EQ(values[0].re, 2.0);
    // The point (0, -2) lies straight down, at radius 2 and angle -pi/2; acos(0.0) supplies pi/2
    // as a double.
    EXPECT_EQ(values[0].im, -std::acos(0.0));
    EXPECT_EQ(values[n - 2].re, 2.0);
    EXPECT_EQ(values.back().re, 5.0);
    EXPECT_EQ(values.back().im, std::atan2(4.0, -3.0));
}

// The pointer is valid, so only the count can stop the conversion, which would turn 3 + 4i into
// radius 5.
TEST(ToPolar, ConvertsNothingForACountOfZero) {
    Complex value{3.0, 4.0};
    fftdemo_to_polar(as_c(&value), 0);
    EXPECT_EQ(value.re, 3.0);
    EXPECT_EQ(value.im, 4.0);
}

struct BadSize {
    const char* name;
    std::size_t size;
};
// GoogleTest finds this overload by its name and uses it to print the parameter in place of the
// raw bytes of the struct.
void PrintTo(const BadSize& c, std::ostream* os) { *os << "size " << c.size; }

class BadSizes : public testing::TestWithParam<BadSize> {};

TEST_P(BadSizes, AreRefusedWithANullPlan) {
    // Its own address is just a handy non-null value and is never followed; it shows that a
    // refused create writes null instead of leaving the variable alone.
    fftdemo_plan* plan = reinterpret_cast<fftdemo_plan*>(&plan);  // not null before the call
    EXPECT_EQ(fftdemo_plan_create(&plan, GetParam().size), FFTDEMO_ERROR_SIZE);
    EXPECT_EQ(plan, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, BadSizes,
                         testing::Values(BadSize{"zero", 0}, BadSize{"two_to_the_30_and_one", (std::size_t{1} << 30) + 1},
                                         BadSize{"two_to_the_31", std::size_t{1} << 31},
                                         BadSize{"size_max", SIZE_MAX}),
                         ByCaseName{});

TEST(BadArguments, ANullPlanPointerIsRefused) {
    EXPECT_EQ(fftdemo_plan_create(nullptr, 8), FFTDEMO_ERROR_ARGUMENT);
}

struct BadTransform {
    const char* name;
    bool null_plan;
    bool null_data;
    int direction;
};
void PrintTo(const BadTransform& c, std::ostream* os) {
    *os << (c.null_plan ? "null plan, " : "") << (c.null_data ? "null data, " : "") << "direction " << c.direction;
}

class BadTransforms : public testing::TestWithParam<BadTransform> {};

// The plan and data are good ones for 8 points, and each case swaps in its fault at the call. With
// null data the vector is never passed, so there the final comparison holds trivially and the
// status is the real check.
TEST_P(BadTransforms, AreRefusedWithTheDataUntouched) {
    const BadTransform& bad = GetParam();
    const Plan plan = make_plan(8);
    const std::vector<Complex> input = make_input(Input::Random, 8, 3);
    std::vector<Complex> data = input;
    EXPECT_EQ(fftdemo_transform(bad.null_plan ? nullptr : plan.get(), bad.null_data ? nullptr : as_c(data.data()),
                                bad.direction),
              FFTDEMO_ERROR_ARGUMENT);
    expect_same_bits(data, input, bad.name);
}

// Each case breaks one argument and keeps the other two valid, so a wrong status points to the
// check of that argument.
INSTANTIATE_TEST_SUITE_P(Cases, BadTransforms,
                         testing::Values(BadTransform{"null_plan", true, false, FFTDEMO_FORWARD},
                                         BadTransform{"null_data", false, true, FFTDEMO_INVERSE},
                                         BadTransform{"direction_zero", false, false, 0},
                                         BadTransform{"direction_two", false, false, 2},
                                         BadTransform{"direction_minus_two", false, false, -2}),
                         ByCaseName{});

TEST(NullPlan, HasSizeZeroAndIsNothingToDestroy) {
    EXPECT_EQ(fftdemo_plan_size(nullptr), 0u);
    fftdemo_plan_destroy(nullptr);
}

TEST(StatusText, SaysOneDistinctLineForEveryStatus) {
    std::set<std::string> texts;
    for (int status : {FFTDEMO_OK, FFTDEMO_ERROR_SIZE, FFTDEMO_ERROR_MEMORY, FFTDEMO_ERROR_ARGUMENT, -1, 99}) {
        const char* text = fftdemo_status_text(status);
        ASSERT_NE(text, nullptr);
        EXPECT_GT(std::strlen(text), 0u);
        EXPECT_EQ(std::strchr(text, '\n'), nullptr) << text;
        texts.insert(text);
    }
    // The four named statuses give four texts and -1 and 99 add one between them. Two named
    // statuses with the same wording would lower the count to 4.
    EXPECT_EQ(texts.size(), 5u) << "every unknown status shares one text";
}

TEST(Version, IsTheHeadersVersion) {
    const std::string expected = std::to_string(FFTDEMO_VERSION_MAJOR) + "." +
                                 std::to_string(FFTDEMO_VERSION_MINOR) + "." +
                                 std::to_string(FFTDEMO_VERSION_PATCH);
    // The expected side is a std::string, so the characters are compared and not the addresses.
    EXPECT_EQ(fftdemo_version(), expected);
}

TEST(Kernel, IsTheFastestThatThisMachineRuns) {
    std::string fastest;
    for (const Kernel* kernel : runnable_kernels()) {
        // Each preferred kernel replaces the one before it, so the last in the list wins; the test
        // relies on runnable_kernels() listing faster kernels later.
        if (kernel->preferred_here()) fastest = kernel->name;
    }
    EXPECT_EQ(fftdemo_kernel(), fastest);
}

}  // namespace
