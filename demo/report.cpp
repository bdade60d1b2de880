// SPDX-License-Identifier: MIT
// The table report: each line built in a buffer and written with one call,
// CR LF at its end.
#include "demo/report.h"

#include <cstring>
#include <string_view>

#include "format/number_format.h"
#include "format/table_format.h"

namespace {

// Collects one line, written with a single call.
class Line {
public:
    Line& operator<<(std::string_view text) {
        std::memcpy(chars_ + size_, text.data(), text.size());
        size_ += text.size();
        return *this;
    }
    void write_to(std::FILE* out) const { std::fwrite(chars_, 1, size_, out); }

private:
    // A row number, two numbers, three separators and the line end.
    char chars_[3 * FieldText::CAPACITY + 8];
    std::size_t size_ = 0;
};

using table_format::LINE_END;

}  // namespace

void print_table(std::FILE* out, const Complex* data, std::int16_t count) {
    (Line() << table_format::HEADER << LINE_END).write_to(out);
    for (std::uint16_t row = 0; row < count; ++row) {
        (Line() << format_row_number(row).view() << table_format::BEFORE_RE << format_fixed(data[row].re).view()
                << table_format::BEFORE_IM << format_fixed(data[row].im).view() << LINE_END)
            .write_to(out);
    }
    (Line() << LINE_END).write_to(out);
}
