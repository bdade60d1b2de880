#include "demo/report.h"

#include <string>

#include "demo/number_format.h"

namespace {

constexpr char LINE_END[] = "\r\n";

void write_text(std::FILE* out, const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), out);
}

}  // namespace

void print_table(std::FILE* out, const Complex* data, std::int16_t count) {
    write_text(out, std::string("  no.   real\timaginary") + LINE_END);
    for (std::uint16_t row = 0; row < count; ++row) {
        write_text(out, format_row_number(row) + "  " + format_fixed(data[row].re) + " " +
                            format_fixed(data[row].im) + LINE_END);
    }
    write_text(out, LINE_END);
}

void print_table(const Complex* data, std::int16_t count) {
    print_table(stdout, data, count);
}
