// SPDX-License-Identifier: MIT
// The program's whole expected output, kept in tests/data/expected_output.txt.
#pragma once

#include <string>

#include "test_output.h"

inline std::string expected_output() { return read_file(EXPECTED_OUTPUT_PATH); }

// Its first table, the signal: a header, 32 rows and a blank line.
inline std::string expected_signal_table() {
    const auto lines = split_lines(expected_output());
    std::string table;
    for (std::size_t i = 0; i < 34 && i < lines.size(); ++i) table += lines[i];
    return table;
}
