// SPDX-License-Identifier: MIT
// The samples of the input: audio (where libsndfile is built in) by its
// magic number, read whole; otherwise raw float64 pairs or text, parsed a
// chunk at a time as they are read. Every sample is checked to be finite. A
// failure gives the one line that says what is wrong, with the line number
// and the text of a bad line.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "fftdemo.h"
#include "tools/fftdemo_transform/options.h"

namespace fftdemo_tool {

class Progress;

// The most samples an input may hold: 2^27, and one more, so that an input
// one sample too long is told so (the largest transform of the tool).
constexpr std::size_t MAX_SAMPLES = std::size_t{1} << 27;
extern const char* const TOO_MANY_SAMPLES;
// The bytes that a sample may take in any input: a value of text in any
// spelling with its share of comments, or a frame of audio of several
// channels.
constexpr std::size_t BYTES_A_SAMPLE = 64;
// The most bytes an input may have: room for 2^27 samples (8 GiB). A 64-bit
// count: 8 GiB is more than a 32-bit size_t holds.
constexpr std::uint64_t MAX_INPUT_BYTES = (std::uint64_t{MAX_SAMPLES} + 1) * BYTES_A_SAMPLE;

struct Samples {
    std::vector<fftdemo_complex> values;
    double sample_rate = 0;  // an audio file's; 0 for the other forms
};

// The input: the file `name`, or standard input where it is empty or "-",
// read a chunk at a time, never more than MAX_INPUT_BYTES in all.
class Source {
public:
    Source() = default;
    ~Source();
    Source(const Source&) = delete;
    Source& operator=(const Source&) = delete;

    // False, with `error` set, when the input cannot be opened, or is a file
    // longer than any input of at most 2^27 samples.
    bool open(const std::string& name, std::string& error);
    // Appends the next bytes, at most `most`, to `into`; false at the end,
    // or with `error` set where reading failed or went past MAX_INPUT_BYTES.
    bool read(std::string& into, std::size_t most, std::string& error);
    // Appends every byte that is left; false, with `error` set, on failure.
    bool read_all(std::string& into, std::string& error);
    // The file's size where it is a regular file, otherwise 0.
    std::uintmax_t size() const { return size_; }

private:
    std::FILE* file_ = nullptr;
    bool from_stdin_ = false;
    std::string what_;
    std::uintmax_t size_ = 0;
    std::uint64_t read_ = 0;
};

// Text, a chunk at a time, a line at a time: blank lines and lines whose
// first non-blank is '#' are skipped, and each other line, without its CR,
// goes to take_values. Only the values are kept, and the part of a line
// that a chunk ends in, so that memory goes to the values alone. A line is
// at most `max_line` bytes.
class LineParser {
public:
    virtual ~LineParser() = default;
    // False, with `error` set, at the first bad line, or past 2^27 samples.
    bool feed(std::string_view bytes, std::string& error);
    // The last line, where no line end follows it.
    bool finish(std::string& error);

    // The longest line of one or two numbers: far beyond them in any
    // spelling, with a comment.
    static constexpr std::size_t MAX_LINE = std::size_t{1} << 20;

protected:
    LineParser(std::vector<fftdemo_complex>& values, std::size_t max_line, SampleType type)
        : type_(type), values_(values), max_line_(max_line) {}
    // The values of one line; false, with `error` set, where it does not hold
    // what the parser takes.
    virtual bool take_values(std::string_view line, std::string& error) = 0;
    // Appends a value, checked to be finite; false, with `error` set, where
    // it is not, or is one past 2^27.
    bool append(const fftdemo_complex& value, std::string_view line, std::string& error);
    // The line "line N <what>: 'its text'", N the line's number.
    std::string refusal(std::string_view what, std::string_view line) const;
    std::size_t line_number() const { return line_number_; }
    // The numbers' type: float32 text is read as the float nearest it,
    // rounded once.
    SampleType type_;

private:
    bool take_line(std::string_view text, std::string& error);

    std::vector<fftdemo_complex>& values_;
    std::size_t max_line_;
    std::string partial_;
    std::size_t line_number_ = 0;
};

// One sample a line: "re" or "re im", the two separated by blanks or a
// comma, or "re" alone where the samples are real.
class TextParser : public LineParser {
public:
    TextParser(std::vector<fftdemo_complex>& values, bool real, SampleType type)
        : LineParser(values, MAX_LINE, type), real_(real) {}

private:
    bool take_values(std::string_view line, std::string& error) override;
    bool real_;
};

// Text rows of an array: each line holds the `row` real values of one row
// of the array's last dim, separated by blanks or commas, in at most
// BYTES_A_SAMPLE bytes a value (and at least MAX_LINE bytes a line).
class RowParser : public LineParser {
public:
    RowParser(std::vector<fftdemo_complex>& values, std::size_t row, SampleType type)
        : LineParser(values, std::max(MAX_LINE, row_bytes(row)), type), row_(row) {}

private:
    // A row's bytes at most, the most that a size_t holds where it holds no
    // more (a 32-bit one).
    static std::size_t row_bytes(std::size_t row) {
        return row > SIZE_MAX / BYTES_A_SAMPLE ? SIZE_MAX : row * BYTES_A_SAMPLE;
    }
    bool take_values(std::string_view line, std::string& error) override;
    std::size_t row_;
};

// Raw little-endian float64 pairs, re then im, or single float64 reals
// where the samples are real, a chunk at a time; or of float32, each read
// exactly into its double.
class BinaryParser {
public:
    BinaryParser(std::vector<fftdemo_complex>& values, bool real, SampleType type)
        : values_(values), real_bytes_(type == SampleType::Float32 ? sizeof(float) : sizeof(double)),
          sample_bytes_(real ? real_bytes_ : 2 * real_bytes_) {}
    bool feed(std::string_view bytes, std::string& error);
    // False, with `error` set, where the input ends inside a sample.
    bool finish(std::string& error);

private:
    std::vector<fftdemo_complex>& values_;
    std::size_t real_bytes_;
    std::size_t sample_bytes_;
    std::string partial_;
    std::size_t bytes_ = 0;
};

// Whether the bytes are audio of a format that libsndfile reads; if so, the
// samples of `channel` (from 1), as real values, and the sample rate. Where
// they are not, `error` holds libsndfile's reason. Always false where the
// program is built without libsndfile. The sizes in the header of a WAV
// stream that a pipe gave, placeholders, are set to what the bytes hold.
bool parse_audio(std::string& bytes, unsigned channel, Samples& samples, std::string& error, bool& is_audio);

// Whether this build reads audio.
bool reads_audio();

// The name of the audio format that the bytes start as by their magic
// number (WAV, FLAC, Ogg, ...), or null.
const char* audio_format_of(std::string_view bytes);

}  // namespace fftdemo_tool
