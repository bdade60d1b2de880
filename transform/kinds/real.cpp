// SPDX-License-Identifier: MIT
// The real-input transform of N points: the complex transform of the N/2
// values x[2k] + i x[2k+1], and the split step to the N/2 + 1 values of the
// spectrum's first half; the inverse the other way.
#include <bit>
#include <cstdlib>

#include "transform/execute.h"
#include "transform/kinds/create.h"
#include "transform/kinds/kind.h"
#include "transform/twiddle_table.h"

namespace transform_kinds {

namespace {

bool forward(const fftdemo_plan& plan, const double* in, std::size_t in_distance, Complex* out,
             std::size_t out_distance, std::size_t count, unsigned threads) {
    transform_execute::run_real_forward(plan, in, in_distance, out, out_distance, count, threads);
    return true;
}

bool inverse(const fftdemo_plan& plan, const Complex* in, std::size_t in_distance, double* out,
             std::size_t out_distance, std::size_t count, unsigned threads) {
    transform_execute::run_real_inverse(plan, in, in_distance, out, out_distance, count, threads);
    return true;
}

std::size_t complex_size(const fftdemo_plan& plan) { return plan.size / 2 + 1; }

}  // namespace

const Kind REAL = {nullptr, forward, inverse, complex_size};

}  // namespace transform_kinds

namespace transform_plan {

fftdemo_plan* create_real(const transform_kernels::Kernel& kernel, std::size_t size) {
    if (size == 0 || size > MAX_SIZE || !std::has_single_bit(size)) return nullptr;
    const std::size_t half = size / 2;
    fftdemo_plan* const plan =
        allocate_plan(to_line(sizeof(fftdemo_plan)) + half * sizeof(Complex), size, transform_kinds::REAL, kernel);
    if (plan == nullptr || half == 0) return plan;
    plan->half = create(kernel, half);
    if (plan->half == nullptr) {
        std::free(plan->memory);
        return nullptr;
    }
    auto* const twiddles = reinterpret_cast<Complex*>(static_cast<unsigned char*>(plan->memory) + to_line(sizeof(fftdemo_plan)));
    // The values of the N-point table, in the order of their angles.
    for (std::size_t k = 0; k < half; ++k) twiddles[k] = transform_table::twiddle(k, size);
    plan->split = twiddles;
    return plan;
}

}  // namespace transform_plan
