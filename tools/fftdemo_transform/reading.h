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
// The most bytes an input may have: room for 2^27 samples of text with
// their comments, or of audio of several channels (8 GiB, 64 bytes a
// sample).
constexpr std::size_t MAX_INPUT_BYTES = (MAX_SAMPLES + 1) * 64;

struct Samples {
    std::vector<fftdemo_complex> values;
    double sample_rate = 0;  // an audio file's; 0 for the other forms
};

// Every byte of the file `name`, or of standard input where it is empty or
// "-", read into a buffer, up to MAX_INPUT_BYTES.
class Input {
public:
    // False, with `error` set, when the input cannot be read or is longer
    // than any input of at most 2^27 samples.
    bool read(const std::string& name, std::string& error);
    std::string_view bytes() const { return buffer_; }

private:
    std::string buffer_;
};

// Text: one sample a line, "re" or "re im", the two separated by blanks or a
// comma; blank lines and lines whose first non-blank is '#' are skipped.
bool parse_text(std::string_view bytes, std::vector<fftdemo_complex>& values, std::string& error,
                Progress& progress);

// Raw little-endian float64 pairs, re then im.
bool parse_binary(std::string_view bytes, std::vector<fftdemo_complex>& values, std::string& error);

// Whether the bytes are audio of a format that libsndfile reads; if so, the
// samples of `channel` (from 1), as real values, and the sample rate. Where
// they are not, `error` holds libsndfile's reason. Always false where the
// program is built without libsndfile.
bool parse_audio(std::string_view bytes, unsigned channel, Samples& samples, std::string& error,
                 bool& is_audio);

// Whether this build reads audio.
bool reads_audio();

// The name of the audio format that the bytes start as by their magic
// number (WAV, FLAC, Ogg, ...), or null.
const char* audio_format_of(std::string_view bytes);

}  // namespace fftdemo_tool
