// SPDX-License-Identifier: MIT
#include "cpp17_use.h"

#include "fftdemo.hpp"

#ifdef FFTDEMO_HAS_SPAN
#error "built as C++17, this file must see the header's pointer forms alone"
#endif

bool cpp17_real_forward(const double* in, std::size_t size, std::complex<double>* out, std::size_t out_size) {
    try {
        // The plan is for 64 points whatever `size` says, so 63 reals make real_forward throw and
        // the function return false.
        const fftdemo::plan plan = fftdemo::plan::real(64);
        plan.real_forward(in, size, out, out_size);
        return true;
    } catch (const fftdemo::error&) {
        return false;
    }
}
