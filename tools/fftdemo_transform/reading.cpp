// SPDX-License-Identifier: MIT
// Reading the input a chunk at a time, and parsing it with std::from_chars.
#include "tools/fftdemo_transform/reading.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include <filesystem>
#include <system_error>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "tools/fftdemo_transform/progress.h"

namespace fftdemo_tool {

// Turns input bytes into finite complex samples, appended to a vector the caller owns and must
// keep alive while a parser refers to it. Source hands out chunks and counts them against the byte
// limit; the text parsers split chunks into lines and BinaryParser into fixed-size samples, each
// carrying an unfinished piece over to the next chunk. Chunks go to feed in order, stopping at the
// first false, and finish then settles what is left over. Errors travel in a string that must
// start empty, because Source::read also returns false at a normal end of input.
const char* const TOO_MANY_SAMPLES = "the input holds more than 2^27 (134217728) samples";

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Gives `end` when only blanks are left, so callers compare the result with the end before they
// read through it. A CR is not a blank here.
const char* skip_blanks(const char* p, const char* end) {
    while (p < end && is_blank(*p)) ++p;
    return p;
}

// One number at p, a leading '+' allowed, as R; the end of its text, or null.
template <class R>
const char* parse_as(const char* p, const char* end, R& value) {
    // std::from_chars takes no leading '+', so one is stepped over. In "+-5" it stays, which makes
    // the parse fail instead of giving -5.
    if (p < end && *p == '+' && p + 1 < end && *(p + 1) != '-') ++p;
    const auto [next, error] = std::from_chars(p, end, value, std::chars_format::general);
    // A value out of range is still a number, rounded as strtod and numpy
    // round it: too small, to zero of its sign; too large, to an infinity,
    // which is caught as not finite.
    if (error == std::errc::result_out_of_range) {
        // strtod and strtof need a terminating null, which the input view lacks, so just the
        // number's characters are copied. "1e-400" becomes 0 here, and "1e400" an infinity that
        // LineParser::append refuses.
        const std::string text(p, next);
        if constexpr (sizeof(R) == sizeof(float)) {
            value = std::strtof(text.c_str(), nullptr);
        } else {
            value = std::strtod(text.c_str(), nullptr);
        }
        return next;
    }
    return error == std::errc() ? next : nullptr;
}

// The number at p as a double, or as the float nearest it for float32.
const char* parse_number(const char* p, const char* end, double& value, SampleType type) {
    if (type == SampleType::Float64) return parse_as(p, end, value);
    // Parsing straight to float rounds the decimal text once; going through a double first could
    // round twice and land on a neighbouring float.
    float single = 0;
    const char* next = parse_as(p, end, single);
    value = single;
    return next;
}

std::string too_long(const std::string& what) {
    return what + " is longer than any input of at most 2^27 samples (" + std::to_string(MAX_INPUT_BYTES) +
           " bytes)";
}

// The line in quotes, its first 60 characters, each byte that is not
// printable ASCII as \xHH (a tab as \t), so that nothing reaches the
// terminal but the message.
std::string quoted(std::string_view line) {
    // The count is of input bytes, before escaping, so the quoted text can be longer: an escape
    // byte 0x1b alone prints as the four characters \x1b.
    constexpr std::size_t SHOWN = 60;
    std::string text(1, '\'');
    for (const char c : line.substr(0, SHOWN)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == '\t') {
            // A backslash is doubled further down, so a literal \x41 in the input cannot be
            // mistaken for an escaped byte.
            text += "\\t";
        } else if (byte < 0x20 || byte >= 0x7f || byte == '\\') {
            constexpr char DIGITS[] = "0123456789abcdef";
            text += byte == '\\' ? std::string("\\\\") : std::string("\\x") + DIGITS[byte >> 4] + DIGITS[byte & 0xf];
        } else {
            text += c;
        }
    }
    text.append(line.size() > SHOWN ? "...'" : "'");
    return text;
}

}  // namespace

