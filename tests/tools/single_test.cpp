// SPDX-License-Identifier: MIT
// --type float32: raw float32 in and out, text read as the float nearest it,
// and the transforms of the engine's single precision, bit for bit.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "tool_run.h"

namespace {

using Floats = std::vector<fftdemo_complex_f32>;

// Lays the floats out low byte first, whatever the byte order of the machine: 1.0f has the bits
// 3F800000 and becomes 00 00 80 3F. The count is of floats, so callers with complex values pass
// twice their number.
std::string floats_as_binary(const float* values, std::size_t count) {
    std::string bytes(count * sizeof(float), '\0');
    for (std::size_t k = 0; k < count; ++k) {
        std::uint32_t bits;
        std::memcpy(&bits, &values[k], sizeof bits);
        for (std::size_t b = 0; b < sizeof bits; ++b) bytes[k * sizeof bits + b] = static_cast<char>(bits >> (8 * b));
    }
    return bytes;
}

// The reverse of floats_as_binary. The division drops a last group of fewer than 4 bytes, so a
// count is checked by the callers on the floats that result.
std::vector<float> floats_of(const std::string& bytes) {
    std::vector<float> values(bytes.size() / sizeof(float));
    for (std::size_t k = 0; k < values.size(); ++k) {
        std::uint32_t bits = 0;
        for (std::size_t b = 0; b < sizeof bits; ++b) {
            // The cast to unsigned char comes before the widening. Where char is signed, a byte of
            // 80 would otherwise be negative and set all the higher bits too.
            bits |= std::uint32_t{static_cast<unsigned char>(bytes[k * sizeof bits + b])} << (8 * b);
        }
        std::memcpy(&values[k], &bits, sizeof bits);
    }
    return values;
}

Floats random_floats(std::size_t n, unsigned seed) {
    Floats values;
    for (const fftdemo_complex& v : random_values(n, seed)) {
        // The casts are spelled out because braces do not allow a double to narrow to float
        // silently.
        values.push_back({static_cast<float>(v.re), static_cast<float>(v.im)});
    }
    return values;
}

// The engine's single transform of the values, through its C interface.
Floats single_transformed(Floats values, int direction) {
    // The values were taken by copy, so the transform can work in place and leave the caller's
    // input as it was.
    fftdemo_plan* plan = nullptr;
    // EXPECT and not ASSERT, because ASSERT returns without a value and so cannot stand in a
    // function that returns one.
    EXPECT_EQ(fftdemo_plan_create_f32(&plan, values.size()), FFTDEMO_OK);
    EXPECT_EQ(fftdemo_transform_f32(plan, values.data(), direction), FFTDEMO_OK);
    fftdemo_plan_destroy(plan);
    return values;
}

void expect_same_floats(const std::vector<float>& actual, const Floats& expected, const std::string& what) {
    // Checked first and fatally, so that the comparison below does not read past the shorter
    // buffer. Each expected element is two floats.
    ASSERT_EQ(actual.size(), 2 * expected.size()) << what;
    // Compares bits and not values, so 0 and -0 count as different.
    EXPECT_EQ(std::memcmp(actual.data(), expected.data(), actual.size() * sizeof(float)), 0) << what;
}

TEST_F(ToolTest, Float32InAndOutGiveTheEnginesSingleBits) {
    const Floats values = random_floats(1000, 4);
    write("in.bin", floats_as_binary(&values.data()->re, 2 * values.size()));
    // The same expected bits for 1 and 3 threads: the thread count must not change the result.
    for (const char* threads : {"1", "3"}) {
        const ToolRun result = run("--type float32 --binary --format binary --inverse --threads " +
                                   std::string(threads) + " \"" + path("in.bin") + "\"");
        ASSERT_EQ(result.status, 0) << result.err;
        expect_same_floats(floats_of(result.out), single_transformed(values, FFTDEMO_INVERSE),
                           std::string("threads ") + threads);
    }
}

TEST_F(ToolTest, Float32RealSamplesGiveTheEnginesSingleRealTransform) {
    std::vector<float> reals;
    // Each of the 50 pairs gives two real samples, 100 in all, so the spectrum below has 100/2 + 1
    // = 51 values.
    for (const fftdemo_complex_f32& v : random_floats(50, 6)) reals.insert(reals.end(), {v.re, v.im});
    write("reals.bin", floats_as_binary(reals.data(), reals.size()));
    const ToolRun result = run("--type float32 --real --binary --format binary \"" + path("reals.bin") + "\"");
    ASSERT_EQ(result.status, 0) << result.err;
    fftdemo_plan* plan = nullptr;
    ASSERT_EQ(fftdemo_plan_create_real_f32(&plan, reals.size()), FFTDEMO_OK);
    Floats spectrum(reals.size() / 2 + 1);
    ASSERT_EQ(fftdemo_real_forward_f32(plan, reals.data(), spectrum.data()), FFTDEMO_OK);
    expect_same_floats(floats_of(result.out), spectrum, "real forward");
    write("spectrum.bin", result.out);
    // No --length is given, so the tool takes 2 (51 - 1) = 100 samples, the length that the plan
    // was made for.
    const ToolRun back = run("--type float32 --real --inverse --binary --format binary \"" + path("spectrum.bin") + "\"");
    ASSERT_EQ(back.status, 0) << back.err;
    std::vector<float> expected(reals.size());
    ASSERT_EQ(fftdemo_real_inverse_f32(plan, spectrum.data(), expected.data()), FFTDEMO_OK);
    fftdemo_plan_destroy(plan);
    EXPECT_EQ(floats_of(back.out), expected);
}

// Text is read as the float nearest each number, rounded once, not through
// the double nearest it; CSV writes the shortest digits of each float.
TEST_F(ToolTest, Float32TextIsTheNearestFloatAndCsvItsShortestDigits) {
    // 1.00000005960464477539062500000001 is just above the midpoint of 1
    // and the next float, and its double nearest is the midpoint itself,
    // which would round to 1.
    const ToolRun result = run("--type float32 --format csv", "0.1\n16777217\n1.00000005960464477539062500000001\n0\n");
    ASSERT_EQ(result.status, 0) << result.err;
    // 16777217 is 2^24 + 1, halfway between two floats, and rounds to the even one, 16777216. The
    // third value must be the float just above 1, not 1.
    const Floats expected = single_transformed({{0.1f, 0}, {16777216.0f, 0}, {1.00000012f, 0}, {0, 0}}, FFTDEMO_FORWARD);
    const std::vector<fftdemo_complex> got = parse_csv(result.out);
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t k = 0; k < got.size(); ++k) {
        // parse_csv gives doubles, so each is narrowed to float again before it is compared.
        EXPECT_EQ(static_cast<float>(got[k].re), expected[k].re) << k;
        EXPECT_EQ(static_cast<float>(got[k].im), expected[k].im) << k;
    }
    const ToolRun one = run("--type float32 --format csv", "0.1 -0.3\n");
    ASSERT_EQ(one.status, 0) << one.err;
    // A transform of one sample returns it unchanged, so the digits can be read off: printed as a
    // double, the float nearest 0.1 would show as 0.10000000149011612.
    EXPECT_EQ(one.out, "index,re,im\n0,0.1,-0.3\n");
}

TEST_F(ToolTest, Float32ArraysGiveTheEnginesSingleGrid) {
    const Floats values = random_floats(12, 8);
    write("array.bin", floats_as_binary(&values.data()->re, 2 * values.size()));
    const ToolRun result = run("--type float32 --shape 3,4 --binary --format binary \"" + path("array.bin") + "\"");
    ASSERT_EQ(result.status, 0) << result.err;
    fftdemo_plan* plan = nullptr;
    // In the order of --shape 3,4. The 12 values fill the array exactly.
    const std::size_t dims[] = {3, 4};
    ASSERT_EQ(fftdemo_plan_create_nd_f32(&plan, 2, dims), FFTDEMO_OK);
    Floats expected = values;
    ASSERT_EQ(fftdemo_transform_f32(plan, expected.data(), FFTDEMO_FORWARD), FFTDEMO_OK);
    fftdemo_plan_destroy(plan);
    expect_same_floats(floats_of(result.out), expected, "3 x 4");
}

}  // namespace
