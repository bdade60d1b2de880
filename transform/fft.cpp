// SPDX-License-Identifier: MIT
// The 16-bit interface: plans in memory of the caller's, whose table its
// caller reads and releases, and the transform with them or with the
// process-wide plan.
#include "transform/fft.h"

#include <cstdlib>

#include "transform/bits.h"
#include "transform/execute.h"
#include "transform/kinds/create.h"
#include "transform/plan.h"
#include "transform/registry.h"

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
    const transform_kernels::Kernel& kernel = transform_kernels::chosen_kernel();
    // The table starts the memory, so that the caller releases all of it by
    // releasing the table.
    plan->twiddles = static_cast<Complex*>(std::malloc(transform_plan::memory_bytes<double>(kernel, size)));
    if (plan->twiddles == nullptr) return nullptr;
    plan->size = size;
    plan->log2_size = log2_size;
    transform_plan::build<double>(plan->twiddles, plan->twiddles, kernel, size);
    return plan->twiddles;
}

Complex* fft_init(std::uint16_t size, std::int16_t log2_size) {
    return fft_init_plan(&fft_plan, size, log2_size);
}

int fft_with_plan(const FftPlan* plan, Complex* data, int direction) {
    if (plan == nullptr || plan->twiddles == nullptr) return 0;
    transform_execute::run(transform_plan::plan_after(plan->twiddles, plan->size), data, direction);
    return 0;
}

int fft(Complex* data, int direction) { return fft_with_plan(&fft_plan, data, direction); }
