// SPDX-License-Identifier: MIT
// The input as the options read it: audio by its magic number, read whole
// for libsndfile; raw float64 with --binary; text rows with --shape; and
// text samples otherwise, each parsed a chunk at a time as it is read.
// Every input is read and checked whole before anything is written.
#pragma once

#include <string>

#include "tools/fftdemo_transform/options.h"
#include "tools/fftdemo_transform/reading.h"

namespace fftdemo_tool {

class Progress;

// The samples of the input that `options` name; false, with `error` set,
// where it cannot be read or holds what the options do not take.
bool read_samples(const Options& options, Samples& samples, std::string& error, Progress& progress);

}  // namespace fftdemo_tool
