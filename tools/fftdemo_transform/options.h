// SPDX-License-Identifier: MIT
// fftdemo-transform's command line: what it reads, what it computes and how
// it writes it. Parsing gives the options, or the one line that says what is
// wrong with the command line.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace fftdemo_tool {

enum class Format { Table, Csv, Binary };

// The samples' type: of raw input and output, and the precision of the
// transforms (the engine's double or single calls).
enum class SampleType { Float64, Float32 };

// The window that each frame is multiplied by before a forward transform:
// periodic, of the frame's length N, sample n at angle 2*pi*n/N.
enum class Window { None, Hann, Hamming, Blackman };

// The most threads that the engine runs a call on.
constexpr unsigned MAX_THREADS = 256;

struct Options {
    std::string input;        // a file name; empty for standard input
    std::string output;       // a file name (-o); empty for standard output
    bool binary_input = false;
    unsigned channel = 1;     // of an audio file, from 1
    bool channel_given = false;
    bool pad = false;
    bool inverse = false;
    bool real = false;        // real samples to the one-sided spectrum, or back with --inverse
    Window window = Window::None;
    std::size_t frame_size = 0;  // --frames: the length of each frame; 0: one transform of it all
    std::size_t hop = 0;         // --hop: from one frame's start to the next; 0: frame_size
    std::vector<std::size_t> shape;  // --shape: the dims of one 2-D or 3-D array; empty: 1-D
    std::size_t length = 0;   // --length: the real samples of --real --inverse; 0: 2 (values - 1)
    bool polar = false;
    bool all = false;
    unsigned threads = 1;     // 0: one per processor
    double sample_rate = 0;   // --sample-rate, or the audio file's; 0 where unknown
    Format format = Format::Table;
    SampleType type = SampleType::Float64;  // --type
    bool timings = false;     // the time of each step, on standard error
    bool help = false;
    bool version = false;
};

// The options of argv, or, in `error`, the line that says why there are none.
std::optional<Options> parse_options(int argc, char** argv, std::string& error);

// The usage text, ending in a newline.
const char* usage_text();

}  // namespace fftdemo_tool
