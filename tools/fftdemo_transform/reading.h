// SPDX-License-Identifier: MIT
// The samples of the input: its bytes read whole, then taken as audio (where
// libsndfile is built in and knows the format), as raw float64 pairs, or as
// text. Every sample is checked to be finite. A failure gives the one line
// that says what is wrong, with the line number and text of a bad line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "fftdemo.h"

namespace fftdemo_tool {

class Progress;

// The most samples an input may hold: 2^27, and one more, so that an input
// one sample too long is told so (the largest transform of the tool).
constexpr std::size_t MAX_SAMPLES = std::size_t{1} << 27;
extern const char* const TOO_MANY_SAMPLES;

struct Samples {
    std::vector<fftdemo_complex> values;
    double sample_rate = 0;  // an audio file's; 0 for the other forms
};

// Every byte of the file `name`, or of standard input where it is empty or
// "-": a regular file mapped into memory where the system can, otherwise
// read into a buffer.
class Input {
public:
    Input() = default;
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // False, with `error` set, when the input cannot be read.
    bool read(const std::string& name, std::string& error);
    std::string_view bytes() const { return mapped_ != nullptr ? std::string_view(mapped_, mapped_size_) : buffer_; }

private:
    std::string buffer_;
    const char* mapped_ = nullptr;
    std::size_t mapped_size_ = 0;
};

// Text: one sample a line, "re" or "re im", the two separated by blanks or a
// comma; blank lines and lines whose first non-blank is '#' are skipped.
bool parse_text(std::string_view bytes, std::vector<fftdemo_complex>& values, std::string& error,
                Progress& progress);

// Raw little-endian float64 pairs, re then im.
bool parse_binary(std::string_view bytes, std::vector<fftdemo_complex>& values, std::string& error);

// Whether the bytes are audio of a format that libsndfile reads; if so, the
// samples of `channel` (from 1), as real values, and the sample rate. Always
// false where the program is built without libsndfile.
bool parse_audio(std::string_view bytes, unsigned channel, Samples& samples, std::string& error,
                 bool& is_audio);

// Whether this build reads audio.
bool reads_audio();

}  // namespace fftdemo_tool