bool Source::open(const std::string& name, std::string& error) {
    from_stdin_ = name.empty() || name == "-";
    what_ = from_stdin_ ? std::string("standard input") : "'" + name + "'";
    file_ = from_stdin_ ? stdin : std::fopen(name.c_str(), "rb");
    if (file_ == nullptr) {
        error = "cannot read '" + name + "': " + std::strerror(errno);
        return false;
    }
#ifdef _WIN32
    // In text mode Windows would translate line ends and treat Ctrl-Z as the end of the input,
    // which would corrupt raw samples.
    if (from_stdin_) _setmode(_fileno(stdin), _O_BINARY);
#endif
    // A regular file longer than any input is refused before a byte is read.
    std::error_code unknown;
    // Where the size cannot be had, `unknown` is set, size_ stays 0 and the limit rests on the
    // running count in read.
    const auto size = from_stdin_ ? std::uintmax_t{0} : std::filesystem::file_size(name, unknown);
    if (!from_stdin_ && !unknown) {
        size_ = size;
        // The limit is (2^27 + 1) * 64 = 8589934656 bytes; a file of exactly that size passes. On
        // refusal file_ stays open until the destructor closes it.
        if (size > MAX_INPUT_BYTES) {
            error = too_long(what_);
            return false;
        }
    }
    return true;
}

// Standard input belongs to the process, so it is left open.
Source::~Source() {
    if (file_ != nullptr && !from_stdin_) std::fclose(file_);
}

bool Source::read(std::string& into, std::size_t most, std::string& error) {
    // Read, not mapped: a file that shrinks while it is read then ends
    // early instead of faulting.
    char chunk[1 << 16];
    const std::size_t got = std::fread(chunk, 1, std::min(sizeof chunk, most), file_);
    // No bytes means the end or a failure, and only a set `error` tells them apart. A `most` of 0
    // would look like the end too.
    if (got == 0) {
        if (std::ferror(file_) != 0) error = "cannot read " + what_ + ": " + std::strerror(errno);
        return false;
    }
    // Tested before the append, so the chunk that crosses the limit never reaches `into`. This
    // also bounds inputs with no known size, such as a pipe.
    if (read_ + got > MAX_INPUT_BYTES) {
        error = too_long(what_);
        return false;
    }
    read_ += got;
    into.append(chunk, got);
    return true;
}

// Success is judged by `error` being empty, so a message left from an earlier call would make a
// complete read count as failed.
bool Source::read_all(std::string& into, std::string& error) {
    while (read(into, std::size_t{1} << 16, error)) {
    }
    return error.empty();
}

// With the chunks "1 2\n3" and " 4\n", the first call parses "1 2" and keeps "3"; the second joins
// it to " 4" and parses "3 4".
bool LineParser::feed(std::string_view bytes, std::string& error) {
    // The part of a line that the last chunk ended in comes first.
    while (!bytes.empty()) {
        const std::size_t line_end = bytes.find('\n');
        if (line_end == std::string_view::npos) {
            // Bounds what partial_ may hold, so input without line ends cannot fill memory. The
            // number is line_number_ + 1 because take_line, which does the counting, has not seen
            // this line yet.
            if (partial_.size() + bytes.size() > max_line_) {
                error = "line " + std::to_string(line_number_ + 1) + " is longer than " + std::to_string(max_line_) +
                        " bytes: " + quoted(partial_.empty() ? bytes : std::string_view(partial_));
                return false;
            }
            partial_.append(bytes);
            return true;
        }
        bool ok = true;
        if (partial_.empty()) {
            ok = take_line(bytes.substr(0, line_end), error);
        } else {
            partial_.append(bytes.substr(0, line_end));
            // The view passed points into partial_, so the clear must come after the call.
            ok = take_line(partial_, error);
            partial_.clear();
        }
        if (!ok) return false;
        bytes.remove_prefix(line_end + 1);
    }
    return true;
}

bool LineParser::finish(std::string& error) {
    if (partial_.empty()) return true;
    const std::string last = std::move(partial_);
    // A moved-from string has an unspecified value; clearing it makes a second finish find nothing
    // to do.
    partial_.clear();
    return take_line(last, error);
}

