#include "demo/number_format.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace {

constexpr std::size_t DECIMALS = 8;
constexpr std::uint32_t DECIMAL_SCALE = 100000000;  // 10 to the power DECIMALS
constexpr std::size_t FIELD_WIDTH = 14;

// A finite double's magnitude as mantissa * 2^exponent, both exact.
struct Binary {
    std::uint64_t mantissa;  // below 2^53
    int exponent;            // -1074 to 971
};

Binary decompose(double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const auto biased = static_cast<int>((bits >> 52) & 0x7ffu);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    if (biased == 0) return {fraction, -1074};  // subnormal or zero
    return {fraction | (std::uint64_t{1} << 52), biased - 1075};
}

// Writes the decimal digits of v, most significant first, and returns their number.
std::size_t decimal_digits(std::uint64_t v, char* out) {
    char reversed[20];
    std::size_t count = 0;
    do {
        reversed[count++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0);
    std::reverse_copy(reversed, reversed + count, out);
    return count;
}

// The magnitude times 10^DECIMALS, rounded to the nearest integer with halves
// away from zero, when that fits 64 bits, as it does for every magnitude
// below 9e10. The product mantissa * 10^8 takes up to 80 bits: it is formed
// in two 64-bit halves.
bool scaled_in_64_bits(Binary x, std::uint64_t* scaled) {
    const std::uint64_t low_product = (x.mantissa & 0xffffffffu) * DECIMAL_SCALE;  // < 2^59
    const std::uint64_t high_product = (x.mantissa >> 32) * DECIMAL_SCALE;         // < 2^48
    const std::uint64_t low = low_product + (high_product << 32);
    const std::uint64_t high = (high_product >> 32) + (low < low_product ? 1 : 0);

    if (x.exponent >= 0) {
        const auto shift = static_cast<unsigned>(x.exponent);
        if (high != 0 || shift >= 64 || (shift > 0 && (low >> (64 - shift)) != 0)) return false;
        *scaled = low << shift;
        return true;
    }
    const auto shift = static_cast<unsigned>(-x.exponent);
    if (shift >= 128) {  // below half a unit: the product has 80 bits at most
        *scaled = 0;
        return true;
    }
    // The first bit shifted out weighs one half: set means a half or more.
    const unsigned half_bit = shift - 1;
    const bool round_up = half_bit >= 64 ? ((high >> (half_bit - 64)) & 1u) != 0
                                         : ((low >> half_bit) & 1u) != 0;
    std::uint64_t quotient = 0;
    if (shift >= 64) {
        quotient = shift == 64 ? high : high >> (shift - 64);
    } else {
        if ((high >> shift) != 0) return false;
        quotient = (low >> shift) | (high << (64 - shift));
    }
    *scaled = quotient + (round_up ? 1 : 0);
    return *scaled >= quotient;  // false on a carry out of 64 bits
}

// A non-negative integer below 2^1088, in 32-bit limbs, least significant
// first: room for a double's mantissa (53 bits) times 10^8 (27 bits) shifted
// left by the largest exponent (971). Only what the magnitudes beyond 64 bits
// need: scale, shift, test a bit, count up, print.
class BigUnsigned {
public:
    explicit BigUnsigned(std::uint64_t value) : size_(2) {
        limbs_[0] = static_cast<std::uint32_t>(value);
        limbs_[1] = static_cast<std::uint32_t>(value >> 32);
    }

    void multiply(std::uint32_t factor) {
        std::uint64_t carry = 0;
        for (std::size_t i = 0; i < size_; ++i) {
            const std::uint64_t product = std::uint64_t{limbs_[i]} * factor + carry;
            limbs_[i] = static_cast<std::uint32_t>(product);
            carry = product >> 32;
        }
        if (carry != 0) limbs_[size_++] = static_cast<std::uint32_t>(carry);
    }

    void shift_left(unsigned bits) {
        const std::size_t whole = bits / 32;
        const unsigned rest = bits % 32;
        limbs_[size_ + whole] = 0;
        for (std::size_t i = size_; i-- > 0;) {
            if (rest != 0) limbs_[i + whole + 1] |= limbs_[i] >> (32 - rest);
            limbs_[i + whole] = limbs_[i] << rest;
        }
        std::fill(limbs_, limbs_ + whole, 0u);
        size_ += whole + 1;
        trim();
    }

    void shift_right(unsigned bits) {
        const std::size_t whole = bits / 32;
        const unsigned rest = bits % 32;
        if (whole >= size_) {
            limbs_[0] = 0;
            size_ = 1;
            return;
        }
        for (std::size_t i = 0; i + whole < size_; ++i) {
            const std::uint32_t low = limbs_[i + whole] >> rest;
            const std::uint32_t high =
                rest != 0 && i + whole + 1 < size_ ? limbs_[i + whole + 1] << (32 - rest) : 0;
            limbs_[i] = low | high;
        }
        size_ -= whole;
        trim();
    }

    bool bit(unsigned index) const {
        const std::size_t limb = index / 32;
        return limb < size_ && ((limbs_[limb] >> (index % 32)) & 1u) != 0;
    }

    void increment() {
        for (std::size_t i = 0; i < size_; ++i) {
            if (++limbs_[i] != 0) return;
        }
        limbs_[size_++] = 1;
    }

    // Writes the decimal digits, most significant first, and returns their
    // number. `out` has room for FieldText::CAPACITY digits.
    std::size_t decimal(char* out) const {
        BigUnsigned rest = *this;
        // Base 10^9 chunks, least significant first, by long division.
        std::uint32_t chunks[40];
        std::size_t count = 0;
        while (rest.size_ > 1 || rest.limbs_[0] != 0) {
            std::uint64_t remainder = 0;
            for (std::size_t i = rest.size_; i-- > 0;) {
                const std::uint64_t current = (remainder << 32) | rest.limbs_[i];
                rest.limbs_[i] = static_cast<std::uint32_t>(current / 1000000000u);
                remainder = current % 1000000000u;
            }
            rest.trim();
            chunks[count++] = static_cast<std::uint32_t>(remainder);
        }
        std::size_t size = decimal_digits(chunks[count - 1], out);
        for (std::size_t i = count - 1; i-- > 0;) {
            char digits[9];
            const std::size_t written = decimal_digits(chunks[i], digits);
            std::memset(out + size, '0', 9 - written);
            std::memcpy(out + size + 9 - written, digits, written);
            size += 9;
        }
        return size;
    }

private:
    // Drops leading zero limbs, keeping at least one.
    void trim() {
        while (size_ > 1 && limbs_[size_ - 1] == 0) --size_;
    }

    std::uint32_t limbs_[36];
    std::size_t size_;
};

// The digits of the magnitude of a finite value times 10^DECIMALS, rounded to
// the nearest integer with halves away from zero; returns their number.
std::size_t scaled_digits(double value, char* out) {
    const Binary x = decompose(value);
    std::uint64_t scaled = 0;
    if (scaled_in_64_bits(x, &scaled)) return decimal_digits(scaled, out);
    BigUnsigned big(x.mantissa);
    big.multiply(DECIMAL_SCALE);
    if (x.exponent >= 0) {
        big.shift_left(static_cast<unsigned>(x.exponent));
    } else {
        const auto shift = static_cast<unsigned>(-x.exponent);
        const bool round_up = big.bit(shift - 1);  // the bit that weighs one half
        big.shift_right(shift);
        if (round_up) big.increment();
    }
    return big.decimal(out);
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
    const std::size_t count = decimal_digits(row, digits);
    return right_aligned(digits, std::min<std::size_t>(count, 2), 2);
}

FieldText format_fixed(double value) {
    if (std::isnan(value)) return right_aligned("nan", FIELD_WIDTH);
    const bool negative = value < 0;
    if (std::isinf(value)) return right_aligned(negative ? "-inf" : "inf", FIELD_WIDTH);

    // The digits, with leading zeros up to one digit before the point.
    char digits[DECIMALS + 1 + FieldText::CAPACITY];
    std::size_t count = scaled_digits(value, digits + DECIMALS + 1);
    std::memset(digits, '0', DECIMALS + 1);
    const char* significant = digits + DECIMALS + 1;
    if (count < DECIMALS + 1) {
        significant -= DECIMALS + 1 - count;
        count = DECIMALS + 1;
    }

    char text[FieldText::CAPACITY];
    std::size_t size = 0;
    if (negative) text[size++] = '-';
    const std::size_t whole = count - DECIMALS;
    std::memcpy(text + size, significant, whole);
    size += whole;
    text[size++] = '.';
    std::memcpy(text + size, significant + whole, DECIMALS);
    size += DECIMALS;
    return right_aligned(text, size, FIELD_WIDTH);
}
