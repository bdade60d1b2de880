// SPDX-License-Identifier: MIT
// The output's forms: tables as fftdemo prints them (its columns and CR LF
// line ends, the row number in full), CSV (index,re,im, each number in the
// shortest digits that read back to the same double, or float for float32,
// LF line ends), or raw little-endian float64 or float32 pairs, written to a
// stream (destination.h opens the file).
#pragma once

#include <cstddef>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "fftdemo.h"
#include "tools/fftdemo_transform/options.h"

namespace fftdemo_tool {

class Progress;

// What a table's columns hold: re and im, magnitude and phase, or real
// samples alone (re), which CSV's header names (index,re,im,
// index,magnitude,phase or index,value); fftdemo's table has one header for
// the first two, and "  no.   real" for real samples.
enum class Columns { Complex, Polar, Real };

// One table: its values, what their columns hold, and, where above 0, the
// hertz of one row, which adds a last column "hertz" (row k at k times it).
struct Table {
    std::span<const fftdemo_complex> values;
    Columns columns = Columns::Complex;
    double row_hertz = 0;
    SampleType type = SampleType::Float64;  // float32: values that are floats, written as floats
};

// One table in `format`, its progress counted from `done_before`; false,
// the rest unformatted, once a write has failed (the stream's error state
// keeps it for Destination::commit to report). A table's row numbers are
// as wide as its largest, and at least two columns. In binary, real
// samples are single float64s and the hertz are left out.
bool write_table(std::FILE* out, const Table& table, Format format, Progress& progress, std::size_t done_before);
// What the tables are, as comment lines that the picture tool reads: the
// rate of the samples, "# sample_rate R", where above 0; "# real N" where
// the tables are one-sided spectra of N real samples (or the rows of an
// array are, of rows of N); "# frames F hop H"
// where they are the F frames of --frames. None in binary.
struct Description {
    double sample_rate = 0;
    std::size_t real_size = 0;
    std::size_t frames = 0;
    std::size_t hop = 0;
};

void write_description(std::FILE* out, const Description& description, Format format);
// The rows of one array of `dims` (the last varying fastest), a line each
// after a line "# shape D0,D1[,D2]": its values as re and im side by side,
// or re alone where `real`, separated by commas in CSV (shortest digits,
// LF) and by blanks in the table form (fixed digits, CR LF); raw float64 in
// binary, as write_table writes them; float32 values as floats.
bool write_rows(std::FILE* out, std::span<const fftdemo_complex> values, const std::vector<std::size_t>& dims, bool real,
                Format format, SampleType type, Progress& progress);

// What separates two tables of one output: a blank line in CSV (a table
// ends in one of its own); nothing in binary.
void write_separator(std::FILE* out, Format format);

}  // namespace fftdemo_tool