bool LineParser::take_line(std::string_view text, std::string& error) {
    // Counted before blank and comment lines are skipped, so messages give the line's true place
    // in the input.
    ++line_number_;
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    const char* q = skip_blanks(text.data(), text.data() + text.size());
    if (q == text.data() + text.size() || *q == '#') return true;
    return take_values(text, error);
}

std::string LineParser::refusal(std::string_view what, std::string_view line) const {
    return "line " + std::to_string(line_number()) + " " + std::string(what) + ": " + quoted(line);
}

bool LineParser::append(const fftdemo_complex& value, std::string_view line, std::string& error) {
    if (!std::isfinite(value.re) || !std::isfinite(value.im)) {
        error = refusal("holds a value that is not finite", line);
        return false;
    }
    // The vector may grow to 2^27 + 1 values, the extra one showing that the input is too long;
    // the value after that is refused here.
    if (values_.size() == MAX_SAMPLES + 1) {
        error = TOO_MANY_SAMPLES;
        return false;
    }
    values_.push_back(value);
    return true;
}

// Each pass parses one number and steps over blanks with at most one comma among them. "1, 2 3,"
// gives three values, the trailing comma being accepted, while "1,,2" fails because no number
// starts at the second comma.
bool RowParser::take_values(std::string_view line, std::string& error) {
    const char* const stop = line.data() + line.size();
    const char* q = skip_blanks(line.data(), stop);
    std::size_t taken = 0;
    while (q != stop) {
        double value = 0;
        q = parse_number(q, stop, value, type_);
        const char* after = q == nullptr ? nullptr : skip_blanks(q, stop);
        if (after != nullptr && after < stop && *after == ',') after = skip_blanks(after + 1, stop);
        // A number, then the line's end or a separator before the next.
        if (q == nullptr || (after == q && after != stop)) {
            error = refusal("is not a row of numbers", line);
            return false;
        }
        if (!append({value, 0.0}, line, error)) return false;
        ++taken;
        q = after;
    }
    // The count is known only once the line is used up, so the values of a row of the wrong length
    // are already in values_ when this fails.
    if (taken != row_) {
        error = "line " + std::to_string(line_number()) + " holds " + std::to_string(taken) + " value" +
                (taken == 1 ? "" : "s") + ", not a row of " + std::to_string(row_);
        return false;
    }
    return true;
}

// A null q marks a malformed line from any branch. "1", "1 2" and "1 , 2" pass; "1,", "1x" and "1
// 2 3" do not. A lone number keeps an imaginary part of 0.
bool TextParser::take_values(std::string_view line, std::string& error) {
    const char* const stop = line.data() + line.size();
    fftdemo_complex value{0.0, 0.0};
    const char* q = parse_number(skip_blanks(line.data(), stop), stop, value.re, type_);
    bool two_numbers = false;
    if (q != nullptr) {
        const char* after = skip_blanks(q, stop);
        if (after < stop && *after == ',') {
            after = skip_blanks(after + 1, stop);
            q = after == stop ? nullptr : parse_number(after, stop, value.im, type_);
            two_numbers = true;
        } else if (after < stop && after != q) {
            q = parse_number(after, stop, value.im, type_);
            two_numbers = true;
        } else if (after < stop) {
            q = nullptr;  // no separator before what follows
        }
        if (q != nullptr && skip_blanks(q, stop) != stop) q = nullptr;
    }
    if (q == nullptr) {
        error = refusal("is not one or two numbers", line);
        return false;
    }
    // Two numbers are refused for real input even when the second is 0. The shape of the line is
    // tested first, so "1 2 3" gets the general message.
    if (real_ && two_numbers) {
        error = refusal("holds two numbers, and --real takes one real sample a line", line);
        return false;
    }
    return append(value, line, error);
}

