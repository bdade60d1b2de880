#include <cmath>
#include <cstdlib>

#include "transform/constants.h"
#include "transform/fft.h"

FftPlan fft_plan = {0, 0, nullptr};

namespace {

constexpr std::int16_t MAX_LOG2_SIZE = 15;

}  // namespace

std::uint16_t bit_reverse(std::uint16_t v) {
    unsigned result = 0;
    unsigned in_mask = 1;
    unsigned out_mask = (1u << fft_plan.log2_size) >> 1;
    for (std::int16_t bit = 0; bit < fft_plan.log2_size; ++bit) {
        if ((v & in_mask) != 0) result |= out_mask;
        in_mask <<= 1;
        out_mask >>= 1;
    }
    return static_cast<std::uint16_t>(result);
}

Complex* fft_init(std::uint16_t size, std::int16_t log2_size) {
    if (log2_size < 0 || log2_size > MAX_LOG2_SIZE || size != (1u << log2_size)) return nullptr;

    // size doubles, read as size/2 complex entries; the byte count is formed
    // at full width, so that 32768 points need no more than it says.
    fft_plan.twiddles = static_cast<Complex*>(std::malloc(std::size_t{size} * sizeof(double)));
    if (fft_plan.twiddles == nullptr) return nullptr;

    // bit_reverse reads log2_size, so the plan is recorded before the table is filled.
    fft_plan.size = size;
    fft_plan.log2_size = log2_size;
    Complex* entry = fft_plan.twiddles;
    for (std::uint16_t i = 0; i < size - 1; i += 2) {
        const double theta =
            (static_cast<double>(bit_reverse(i)) * transform_constants::TWO_PI) /
            static_cast<double>(size);
        entry->re = std::cos(theta);
        entry->im = std::sin(theta);
        ++entry;
    }
    return fft_plan.twiddles;
}
