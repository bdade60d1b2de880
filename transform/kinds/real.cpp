// SPDX-License-Identifier: MIT
// The real-input transform of N points: the complex transform of the N/2
// values x[2k] + i x[2k+1], and the split step to the N/2 + 1 values of the
// spectrum's first half; the inverse the other way.
#include "transform/execute.h"
#include "transform/kinds/kind.h"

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
