// SPDX-License-Identifier: MIT
// The reversal of an index's low bits, the one routine behind every bit
// reversal in the engine: the plan's `bit_reverse`, the compile-time lists
// of the reordering, and the placement of values by the last pass.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

// Internal linkage, like everything a kernel's source file includes: no copy
// of it built for one instruction set can stand in for another's.
namespace transform_bits {
namespace {

constexpr std::uint32_t reverse_one_by_one(std::uint32_t v, unsigned bits) {
    std::uint32_t reversed = 0;
    for (unsigned i = 0; i < bits; ++i) reversed = (reversed << 1) | ((v >> i) & 1u);
    return reversed;
}

// The reversals of all values of BITS bits, for loops that look them up.
template <unsigned BITS>
struct Reversals {
    std::uint8_t of[1u << BITS];
};

template <unsigned BITS>
constexpr Reversals<BITS> reversals() {
    static_assert(BITS <= 8, "a reversal must fit in a byte");
    Reversals<BITS> table{};
    for (unsigned v = 0; v < (1u << BITS); ++v) {
        table.of[v] = static_cast<std::uint8_t>(reverse_one_by_one(v, BITS));
    }
    return table;
}

constexpr Reversals<8> REVERSED_BYTE = reversals<8>();
// The last two stages place a quartet's values and groups by two bits.
constexpr Reversals<2> REVERSED_TWO_BITS = reversals<2>();

// The lowest `bits` bits of v (bits from 0 to 31) in reverse order; the bits
// of v above them are ignored, and 0 bits give 0. At compile time bit by bit;
// at run time from the table of the 256 bytes, a byte at a time.
constexpr std::uint32_t reverse_bits(std::uint32_t v, unsigned bits) {
    if (std::is_constant_evaluated()) return reverse_one_by_one(v, bits);
    const std::uint32_t reversed32 = (std::uint32_t{REVERSED_BYTE.of[v & 0xffu]} << 24) |
                                     (std::uint32_t{REVERSED_BYTE.of[(v >> 8) & 0xffu]} << 16) |
                                     (std::uint32_t{REVERSED_BYTE.of[(v >> 16) & 0xffu]} << 8) |
                                     REVERSED_BYTE.of[v >> 24];
    // In two shifts, so that 0 bits shift by 32 without a shift of 32.
    return (reversed32 >> 1) >> (31 - bits);
}

// visit(i, i reversed) for each i of part `part` of `parts` of the numbers
// of `bits` bits whose reversal is not below it: each pair of numbers that
// are each other's reversal, once. The tiled reorderings walk their tiles so.
template <class Visit>
void for_each_reversed_pair(unsigned bits, std::size_t part, std::size_t parts, const Visit& visit) {
    const std::size_t count = std::size_t{1} << bits;
    const std::size_t begin = count / parts * part;
    const std::size_t end = part + 1 == parts ? count : count / parts * (part + 1);
    for (std::size_t i = begin; i < end; ++i) {
        const std::size_t reversed = reverse_bits(static_cast<std::uint32_t>(i), bits);
        if (reversed >= i) visit(i, reversed);
    }
}

}  // namespace
}  // namespace transform_bits
