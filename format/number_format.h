// SPDX-License-Identifier: MIT
// How the tables render their two kinds of field.
//
// These renderings are the program's own and do not depend on the C library's
// printf, whose rounding differs between runtimes. They use no heap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// The text of one field. The widest is the largest double's: 309 digits, the
// point and eight decimals, and a sign.
struct FieldText {
    static constexpr std::size_t CAPACITY = 320;
    char chars[CAPACITY];
    std::size_t size;

    std::string_view view() const { return {chars, size}; }
};

// The row number of "%2.2d" as the report renders it: the decimal digits of
// `row`, at most their first two, right-aligned in two columns with blanks.
// The precision never pads with zeros: 7 is " 7", 31 is "31", 123 is "12".
FieldText format_row_number(std::uint16_t row);

// A number of "%14.8f" as the report renders it: fixed-point with exactly
// eight decimals and at least one digit before the point, right-aligned in
// fourteen columns, a longer result widening its field. The exact binary
// value is rounded to the nearest unit of the eighth decimal, halves away
// from zero (1/512 gives 0.00195313). Zero prints without a sign, negative
// zero too; a negative value that rounds to zero keeps its sign
// (-0.00000000). Infinities print as "inf" or "-inf", NaN as "nan".
FieldText format_fixed(double value);
