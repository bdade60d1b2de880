// SPDX-License-Identifier: MIT
// The transforms that the options ask for, through the engine's C
// interface: the frames of a signal as one batch, complex or real, forward
// or back; or one array of --shape through a grid plan.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "fftdemo.h"
#include "tools/fftdemo_transform/framing.h"
#include "tools/fftdemo_transform/options.h"

namespace fftdemo_tool {

// What is computed: the arrays to transform, and the two sides of a real
// transform.
struct Work {
    Framing framing;
    std::vector<fftdemo_complex> arrays;   // complex arrays, transformed in place
    std::vector<double> reals;             // the real side of a real transform
    std::vector<fftdemo_complex> spectra;  // the other side
    std::size_t rows = 0;                  // of each table of the result
};

// The transforms of the signal in the arrays of `work.framing`; false, with
// `error` set, where they cannot be made. The signal may be taken over.
bool transform(const Options& options, std::vector<fftdemo_complex>& signal, Work& work, std::string& error);

// The array of --shape transformed, in `result`: complex values, or reals
// as values with no imaginary part. The values may be taken over. False,
// with `error` set, where it cannot be.
bool transform_array(const Options& options, std::vector<fftdemo_complex>& values,
                     std::vector<fftdemo_complex>& result, std::string& error);

// Real values as complex ones with no imaginary part, which a table of
// real values writes as the real parts alone.
std::vector<fftdemo_complex> as_values(const std::vector<double>& reals);

// The number of values of an array of `dims`.
std::size_t product(const std::vector<std::size_t>& dims);

}  // namespace fftdemo_tool
