// SPDX-License-Identifier: MIT
// The three output forms, each written in chunks of a buffer of its own.
#include "tools/fftdemo_transform/writing.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "format/number_format.h"
#include "format/table_format.h"
#include "tools/fftdemo_transform/progress.h"

namespace fftdemo_tool {

namespace {

// Collects output and writes it in large chunks.
class Chunks {
public:
    explicit Chunks(std::FILE* out) : out_(out) {}
    // Sends out what is still buffered, so write_description needs no flush of its own. A failure
    // here can no longer be returned, which is why write_table and write_rows flush first and then
    // ask failed().
    ~Chunks() { flush(); }
    // A copy would hold the same pending bytes and write them a second time.
    Chunks(const Chunks&) = delete;
    Chunks& operator=(const Chunks&) = delete;

    // Makes room only by emptying the buffer, so a single text must not be longer than the
    // buffer's 65536 bytes. A text that fills it exactly stays there until the next add or flush.
    void add(std::string_view text) {
        if (size_ + text.size() > sizeof buffer_) flush();
        std::memcpy(buffer_ + size_, text.data(), text.size());
        size_ += text.size();
    }
    void add(const char* begin, const char* end) { add(std::string_view(begin, static_cast<std::size_t>(end - begin))); }
    void flush() {
        // A short count from fwrite is a failure, and after the first one nothing more is written.
        // The size is reset even then, so that later adds still find room and their bytes are
        // simply dropped.
        if (size_ > 0 && !failed_) failed_ = std::fwrite(buffer_, 1, size_, out_) != size_;
        size_ = 0;
    }
    // Whether a write failed: what is left is not worth formatting, and the
    // stream's error state says why.
    bool failed() const { return failed_; }

private:
    std::FILE* out_;
    std::size_t size_ = 0;
    bool failed_ = false;
    char buffer_[1 << 16];
};

// Counts the divisions by ten until one digit is left: 1000 goes to 100, 10 and 1, giving 4. Zero
// has one digit.
std::size_t digits_of(std::size_t number) {
    std::size_t digits = 1;
    for (; number >= 10; number /= 10) ++digits;
    return digits;
}

// The row number in full, right-aligned in `width` columns.
void add_row_number(Chunks& out, std::size_t row, std::size_t width) {
    // Room for the 20 digits of the largest 64-bit number. std::to_chars writes no terminating
    // zero, so the text is bounded by `end`.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, row).ptr;
    // Row 7 in width 3 gets two blanks. A number wider than the width gets none and is not cut.
    for (auto shown = static_cast<std::size_t>(end - digits); shown < width; ++shown) out.add(" ");
    out.add(digits, end);
}

// The shortest digits that read back to the same double, or to the same
// float where the value is one (float32).
void add_shortest(Chunks& out, double value, SampleType type = SampleType::Float64) {
    char digits[32];
    // The cast selects the float overload, which needs fewer digits: the float nearest 0.1,
    // widened to a double, would print as 0.10000000149011612, but as a float it prints as 0.1.
    const auto end = type == SampleType::Float32
                         ? std::to_chars(digits, digits + sizeof digits, static_cast<float>(value)).ptr
                         : std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.add(digits, end);
}

// The value's little-endian bytes: a float64, or a float32 (exact, the
// value being a float).
void add_raw(Chunks& out, double value, SampleType type) {
    char bytes[sizeof(double)];
    std::size_t size = sizeof(double);
    if (type == SampleType::Float32) {
        // The bytes are swapped as an integer, so that no floating-point value with reversed bytes
        // is ever formed. 1.0 as a float is 0x3f800000 and is written 00 00 80 3f.
        auto bits = std::bit_cast<std::uint32_t>(static_cast<float>(value));
        if constexpr (std::endian::native == std::endian::big) bits = __builtin_bswap32(bits);
        std::memcpy(bytes, &bits, sizeof bits);
        size = sizeof bits;
    } else {
        auto bits = std::bit_cast<std::uint64_t>(value);
        if constexpr (std::endian::native == std::endian::big) bits = __builtin_bswap64(bits);
        std::memcpy(bytes, &bits, sizeof bits);
    }
    out.add(bytes, bytes + size);
}

}  // namespace

void write_description(std::FILE* out, const Description& description, Format format) {
    if (format == Format::Binary) return;
    Chunks chunks(out);
    const std::string_view line_end = format == Format::Table ? table_format::LINE_END : "\n";
    if (description.sample_rate > 0) {
        chunks.add("# sample_rate ");
        // Written as a double whatever the sample type, since the rate is not one of the float32
        // values.
        add_shortest(chunks, description.sample_rate);
        chunks.add(line_end);
    }
    if (description.real_size > 0) {
        chunks.add("# real " + std::to_string(description.real_size));
        chunks.add(line_end);
    }
    if (description.frames > 0) {
        chunks.add("# frames " + std::to_string(description.frames) + " hop " + std::to_string(description.hop));
        chunks.add(line_end);
    }
}

void write_separator(std::FILE* out, Format format) {
    // Goes straight to the stream, so earlier output must have left its Chunks by then;
    // write_table sees to that by flushing before it returns.
    if (format == Format::Csv) std::fputs("\n", out);
}

namespace {

std::string_view csv_header(Columns columns) {
    switch (columns) {
        case Columns::Polar:
            return "index,magnitude,phase";
        case Columns::Real:
            return "index,value";
        case Columns::Complex:
            // Leaves the switch for the return below, which also gives the function a result for a
            // value outside the enumeration.
            break;
    }
    return "index,re,im";
}

}  // namespace

bool write_table(std::FILE* out, const Table& table, Format format, Progress& progress, std::size_t done_before) {
    Chunks chunks(out);
    // A view only: the caller's array must stay alive and unchanged until the table is written.
    const auto values = table.values;
    const bool real = table.columns == Columns::Real;
    const bool hertz = table.row_hertz > 0;
    // The rows are checked for a failed write every so often.
    constexpr std::size_t CHECKED = 4096;
    switch (format) {
        case Format::Table: {
            chunks.add(real ? table_format::REAL_HEADER : table_format::HEADER);
            if (hertz) chunks.add("\thertz");
            chunks.add(table_format::LINE_END);
            // As wide as the largest row number, and at least two columns, as
            // fftdemo's: the columns stay put from row 0 to the last.
            const std::size_t width = std::max<std::size_t>(2, digits_of(values.empty() ? 0 : values.size() - 1));
            for (std::size_t i = 0; i < values.size() && !(i % CHECKED == 0 && chunks.failed()); ++i) {
                add_row_number(chunks, i, width);
                chunks.add(table_format::BEFORE_RE);
                chunks.add(format_fixed(values[i].re).view());
                if (!real) {
                    chunks.add(table_format::BEFORE_IM);
                    chunks.add(format_fixed(values[i].im).view());
                }
                if (hertz) {
                    chunks.add(table_format::BEFORE_IM);
                    // Multiplied afresh for each row instead of summed, so rounding errors do not
                    // build up: row 3 at 0.5 hertz a row is 1.5.
                    chunks.add(format_fixed(static_cast<double>(i) * table.row_hertz).view());
                }
                chunks.add(table_format::LINE_END);
                progress.update(done_before + i);
            }
            chunks.add(table_format::LINE_END);
            break;
        }
        case Format::Csv:
            chunks.add(csv_header(table.columns));
            chunks.add(hertz ? ",hertz\n" : "\n");
            for (std::size_t i = 0; i < values.size() && !(i % CHECKED == 0 && chunks.failed()); ++i) {
                char digits[24];
                chunks.add(digits, std::to_chars(digits, digits + sizeof digits, i).ptr);
                chunks.add(",");
                add_shortest(chunks, values[i].re, table.type);
                if (!real) {
                    chunks.add(",");
                    add_shortest(chunks, values[i].im, table.type);
                }
                if (hertz) {
                    chunks.add(",");
                    // The default type, double, is meant here: the product is computed in double
                    // and need not be a float even where the samples are.
                    add_shortest(chunks, static_cast<double>(i) * table.row_hertz);
                }
                chunks.add("\n");
                progress.update(done_before + i);
            }
            break;
        case Format::Binary:
            for (std::size_t i = 0; i < values.size() && !(i % CHECKED == 0 && chunks.failed()); ++i) {
                add_raw(chunks, values[i].re, table.type);
                if (!real) add_raw(chunks, values[i].im, table.type);
                progress.update(done_before + i);
            }
            break;
    }
    // The last, partly filled chunk must be written before failed() is read, or its failure would
    // go unreported. The destructor then finds nothing left to write.
    chunks.flush();
    return !chunks.failed();
}

bool write_rows(std::FILE* out, std::span<const fftdemo_complex> values, const std::vector<std::size_t>& dims, bool real,
                Format format, SampleType type, Progress& progress) {
    // Handed over before this function makes a Chunks, so neither the shape line nor line ends get
    // into the raw bytes.
    if (format == Format::Binary) {
        return write_table(out, Table{values, real ? Columns::Real : Columns::Complex, 0, type}, format, progress, 0);
    }
    Chunks chunks(out);
    const bool csv = format == Format::Csv;
    const std::string_view line_end = csv ? "\n" : table_format::LINE_END;
    const std::string_view between = csv ? "," : " ";
    chunks.add("# shape ");
    for (std::size_t a = 0; a < dims.size(); ++a) {
        if (a > 0) chunks.add(",");
        chunks.add(std::to_string(dims[a]));
    }
    chunks.add(line_end);
    // `dims` must have at least one entry, and the last must not be 0 where there are values,
    // because the loop divides by it. For dims 2,3 the lines end after values 2 and 5.
    const std::size_t row = dims.back();
    const auto add = [&](double value) {
        if (csv) {
            add_shortest(chunks, value, type);
        } else {
            chunks.add(format_fixed(value).view());
        }
    };
    // A failed write is looked for at the start of each line, so a line once begun is formatted to
    // its end.
    for (std::size_t i = 0; i < values.size() && !(i % row == 0 && chunks.failed()); ++i) {
        // The separator goes before each value but the first of a line, so no line ends in one. A
        // line of 3 complex values holds 6 numbers.
        if (i % row != 0) chunks.add(between);
        add(values[i].re);
        if (!real) {
            chunks.add(between);
            add(values[i].im);
        }
        if (i % row == row - 1) chunks.add(line_end);
        progress.update(i);
    }
    chunks.flush();
    return !chunks.failed();
}

}  // namespace fftdemo_tool
