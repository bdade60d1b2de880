// SPDX-License-Identifier: MIT
// The table that the demo and fftdemo-transform write: a header line, one
// row per value, a blank line, every line ended by CR LF. A row is the row
// number in two columns, two blanks, `re`, one blank and `im`, each number
// as format_fixed renders it (number_format.h).
#pragma once

#include <string_view>

namespace table_format {

// The header, "  no.   real" and a tab and "imaginary", without its line end.
constexpr std::string_view HEADER = "  no.   real\timaginary";
constexpr std::string_view LINE_END = "\r\n";
// The header of a table of real values, whose rows have `re` alone.
constexpr std::string_view REAL_HEADER = "  no.   real";
// Between the row number and `re`, and between `re` and `im`.
constexpr std::string_view BEFORE_RE = "  ";
constexpr std::string_view BEFORE_IM = " ";

}  // namespace table_format
