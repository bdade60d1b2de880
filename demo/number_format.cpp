#include "demo/number_format.h"

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

namespace {

constexpr int DECIMALS = 8;
constexpr std::uint32_t DECIMAL_SCALE = 100000000;  // 10 to the power DECIMALS
constexpr std::size_t FIELD_WIDTH = 14;

// A non-negative integer of any size, in 32-bit limbs, least significant first.
// Only what exact rounding needs: scale, shift, test a bit, count up, print.
class BigUnsigned {
public:
    explicit BigUnsigned(std::uint64_t value)
        : limbs_{static_cast<std::uint32_t>(value), static_cast<std::uint32_t>(value >> 32)} {}

    void multiply(std::uint32_t factor) {
        std::uint64_t carry = 0;
        for (auto& limb : limbs_) {
            const std::uint64_t product = std::uint64_t{limb} * factor + carry;
            limb = static_cast<std::uint32_t>(product);
            carry = product >> 32;
        }
        if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
    }

    void shift_left(unsigned bits) {
        limbs_.insert(limbs_.begin(), bits / 32, 0);
        const unsigned rest = bits % 32;
        if (rest == 0) return;
        std::uint32_t carry = 0;
        for (auto& limb : limbs_) {
            const std::uint32_t next_carry = limb >> (32 - rest);
            limb = (limb << rest) | carry;
            carry = next_carry;
        }
        if (carry != 0) limbs_.push_back(carry);
    }

    void shift_right(unsigned bits) {
        const std::size_t whole = bits / 32;
        if (whole >= limbs_.size()) {
            limbs_.assign(1, 0);
            return;
        }
        limbs_.erase(limbs_.begin(), limbs_.begin() + static_cast<std::ptrdiff_t>(whole));
        const unsigned rest = bits % 32;
        if (rest == 0) return;
        for (std::size_t i = 0; i < limbs_.size(); ++i) {
            const std::uint32_t high = i + 1 < limbs_.size() ? limbs_[i + 1] << (32 - rest) : 0;
            limbs_[i] = (limbs_[i] >> rest) | high;
        }
    }

    bool bit(unsigned index) const {
        const std::size_t limb = index / 32;
        return limb < limbs_.size() && ((limbs_[limb] >> (index % 32)) & 1u) != 0;
    }

    void increment() {
        for (auto& limb : limbs_) {
            if (++limb != 0) return;
        }
        limbs_.push_back(1);
    }

    // The decimal digits, most significant first, "0" for zero.
    std::string decimal() const {
        std::vector<std::uint32_t> rest = limbs_;
        std::vector<std::uint32_t> chunks;  // base 10^9, least significant first
        do {
            std::uint64_t remainder = 0;
            for (auto limb = rest.rbegin(); limb != rest.rend(); ++limb) {
                const std::uint64_t current = (remainder << 32) | *limb;
                *limb = static_cast<std::uint32_t>(current / 1000000000u);
                remainder = current % 1000000000u;
            }
            chunks.push_back(static_cast<std::uint32_t>(remainder));
            while (rest.size() > 1 && rest.back() == 0) rest.pop_back();
        } while (rest.back() != 0);

        std::string text = std::to_string(chunks.back());
        for (auto chunk = chunks.rbegin() + 1; chunk != chunks.rend(); ++chunk) {
            const std::string part = std::to_string(*chunk);
            text.append(9 - part.size(), '0').append(part);
        }
        return text;
    }

private:
    std::vector<std::uint32_t> limbs_;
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

std::string pad_to_field(std::string text) {
    if (text.size() < FIELD_WIDTH) text.insert(0, FIELD_WIDTH - text.size(), ' ');
    return text;
}

}  // namespace

std::string format_row_number(std::uint16_t row) {
    std::string digits = std::to_string(row).substr(0, 2);
    if (digits.size() < 2) digits.insert(0, 1, ' ');
    return digits;
}

std::string format_fixed(double value) {
    if (std::isnan(value)) return pad_to_field("nan");
    const bool negative = value < 0;
    if (std::isinf(value)) return pad_to_field(negative ? "-inf" : "inf");

    std::string digits = scaled_magnitude(value).decimal();
    if (digits.size() < DECIMALS + 1) digits.insert(0, DECIMALS + 1 - digits.size(), '0');
    digits.insert(digits.size() - DECIMALS, 1, '.');
    if (negative) digits.insert(0, 1, '-');
    return pad_to_field(std::move(digits));
}
