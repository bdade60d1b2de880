// SPDX-License-Identifier: MIT
// The engine's constants of the circle, as doubles.
#pragma once

namespace transform_constants {

constexpr double PI = 3.141592653589793;  // the double nearest to pi
constexpr double TWO_PI = 2 * PI;
constexpr double HALF_PI = PI / 2;

}  // namespace transform_constants
