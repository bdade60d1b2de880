// SPDX-License-Identifier: MIT
// Plans: the twiddle table for one size, in a plan of the caller's or in the
// process-wide one, and the bit reversal of indices over the latter's width.
#include <cstdlib>

#include "transform/bits.h"
#include "transform/fft.h"
#include "transform/twiddle_table.h"

FftPlan fft_plan = {0, 0, nullptr};

namespace {

// The sizes of this interface are 16-bit.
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
    plan->twiddles = static_cast<Complex*>(std::malloc(transform_table::table_bytes(width)));
    if (plan->twiddles == nullptr) return nullptr;
    plan->size = size;
    plan->log2_size = log2_size;
    transform_table::fill_table(plan->twiddles, width);
    return plan->twiddles;
}

Complex* fft_init(std::uint16_t size, std::int16_t log2_size) {
    return fft_init_plan(&fft_plan, size, log2_size);
}
