// SPDX-License-Identifier: MIT
// The table report: a header line, one row per value and a blank line.
//
// The layout is table_format.h's: every line ends in CR LF, written by the
// report itself, so the stream it writes to must not translate line ends.
#pragma once

#include <cstdint>
#include <cstdio>

#include "transform/fft.h"

// Writes the table of the `count` values at `data` to `out`. A negative count
// writes no rows. Write errors are left in the stream's error state, and the
// table goes on.
void print_table(std::FILE* out, const Complex* data, std::int16_t count);
