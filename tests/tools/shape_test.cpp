// SPDX-License-Identifier: MIT
// --shape: images and volumes through the engine's grid plans.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "tool_run.h"

namespace {

// --shape: text rows and raw float64 give the engine's grid transform, bit
// for bit, written as rows.
TEST_F(ToolTest, AShapeGivesTheEnginesGridTransform) {
    const std::vector<std::size_t> dims{8, 4, 16};
    const std::size_t n = 8 * 4 * 16, bins = 8 * 4 * 9;
    const std::vector<double> reals = random_reals(n, 6);
    std::string text;
    for (std::size_t k = 0; k < n; ++k) text += shortest(reals[k]) + (k % 16 == 15 ? "\n" : " ");
    write("rows.txt", text);
    write("reals.bin", reals_as_binary(reals));
    std::vector<fftdemo_complex> values(n);
    for (std::size_t k = 0; k < n; ++k) values[k] = {reals[k], 0.0};
    fftdemo_plan *complex = nullptr, *real = nullptr;
    ASSERT_EQ(fftdemo_plan_create_nd(&complex, 3, dims.data()), FFTDEMO_OK);
    ASSERT_EQ(fftdemo_plan_create_nd_real(&real, 3, dims.data()), FFTDEMO_OK);
    std::vector<fftdemo_complex> spectrum = values, half(bins);
    fftdemo_transform(complex, spectrum.data(), FFTDEMO_FORWARD);
    fftdemo_real_forward(real, reals.data(), half.data());
    for (const char* input : {"rows.txt", "reals.bin"}) {
        const bool binary = std::string(input) == "reals.bin";
        if (!binary) {
            const ToolRun rows = run("--shape 8,4,16 --format binary \"" + path(input) + "\"");
            ASSERT_EQ(rows.status, 0) << rows.err;
            expect_same_bits(from_binary(rows.out), spectrum, "complex, text rows");
        }
        const ToolRun result = run(std::string("--real --shape 8,4,16 --format binary --threads 3 ") +
                                   (binary ? "--binary " : "") + "\"" + path(input) + "\"");
        ASSERT_EQ(result.status, 0) << result.err;
        expect_same_bits(from_binary(result.out), half, std::string("real, ") + input);
    }
    write("half.bin", as_binary(half));
    const ToolRun back = run("--real --inverse --binary --shape 8,4,16 --format binary \"" + path("half.bin") + "\"");
    ASSERT_EQ(back.status, 0) << back.err;
    std::vector<double> expected(n);
    fftdemo_real_inverse(real, half.data(), expected.data());
    EXPECT_EQ(back.out, reals_as_binary(expected));
    fftdemo_plan_destroy(complex);
    fftdemo_plan_destroy(real);
    // The text form: the shape, then a row a line.
    EXPECT_EQ(run("--shape 2,2 --format csv", "1 2\n3,4\n").out, "# shape 2,2\n10,0,-2,0\n-4,0,0,0\n");
}


// A row of text as long as its values need: a 2 x 65536 image as
// numpy.savetxt('%.17g') writes it, 1.3 MB a row, was refused for a line
// limit of 1 MiB.
TEST_F(ToolTest, ARowOfTextIsAsLongAsItsValuesNeed) {
    const std::size_t columns = 65536;
    const std::vector<double> reals = random_reals(2 * columns, 7);
    std::string text;
    for (std::size_t k = 0; k < reals.size(); ++k) {
        char digits[32];
        std::snprintf(digits, sizeof digits, "%.17g", reals[k] / 7);
        text += digits;
        text += (k % columns == columns - 1) ? "\n" : " ";
    }
    ASSERT_GT(text.size() / 2, std::size_t{1} << 20);
    write("wide.txt", text);
    // The values as the text holds them, which %.17g gives back exactly.
    std::vector<double> values(reals.size());
    std::istringstream numbers(text);
    for (double& value : values) numbers >> value;
    const std::size_t dims[] = {2, columns};
    fftdemo_plan* plan = nullptr;
    ASSERT_EQ(fftdemo_plan_create_nd_real(&plan, 2, dims), FFTDEMO_OK);
    std::vector<fftdemo_complex> spectrum(2 * (columns / 2 + 1));
    fftdemo_real_forward(plan, values.data(), spectrum.data());
    fftdemo_plan_destroy(plan);
    const ToolRun result = run("--real --shape 2,65536 --format binary " + quoted(path("wide.txt")));
    ASSERT_EQ(result.status, 0) << result.err;
    expect_same_bits(from_binary(result.out), spectrum, "2 x 65536 as text");
}

}  // namespace
