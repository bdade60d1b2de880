// SPDX-License-Identifier: MIT
// The report's two renderings of numbers: row numbers and fixed-point values,
// the digits from the C++ library's std::to_chars, not from printf.
#include "format/number_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {

constexpr int DECIMALS = 8;
constexpr std::size_t FIELD_WIDTH = 14;

// A magnitude that lies exactly halfway between two units of the eighth
// decimal, (2k + 1) / (2 * 10^8), is a double only when 5^8 divides 2k + 1:
// it is an odd multiple of 2^-9, with exactly nine decimals, the last a 5.
// Doubles from 2^44 up have no bits that fine.
bool is_tie(double magnitude) {
    return magnitude < 0x1p44 && std::fmod(magnitude * 512, 2) == 1;
}

// Adds one unit of the last digit of the number in [first, last), carrying
// through nines and across the point; a carry out of the first digit adds a
// new one. There is room for it after `last`.
char* round_up(char* first, char* last) {
    char* digits = *first == '-' ? first + 1 : first;
    for (char* p = last; p-- > digits;) {
        if (*p == '.') continue;
        if (*p != '9') {
            ++*p;
            return last;
        }
        *p = '0';
    }
    std::memmove(digits + 1, digits, static_cast<std::size_t>(last - digits));
    *digits = '1';
    return last + 1;
}

// Right-aligns `text` of `size` characters in `width` columns.
FieldText right_aligned(const char* text, std::size_t size, std::size_t width) {
    FieldText field;
    const std::size_t padding = size < width ? width - size : 0;
    std::memset(field.chars, ' ', padding);
    std::memcpy(field.chars + padding, text, size);
    field.size = padding + size;
    return field;
}

FieldText right_aligned(const char* text, std::size_t width) {
    return right_aligned(text, std::strlen(text), width);
}

}  // namespace

FieldText format_row_number(std::uint16_t row) {
    char digits[8];
    const char* end = std::to_chars(digits, digits + sizeof digits, row).ptr;
    return right_aligned(digits, std::min<std::size_t>(static_cast<std::size_t>(end - digits), 2), 2);
}

FieldText format_fixed(double value) {
    if (std::isnan(value)) return right_aligned("nan", FIELD_WIDTH);
    if (std::isinf(value)) return right_aligned(value < 0 ? "-inf" : "inf", FIELD_WIDTH);

    // std::to_chars gives the exact value correctly rounded, and ties to even;
    // a tie it gives exactly at nine decimals, and that is rounded here, away
    // from zero. Zero of either sign prints without one; a negative value that
    // rounds to zero keeps its sign.
    const double v = value == 0 ? 0.0 : value;
    char text[FieldText::CAPACITY];
    char* end = nullptr;
    if (is_tie(std::fabs(v))) {
        end = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, DECIMALS + 1).ptr;
        end = round_up(text, end - 1);
    } else {
        end = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, DECIMALS).ptr;
    }
    return right_aligned(text, static_cast<std::size_t>(end - text), FIELD_WIDTH);
}
