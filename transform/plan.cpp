// Plans: the twiddle table for one size, in a plan of the caller's or in the
// process-wide one, and the bit reversal of indices over the latter's width.
#include <cmath>
#include <cstdlib>

#include "transform/bits.h"
#include "transform/constants.h"
#include "transform/fft.h"
#include "transform/quartet_layout.h"

FftPlan fft_plan = {0, 0, nullptr};

namespace {

constexpr std::int16_t MAX_LOG2_SIZE = 15;

}  // namespace

std::uint16_t bit_reverse(std::uint16_t v) {
    return static_cast<std::uint16_t>(
        transform_bits::reverse_bits(v, static_cast<unsigned>(fft_plan.log2_size)));
}

Complex* fft_init_plan(FftPlan* plan, std::uint16_t size, std::int16_t log2_size) {
    if (plan == nullptr || log2_size < 0 || log2_size > MAX_LOG2_SIZE || size != (1u << log2_size)) {
        return nullptr;
    }
    const auto width = static_cast<unsigned>(log2_size);

    // size/2 complex entries, and after them, in the same block, the copies
    // that the last two stages read in lane order. A one-point table has no
    // entry, but its block holds one, so that it is not taken for a failed
    // allocation. The byte count is formed at full width.
    const std::size_t entries = size == 1 ? 1 : std::size_t{size} / 2;
    const auto lane_order = transform_layout::quartet_count(width);
    plan->twiddles = static_cast<Complex*>(
        std::malloc(entries * sizeof(Complex) + lane_order * sizeof(transform_layout::QuartetTwiddles)));
    if (plan->twiddles == nullptr) return nullptr;

    plan->size = size;
    plan->log2_size = log2_size;
    Complex* entry = plan->twiddles;
    for (std::uint16_t i = 0; i < size - 1; i += 2) {
        const double theta =
            (static_cast<double>(transform_bits::reverse_bits(i, width)) * transform_constants::TWO_PI) /
            static_cast<double>(size);
        entry->re = std::cos(theta);
        entry->im = std::sin(theta);
        ++entry;
    }
    transform_layout::fill_quartet_twiddles(plan->twiddles, width);
    return plan->twiddles;
}

Complex* fft_init(std::uint16_t size, std::int16_t log2_size) {
    return fft_init_plan(&fft_plan, size, log2_size);
}
