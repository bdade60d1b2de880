// SPDX-License-Identifier: MIT
// Where a distributed plan's room comes from: std::malloc, which a test
// replaces to see a process that cannot have it; and the room itself.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>

#include "fftdemo.h"

namespace fftdemo_mpi {

inline void* (*allocate)(std::size_t bytes) = std::malloc;

struct Free {
    void operator()(fftdemo_complex* values) const { std::free(values); }
};
// Values of `allocate`, or none.
using Values = std::unique_ptr<fftdemo_complex, Free>;

// Values had where there are none yet: whether there are.
inline bool have(Values& values, std::size_t count) {
    if (values == nullptr) values.reset(static_cast<fftdemo_complex*>(allocate(count * sizeof(fftdemo_complex))));
    return values != nullptr;
}

}  // namespace fftdemo_mpi
