// The program's whole expected output, kept in tests/data/expected_output.txt.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

inline std::string expected_output() {
    std::ifstream in(EXPECTED_OUTPUT_PATH, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
