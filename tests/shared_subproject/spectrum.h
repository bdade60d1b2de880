// SPDX-License-Identifier: MIT
// The project's own library: the magnitude of the spectrum of a few points.
#pragma once

// The magnitude of each bin of the spectrum of `count` real samples, a power
// of two from 1 to 32; false when the engine refuses.
bool magnitudes(const double* samples, int count, double* magnitude);
