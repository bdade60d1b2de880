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

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#elif defined(__unix__)
#define FFTDEMO_TOOL_MMAP
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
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

// The line in quotes, its first 60 characters.
std::string quoted(std::string_view line) {
    constexpr std::size_t SHOWN = 60;
    std::string text(1, '\'');
    text.append(line.substr(0, SHOWN));
    text.append(line.size() > SHOWN ? "...'" : "'");
    return text;
}

}  // namespace

Input::~Input() {
#ifdef FFTDEMO_TOOL_MMAP
    if (mapped_ != nullptr) munmap(const_cast<char*>(mapped_), mapped_size_);
#endif
}

bool Input::read(const std::string& name, std::string& error) {
    const bool from_stdin = name.empty() || name == "-";
#ifdef FFTDEMO_TOOL_MMAP
    // A regular file is parsed where it lies in the page cache, with no copy.
    if (!from_stdin) {
        const int descriptor = open(name.c_str(), O_RDONLY);
        struct stat status {};
        if (descriptor >= 0 && fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0) {
            void* mapping = mmap(nullptr, static_cast<std::size_t>(status.st_size), PROT_READ, MAP_PRIVATE, descriptor, 0);
            close(descriptor);
            if (mapping != MAP_FAILED) {
                mapped_ = static_cast<const char*>(mapping);
                mapped_size_ = static_cast<std::size_t>(status.st_size);
                madvise(mapping, mapped_size_, MADV_SEQUENTIAL);
                return true;
            }
        } else if (descriptor >= 0) {
            close(descriptor);
        }
    }
#endif
    std::FILE* in = from_stdin ? stdin : std::fopen(name.c_str(), "rb");
    if (in == nullptr) {
        error = "cannot read '" + name + "': " + std::strerror(errno);
        return false;
    }
#ifdef _WIN32
    if (from_stdin) _setmode(_fileno(stdin), _O_BINARY);
#endif
    char chunk[1 << 16];
    std::size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, in)) > 0) buffer_.append(chunk, got);
    const bool failed = std::ferror(in) != 0;
    const int saved = errno;
    if (!from_stdin) std::fclose(in);
    if (failed) {
        error = "cannot read " + (from_stdin ? std::string("standard input") : "'" + name + "'") + ": " +
                std::strerror(saved);
        return false;
    }
    return true;
}

bool parse_text(std::string_view bytes, std::vector<fftdemo_complex>& values, std::string& error,
                Progress& progress) {
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    std::size_t line_number = 0;
    // Room for as many samples as the text could hold (a line is at least two
    // characters), up to one more than the largest transform: the values are
    // never moved, and the pages that no sample reaches are never touched.
    values.reserve(std::min(bytes.size() / 2 + 1, MAX_SAMPLES + 1));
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
