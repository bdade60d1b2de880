// SPDX-License-Identifier: MIT
// How the signal becomes the arrays that are transformed: one of it all,
// zero-padded to a power of two with --pad, or the frames of --frames, each
// multiplied by the window of --window. A window is periodic, as spectral
// analysis takes it (scipy.signal.get_window's default): of the frame's
// length N, sample n at angle a = 2*pi*n/N,
//   hann      0.5  - 0.5  cos a
//   hamming   0.54 - 0.46 cos a
//   blackman  0.42 - 0.5  cos a + 0.08 cos 2a
// and 1 where N is 1.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "fftdemo.h"
#include "tools/fftdemo_transform/options.h"

namespace fftdemo_tool {

// `count` arrays of `size` values, which start `hop` samples apart in the
// signal; the last ones may run past its end, into zeros.
struct Framing {
    std::size_t size = 0;
    std::size_t hop = 0;
    std::size_t count = 0;
};

// The arrays of a signal of `samples` values under the options, or, in
// `error`, why it has none. `notice`, where not empty, is a line to tell
// the user: the zeros that were padded, or the samples that no frame holds.
std::optional<Framing> frame(const Options& options, std::size_t samples, std::string& error, std::string& notice);

// The window's N values; all 1 for Window::None.
std::vector<double> window_values(Window window, std::size_t size);

// The arrays, one after another, each multiplied by the window: complex
// samples, or the real parts alone.
void cut(const std::vector<fftdemo_complex>& signal, const Framing& framing, Window window,
         std::vector<fftdemo_complex>& arrays);
void cut(const std::vector<fftdemo_complex>& signal, const Framing& framing, Window window,
         std::vector<double>& arrays);

}  // namespace fftdemo_tool
