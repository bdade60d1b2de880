// SPDX-License-Identifier: MIT
// fftdemo_transform_columns: each column of a row-major array against
// fftdemo_transform of its values copied out, bit for bit, for lengths of
// every kind of plan, counts that fill the lanes and counts that leave a
// strip over, on one thread and on three; and its refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "fftdemo.h"

namespace {

struct Shape {
    std::size_t length, count;
};

class Columns : public testing::TestWithParam<Shape> {};

TEST_P(Columns, EachHasTheBitsOfItsTransformAlone) {
    const auto [length, count] = GetParam();
    fftdemo_plan* plan = nullptr;
    ASSERT_EQ(fftdemo_plan_create(&plan, length), FFTDEMO_OK);
    std::vector<fftdemo_complex> data(length * count);
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = {std::sin(0.37 * double(i)), std::cos(1.3 * double(i))};
    for (const int direction : {FFTDEMO_FORWARD, FFTDEMO_INVERSE}) {
        for (const unsigned threads : {1u, 3u}) {
            std::vector<fftdemo_complex> expected(data.size()), column(length);
            for (std::size_t c = 0; c < count; ++c) {
                for (std::size_t r = 0; r < length; ++r) column[r] = data[r * count + c];
                ASSERT_EQ(fftdemo_transform(plan, column.data(), direction), FFTDEMO_OK);
                for (std::size_t r = 0; r < length; ++r) expected[r * count + c] = column[r];
            }
            std::vector<fftdemo_complex> got = data;
            ASSERT_EQ(fftdemo_transform_columns(plan, got.data(), count, direction, threads), FFTDEMO_OK);
            EXPECT_EQ(std::memcmp(got.data(), expected.data(), got.size() * sizeof(fftdemo_complex)), 0)
                << length << " rows of " << count << ", direction " << direction << ", " << threads << " threads";
        }
    }
    fftdemo_plan_destroy(plan);
}

// Powers of two in the lanes and copied (2^12), a mixed radix, a prime of
// Rader's and one of the chirp's; counts of one column, a strip and one
// more, whole vectors and a part.
INSTANTIATE_TEST_SUITE_P(Shapes, Columns,
                         testing::Values(Shape{64, 1}, Shape{64, 17}, Shape{16, 8}, Shape{256, 24}, Shape{4096, 5},
                                         Shape{12, 9}, Shape{7, 16}, Shape{23, 3}, Shape{1, 4}));

TEST(ColumnsRefused, ForOtherPlansAndArguments) {
    fftdemo_plan *plan = nullptr, *real = nullptr, *grid = nullptr;
    ASSERT_EQ(fftdemo_plan_create(&plan, 8), FFTDEMO_OK);
    ASSERT_EQ(fftdemo_plan_create_real(&real, 8), FFTDEMO_OK);
    const std::size_t dims[2] = {8, 8};
    ASSERT_EQ(fftdemo_plan_create_nd(&grid, 2, dims), FFTDEMO_OK);
    std::vector<fftdemo_complex> data(64, fftdemo_complex{1, 2});
    const std::vector<fftdemo_complex> kept = data;
    EXPECT_EQ(fftdemo_transform_columns(real, data.data(), 8, FFTDEMO_FORWARD, 1), FFTDEMO_ERROR_ARGUMENT);
    EXPECT_EQ(fftdemo_transform_columns(grid, data.data(), 8, FFTDEMO_FORWARD, 1), FFTDEMO_ERROR_ARGUMENT);
    EXPECT_EQ(fftdemo_transform_columns(nullptr, data.data(), 8, FFTDEMO_FORWARD, 1), FFTDEMO_ERROR_ARGUMENT);
    EXPECT_EQ(fftdemo_transform_columns(plan, nullptr, 8, FFTDEMO_FORWARD, 1), FFTDEMO_ERROR_ARGUMENT);
    EXPECT_EQ(fftdemo_transform_columns(plan, data.data(), 8, 0, 1), FFTDEMO_ERROR_ARGUMENT);
    EXPECT_EQ(fftdemo_transform_columns(plan, data.data(), SIZE_MAX / 4, FFTDEMO_FORWARD, 1), FFTDEMO_ERROR_ARGUMENT);
    EXPECT_EQ(fftdemo_transform_columns(plan, data.data(), 0, FFTDEMO_FORWARD, 1), FFTDEMO_OK);
    EXPECT_EQ(std::memcmp(data.data(), kept.data(), data.size() * sizeof(fftdemo_complex)), 0);
    fftdemo_plan_destroy(plan);
    fftdemo_plan_destroy(real);
    fftdemo_plan_destroy(grid);
}

}  // namespace
