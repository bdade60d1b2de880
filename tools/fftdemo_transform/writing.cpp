// SPDX-License-Identifier: MIT
// The three output forms, each written in chunks of a buffer of its own.
#include "tools/fftdemo_transform/writing.h"

#include <bit>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <random>
#include <string_view>
#include <system_error>

#include "format/number_format.h"
#include "format/table_format.h"
#include "tools/fftdemo_transform/progress.h"

namespace fftdemo_tool {

namespace {

// Collects output and writes it in large chunks.
class Chunks {
public:
    explicit Chunks(std::FILE* out) : out_(out) {}
    ~Chunks() { flush(); }
    Chunks(const Chunks&) = delete;
    Chunks& operator=(const Chunks&) = delete;

    void add(std::string_view text) {
        if (size_ + text.size() > sizeof buffer_) flush();
        std::memcpy(buffer_ + size_, text.data(), text.size());
        size_ += text.size();
    }
    void add(const char* begin, const char* end) { add(std::string_view(begin, static_cast<std::size_t>(end - begin))); }
    void flush() {
        if (size_ > 0) std::fwrite(buffer_, 1, size_, out_);
        size_ = 0;
    }

private:
    std::FILE* out_;
    std::size_t size_ = 0;
    char buffer_[1 << 16];
};

// The row number right-aligned in two columns, in full.
void add_row_number(Chunks& out, std::size_t row) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, row).ptr;
    if (end - digits < 2) out.add(" ");
    out.add(digits, end);
}

void add_shortest(Chunks& out, double value) {
    char digits[32];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.add(digits, end);
}

void add_float64(Chunks& out, double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    if constexpr (std::endian::native == std::endian::big) bits = __builtin_bswap64(bits);
    char bytes[sizeof bits];
    std::memcpy(bytes, &bits, sizeof bits);
    out.add(bytes, bytes + sizeof bytes);
}

}  // namespace

Destination::~Destination() {
    if (stream_ != nullptr && stream_ != stdout) std::fclose(stream_);
    if (!temporary_.empty()) {
        std::error_code ignored;
        std::filesystem::remove(temporary_, ignored);
    }
}

bool Destination::open(std::string& error) {
    if (name_.empty()) {
        stream_ = stdout;
        return true;
    }
    // Something that is not a regular file (/dev/null, a pipe, a terminal)
    // is written in place: a rename would replace it with a file.
    std::error_code ignored;
    const auto status = std::filesystem::status(name_, ignored);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        stream_ = std::fopen(name_.c_str(), "wb");
        if (stream_ == nullptr) {
            error = "cannot write '" + name_ + "': " + std::strerror(errno);
            return false;
        }
        return true;
    }
    // A name of its own beside the file, so that the rename stays on one file system.
    std::random_device random;
    temporary_ = name_ + ".tmp-" + std::to_string(random()) + std::to_string(random());
    stream_ = std::fopen(temporary_.c_str(), "wb");
    if (stream_ == nullptr) {
        error = "cannot write '" + name_ + "': " + std::strerror(errno);
        temporary_.clear();
        return false;
    }
    return true;
}

bool Destination::commit(std::string& error) {
    const std::string what = name_.empty() ? "standard output" : "'" + name_ + "'";
    bool ok = std::fflush(stream_) == 0 && std::ferror(stream_) == 0;
    int saved = errno;
    if (stream_ != stdout) {
        ok = std::fclose(stream_) == 0 && ok;
        if (!ok && saved == 0) saved = errno;
    }
    stream_ = nullptr;
    if (!ok) {
        error = "cannot write " + what + ": " + std::strerror(saved != 0 ? saved : EIO);
        return false;
    }
    if (!temporary_.empty()) {
        std::error_code failure;
        std::filesystem::rename(temporary_, name_, failure);
        if (failure) {
            error = "cannot write " + what + ": " + failure.message();
            return false;
        }
        temporary_.clear();
    }
    return true;
}

void write_sample_rate(std::FILE* out, double sample_rate, Format format) {
    if (sample_rate <= 0 || format == Format::Binary) return;
    Chunks chunks(out);
    chunks.add("# sample_rate ");
    add_shortest(chunks, sample_rate);
    chunks.add(format == Format::Table ? "\r\n" : "\n");
}

void write_separator(std::FILE* out, Format format) {
    if (format == Format::Csv) std::fputs("\n", out);
}

void write_values(std::FILE* out, const std::vector<fftdemo_complex>& values, Format format, Progress& progress) {
    Chunks chunks(out);
    progress.start("writing", values.size());
    switch (format) {
        case Format::Table:
            chunks.add(table_format::HEADER);
            chunks.add(table_format::LINE_END);
            for (std::size_t i = 0; i < values.size(); ++i) {
                add_row_number(chunks, i);
                chunks.add(table_format::BEFORE_RE);
                chunks.add(format_fixed(values[i].re).view());
                chunks.add(table_format::BEFORE_IM);
                chunks.add(format_fixed(values[i].im).view());
                chunks.add(table_format::LINE_END);
                progress.update(i);
            }
            chunks.add("\r\n");
            break;
        case Format::Csv:
            chunks.add("index,re,im\n");
            for (std::size_t i = 0; i < values.size(); ++i) {
                char digits[24];
                chunks.add(digits, std::to_chars(digits, digits + sizeof digits, i).ptr);
                chunks.add(",");
                add_shortest(chunks, values[i].re);
                chunks.add(",");
                add_shortest(chunks, values[i].im);
                chunks.add("\n");
                progress.update(i);
            }
            break;
        case Format::Binary:
            for (std::size_t i = 0; i < values.size(); ++i) {
                add_float64(chunks, values[i].re);
                add_float64(chunks, values[i].im);
                progress.update(i);
            }
            break;
    }
    chunks.flush();
    progress.finish();
}

}  // namespace fftdemo_tool
