// SPDX-License-Identifier: MIT
// Reading the input: whole, then parsed from memory with std::from_chars.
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

const char* const TOO_MANY_SAMPLES = "the input holds more than 2^27 (134217728) samples";

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

const char* skip_blanks(const char* p, const char* end) {
    while (p < end && is_blank(*p)) ++p;
    return p;
}

// One number at p, a leading '+' allowed; the end of its text, or null.
const char* parse_number(const char* p, const char* end, double& value) {
    if (p < end && *p == '+' && p + 1 < end && *(p + 1) != '-') ++p;
    const auto [next, error] = std::from_chars(p, end, value, std::chars_format::general);
    // A value out of range is still a number, rounded as strtod and numpy
    // round it: too small, to zero of its sign; too large, to an infinity,
    // which is caught as not finite.
    if (error == std::errc::result_out_of_range) {
        value = std::strtod(std::string(p, next).c_str(), nullptr);
        return next;
    }
    return error == std::errc() ? next : nullptr;
}

std::string too_long(const std::string& what) {
    return what + " is longer than any input of at most 2^27 samples (" + std::to_string(MAX_INPUT_BYTES) +
           " bytes)";
}

// The line in quotes, its first 60 characters, each byte that is not
// printable ASCII as \xHH (a tab as \t), so that nothing reaches the
// terminal but the message.
std::string quoted(std::string_view line) {
    constexpr std::size_t SHOWN = 60;
    std::string text(1, '\'');
    for (const char c : line.substr(0, SHOWN)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == '\t') {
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

bool Input::read(const std::string& name, std::string& error) {
    const bool from_stdin = name.empty() || name == "-";
    const std::string what = from_stdin ? std::string("standard input") : "'" + name + "'";
    std::FILE* in = from_stdin ? stdin : std::fopen(name.c_str(), "rb");
    if (in == nullptr) {
        error = "cannot read '" + name + "': " + std::strerror(errno);
        return false;
    }
#ifdef _WIN32
    if (from_stdin) _setmode(_fileno(stdin), _O_BINARY);
#endif
    // Read, not mapped: a file that shrinks while it is read then ends
    // early instead of faulting. A regular file larger than any input is
    // refused before a byte is read, and any other input stops there.
    std::error_code unknown;
    const auto size = from_stdin ? std::uintmax_t{0} : std::filesystem::file_size(name, unknown);
    if (!from_stdin && !unknown && size > MAX_INPUT_BYTES) {
        std::fclose(in);
        error = too_long(what);
        return false;
    }
    if (!from_stdin && !unknown) buffer_.reserve(static_cast<std::size_t>(size));
    char chunk[1 << 16];
    std::size_t got;
    bool too_much = false;
    while ((got = std::fread(chunk, 1, sizeof chunk, in)) > 0) {
        if (buffer_.size() + got > MAX_INPUT_BYTES) {
            too_much = true;
            break;
        }
        buffer_.append(chunk, got);
    }
    const bool failed = std::ferror(in) != 0;
    const int saved = errno;
    if (!from_stdin) std::fclose(in);
    if (too_much) {
        error = too_long(what);
        return false;
    }
    if (failed) {
        error = "cannot read " + what + ": " + std::strerror(saved);
        return false;
    }
    return true;
}

const char* audio_format_of(std::string_view bytes) {
    struct Magic {
        std::string_view start;
        std::size_t at;
        std::string_view then;
        const char* name;
    };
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

bool parse_text(std::string_view bytes, std::vector<fftdemo_complex>& values, std::string& error,
                Progress& progress) {
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    std::size_t line_number = 0;
    // The values grow as they are read: a reservation from the text's size
    // would take 8 bytes of memory for each byte of input, comments and all.
    progress.start("reading", bytes.size());
    while (p < end) {
        ++line_number;
        const char* line_end = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
        if (line_end == nullptr) line_end = end;
        const char* stop = line_end;
        if (stop > p && *(stop - 1) == '\r') --stop;
        const std::string_view line(p, static_cast<std::size_t>(stop - p));
        const char* q = skip_blanks(p, stop);
        p = line_end == end ? end : line_end + 1;
        progress.update(static_cast<std::size_t>(p - bytes.data()));
        if (q == stop || *q == '#') continue;

        fftdemo_complex value{0.0, 0.0};
        q = parse_number(q, stop, value.re);
        if (q != nullptr) {
            const char* after = skip_blanks(q, stop);
            if (after < stop && *after == ',') {
                after = skip_blanks(after + 1, stop);
                q = after == stop ? nullptr : parse_number(after, stop, value.im);
            } else if (after < stop && after != q) {
                q = parse_number(after, stop, value.im);
            } else if (after < stop) {
                q = nullptr;  // no separator before what follows
            }
            if (q != nullptr && skip_blanks(q, stop) != stop) q = nullptr;
        }
        if (q == nullptr) {
            error = "line " + std::to_string(line_number) + " is not one or two numbers: " + quoted(line);
            return false;
        }
        if (!std::isfinite(value.re) || !std::isfinite(value.im)) {
            error = "line " + std::to_string(line_number) + " holds a value that is not finite: " + quoted(line);
            return false;
        }
        if (values.size() == MAX_SAMPLES + 1) {
            error = TOO_MANY_SAMPLES;
            return false;
        }
        values.push_back(value);
    }
    progress.finish();
    return true;
}

bool parse_binary(std::string_view bytes, std::vector<fftdemo_complex>& values, std::string& error) {
    constexpr std::size_t PAIR = 2 * sizeof(double);
    if (bytes.size() % PAIR != 0) {
        error = "the binary input is truncated: its " + std::to_string(bytes.size()) +
                " bytes are not whole pairs of float64 (16 bytes each)";
        return false;
    }
    values.resize(bytes.size() / PAIR);
    for (std::size_t i = 0; i < values.size(); ++i) {
        std::uint64_t parts[2];
        std::memcpy(parts, bytes.data() + i * PAIR, PAIR);
        if constexpr (std::endian::native == std::endian::big) {
            for (std::uint64_t& part : parts) part = __builtin_bswap64(part);
        }
        std::memcpy(&values[i].re, &parts[0], sizeof(double));
        std::memcpy(&values[i].im, &parts[1], sizeof(double));
        if (!std::isfinite(values[i].re) || !std::isfinite(values[i].im)) {
            error = "sample " + std::to_string(i) + " of the binary input is not finite";
            return false;
        }
    }
    return true;
}

}  // namespace fftdemo_tool
