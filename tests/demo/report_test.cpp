// SPDX-License-Identifier: MIT
// The table report written to a stream: its header, rows, blank line and
// CR LF line ends.
#include "demo/report.h"

#include <gtest/gtest.h>

#include "test_output.h"

namespace {

std::string table_of(const Complex* data, std::int16_t count) {
    CapturedStream out;
    print_table(out.get(), data, count);
    return out.contents();
}

const std::string HEADER = "  no.   real\timaginary\r\n";

TEST(PrintTable, EmptyTableIsHeaderAndBlankLine) {
    EXPECT_EQ(table_of(nullptr, 0), HEADER + "\r\n");
}

TEST(PrintTable, RowsFollowTheHeaderWithCrLf) {
    // Each value probes a rounding edge: 1.0 / 512 is exactly 0.001953125, a tie that must round
    // up to 0.00195313; negative zero prints without its sign, while -1e-9 rounds to zero but
    // keeps it; and 123456.0 makes its row one character longer instead of being cut.
    const Complex data[] = {{-28.66, 0.0}, {1.0 / 512, -0.0}, {-1e-9, 123456.0}};
    EXPECT_EQ(table_of(data, 3), HEADER +
                                     " 0    -28.66000000     0.00000000\r\n"
                                     " 1      0.00195313     0.00000000\r\n"
                                     " 2     -0.00000000 123456.00000000\r\n"
                                     "\r\n");
}

TEST(PrintTable, RowNumbersStayInTwoColumns) {
    Complex data[32] = {};
    const auto lines = split_lines(table_of(data, 32));
    ASSERT_EQ(lines.size(), 34u);
    EXPECT_EQ(lines[1 + 7], " 7      0.00000000     0.00000000\r\n");
    EXPECT_EQ(lines[1 + 31], "31      0.00000000     0.00000000\r\n");
}

// The count is signed: were -1 taken as 65535, rows would be read through the null pointer.
TEST(PrintTable, NegativeCountWritesNoRows) {
    EXPECT_EQ(table_of(nullptr, -1), HEADER + "\r\n");
}

}  // namespace
