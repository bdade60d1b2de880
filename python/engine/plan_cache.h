// SPDX-License-Identifier: MIT
// The plans that the module's transforms share: made once, kept for the
// calls that follow. Of each precision, at most PLANS_KEPT plans are kept, of
// at most POINTS_KEPT points in all, the least recently used let go first; a
// plan still in use lives on until its last call ends.
#pragma once

#include <array>
#include <cstddef>
#include <memory>

#include "fftdemo.hpp"

namespace fftdemo_python {

constexpr std::size_t PLANS_KEPT = 16;
constexpr std::size_t POINTS_KEPT = std::size_t{1} << 25;

// A plan's kind and dims: 1 to 3 of them, complex or real input.
struct PlanShape {
    bool real;
    std::size_t rank;
    std::array<std::size_t, 3> dims;

    bool operator==(const PlanShape&) const = default;
    std::size_t points() const;
};

// The plan of that shape and of the precision of Real (double or float),
// made where it is not kept. Throws fftdemo::error where it cannot be made.
// Any thread may call it, with the GIL or without.
template <class Real>
std::shared_ptr<const fftdemo::basic_plan<Real>> plan_for(const PlanShape& shape);

}  // namespace fftdemo_python
