#include "demo/number_format.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int DECIMALS = 8;
constexpr std::uint32_t DECIMAL_SCALE = 100000000;  // 10 to the power DECIMALS
constexpr std::size_t FIELD_WIDTH = 14;

// A non-negative integer below 2^1088, in 32-bit limbs, least significant
// first: room for a double's mantissa (53 bits) times 10^8 (27 bits) shifted
// left by the largest exponent (971). Only what exact rounding needs: scale,
// shift, test a bit, count up, print.
class BigUnsigned {
public:
    explicit BigUnsigned(std::uint64_t value) : limbs_{}, size_(2) {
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

    // Writes the decimal digits, most significant first ("0" for zero), and
    // returns their number. `out` has room for FieldText::CAPACITY digits.
    std::size_t decimal(char* out) const {
        BigUnsigned rest = *this;
        char reversed[340];
        std::size_t count = 0;
        do {
            // One long division by 10^9 yields the next nine digits.
            std::uint64_t remainder = 0;
            for (std::size_t i = rest.size_; i-- > 0;) {
                const std::uint64_t current = (remainder << 32) | rest.limbs_[i];
                rest.limbs_[i] = static_cast<std::uint32_t>(current / 1000000000u);
                remainder = current % 1000000000u;
            }
            rest.trim();
            const bool last = rest.size_ == 1 && rest.limbs_[0] == 0;
            for (int digit = 0; digit < 9 && !(last && remainder == 0 && digit > 0); ++digit) {
                reversed[count++] = static_cast<char>('0' + remainder % 10);
                remainder /= 10;
            }
            if (last) break;
        } while (true);
        std::reverse_copy(reversed, reversed + count, out);
        return count;
    }

private:
    void trim() {
        while (size_ > 1 && limbs_[size_ - 1] == 0) --size_;
    }

    std::uint32_t limbs_[36];
    std::size_t size_;
};

// The magnitude of a finite value times 10^DECIMALS, rounded to the nearest
// integer with halves away from zero.
BigUnsigned scaled_magnitude(double value) {
    // |value| = mantissa * 2^exponent, both exact.
    int binary_exponent = 0;
    const double fraction = std::frexp(std::fabs(value), &binary_exponent);
    const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    const int exponent = binary_exponent - 53;

    BigUnsigned scaled(mantissa);
    scaled.multiply(DECIMAL_SCALE);
    if (exponent >= 0) {
        scaled.shift_left(static_cast<unsigned>(exponent));
    } else {
        const auto dropped = static_cast<unsigned>(-exponent);
        // The first bit shifted out weighs one half: set means a half or more.
        const bool round_up = scaled.bit(dropped - 1);
        scaled.shift_right(dropped);
        if (round_up) scaled.increment();
    }
    return scaled;
}

// Right-aligns `text` of `size` characters in `width` columns.
FieldText right_aligned(const char* text, std::size_t size, std::size_t width) {
    FieldText field{};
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
    std::size_t count = 0;
    do {
        digits[count++] = static_cast<char>('0' + row % 10);
        row /= 10;
    } while (row != 0);
    std::reverse(digits, digits + count);
    return right_aligned(digits, std::min<std::size_t>(count, 2), 2);
}

FieldText format_fixed(double value) {
    if (std::isnan(value)) return right_aligned("nan", FIELD_WIDTH);
    const bool negative = value < 0;
    if (std::isinf(value)) return right_aligned(negative ? "-inf" : "inf", FIELD_WIDTH);

    char digits[FieldText::CAPACITY];
    std::size_t count = scaled_magnitude(value).decimal(digits);
    if (count < DECIMALS + 1) {
        // At least one digit before the point: pad with leading zeros.
        const std::size_t zeros = DECIMALS + 1 - count;
        std::memmove(digits + zeros, digits, count);
        std::memset(digits, '0', zeros);
        count = DECIMALS + 1;
    }
    char text[FieldText::CAPACITY];
    std::size_t size = 0;
    if (negative) text[size++] = '-';
    const std::size_t whole = count - DECIMALS;
    std::memcpy(text + size, digits, whole);
    size += whole;
    text[size++] = '.';
    std::memcpy(text + size, digits + whole, DECIMALS);
    size += DECIMALS;
    return right_aligned(text, size, FIELD_WIDTH);
}
