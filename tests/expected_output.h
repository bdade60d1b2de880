// The program's whole expected output, kept in tests/data/expected_output.txt.
#pragma once

#include <string>

#include "test_output.h"

inline std::string expected_output() { return read_file(EXPECTED_OUTPUT_PATH); }