namespace {

// The little-endian float64 or float32 (of `bytes` 8 or 4) at `at`, as a
// double.
double little_endian(const char* at, std::size_t bytes) {
    if (bytes == sizeof(float)) {
        std::uint32_t bits = 0;
        // memcpy reads from any alignment, and bit_cast then reinterprets the bits without
        // breaking aliasing rules.
        std::memcpy(&bits, at, sizeof bits);
        if constexpr (std::endian::native == std::endian::big) bits = __builtin_bswap32(bits);
        return static_cast<double>(std::bit_cast<float>(bits));
    }
    std::uint64_t bits = 0;
    std::memcpy(&bits, at, sizeof bits);
    if constexpr (std::endian::native == std::endian::big) bits = __builtin_bswap64(bits);
    return std::bit_cast<double>(bits);
}

}  // namespace

// Between calls partial_ holds less than one sample. For float64 pairs of 16 bytes, a 20-byte
// chunk yields one sample and keeps 4 bytes, and the next call takes 12 more to complete the
// second.
bool BinaryParser::feed(std::string_view bytes, std::string& error) {
    while (!bytes.empty()) {
        const std::size_t taken = std::min(sample_bytes_ - partial_.size(), bytes.size());
        partial_.append(bytes.substr(0, taken));
        bytes.remove_prefix(taken);
        if (partial_.size() < sample_bytes_) return true;
        fftdemo_complex value{0.0, 0.0};
        double* const parts[2] = {&value.re, &value.im};
        // Runs once for real samples, leaving the imaginary part 0, and twice for pairs.
        for (std::size_t p = 0; p * real_bytes_ < sample_bytes_; ++p) *parts[p] = little_endian(partial_.data() + p * real_bytes_, real_bytes_);
        partial_.clear();
        if (!std::isfinite(value.re) || !std::isfinite(value.im)) {
            // The number counts from 0: it is how many samples were stored before this one.
            error = "sample " + std::to_string(values_.size()) + " of the binary input is not finite";
            return false;
        }
        if (values_.size() == MAX_SAMPLES + 1) {
            error = TOO_MANY_SAMPLES;
            return false;
        }
        values_.push_back(value);
        bytes_ += sample_bytes_;
    }
    return true;
}

bool BinaryParser::finish(std::string& error) {
    if (partial_.empty()) return true;
    const std::string type = real_bytes_ == sizeof(double) ? "float64" : "float32";
    // bytes_ covers whole samples only, so the leftover is added: 16 + 4 reports 20 bytes.
    error = "the binary input is truncated: its " + std::to_string(bytes_ + partial_.size()) + " bytes are not whole " +
            (sample_bytes_ == real_bytes_ ? type + " reals (" + std::to_string(real_bytes_) + " bytes each)"
                                          : "pairs of " + type + " (" + std::to_string(sample_bytes_) + " bytes each)");
    return false;
}

// The names are string literals, so the caller never frees the result.
const char* audio_format_of(std::string_view bytes) {
    struct Magic {
        std::string_view start;
        std::size_t at;
        std::string_view then;
        const char* name;
    };
    // RIFF and FORM are general containers, so their entries also need a second tag at offset 8;
    // where `then` is empty, the opening bytes decide alone.
    static constexpr Magic MAGICS[] = {
        {"RIFF", 8, "WAVE", "WAV"}, {"RIFX", 8, "WAVE", "WAV"},  {"RF64", 8, "WAVE", "WAV"},
        {"fLaC", 0, "", "FLAC"},    {"OggS", 0, "", "Ogg"},      {"FORM", 8, "AIFF", "AIFF"},
        {"FORM", 8, "AIFC", "AIFF"}, {".snd", 0, "", "AU"},      {"caff", 0, "", "CAF"},
        {"wvpk", 0, "", "WavPack"}, {"MAC ", 0, "", "Monkey's Audio"},
    };
    for (const Magic& magic : MAGICS) {
        if (bytes.substr(0, magic.start.size()) == magic.start &&
            (magic.then.empty() || bytes.substr(magic.at, magic.then.size()) == magic.then)) {
            return magic.name;
        }
    }
    return nullptr;
}

}  // namespace fftdemo_tool
