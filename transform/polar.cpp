// SPDX-License-Identifier: MIT
// Magnitude and phase of complex values, in place.
#include <cmath>

#include "transform/constants.h"
#include "transform/fft.h"

// Replaces re with the magnitude and im with the phase in radians, handling values on the axes
// without sqrt or atan2.
void to_polar(Complex* c) {
    using transform_constants::HALF_PI;
    using transform_constants::PI;
    const double x = c->re;
    const double y = c->im;
    double magnitude = 0;
    double phase = 0;
    if (x == 0) {
        magnitude = std::fabs(y);
        // Zero lands here too, giving magnitude 0 and phase HALF_PI.
        phase = y < 0 ? -HALF_PI : HALF_PI;
    } else if (y == 0) {
        magnitude = std::fabs(x);
        phase = x < 0 ? PI : 0;
    } else {
        magnitude = std::sqrt(x * x + y * y);
        phase = std::atan2(y, x);
    }
    c->re = magnitude;
    c->im = phase;
}

void to_polar_all(Complex* data, std::int16_t count) {
    // Both operands promote to int, so a negative count converts nothing.
    for (std::uint16_t i = 0; i < count; ++i) to_polar(&data[i]);
}
