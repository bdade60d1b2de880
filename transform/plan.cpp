// The process-wide plan: the twiddle table for one size, and the bit
// reversal of indices over the plan's width.
#include <cmath>
#include <cstdlib>

#include "transform/bits.h"
#include "transform/constants.h"
#include "transform/fft.h"
#include "transform/quartet_twiddles.h"

FftPlan fft_plan = {0, 0, nullptr};

namespace {

constexpr std::int16_t MAX_LOG2_SIZE = 15;

}  // namespace

std::uint16_t bit_reverse(std::uint16_t v) {
    return static_cast<std::uint16_t>(
        transform_bits::reverse_bits(v, static_cast<unsigned>(fft_plan.log2_size)));
}

Complex* fft_init(std::uint16_t size, std::int16_t log2_size) {
    if (log2_size < 0 || log2_size > MAX_LOG2_SIZE || size != (1u << log2_size)) return nullptr;

    // size doubles, read as size/2 complex entries, and after them, in the
    // same block, the copies that the last two stages read in lane order. The
    // byte count is formed at full width, so that 32768 points need no more
    // than it says.
    const auto lane_order = transform_layout::quartet_count(static_cast<unsigned>(log2_size));
    fft_plan.twiddles = static_cast<Complex*>(
        std::malloc(std::size_t{size} * sizeof(double) +
                    lane_order * sizeof(transform_layout::QuartetTwiddles)));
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
    transform_layout::fill_quartet_twiddles(fft_plan.twiddles, static_cast<unsigned>(log2_size));
    return fft_plan.twiddles;
}
