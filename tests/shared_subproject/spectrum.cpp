// SPDX-License-Identifier: MIT
#include "spectrum.h"

#include <cmath>

#include <fftdemo.h>

bool magnitudes(const double* samples, int count, double* magnitude) {
    // The upper bound is the length of data below; the lower one keeps a negative count from
    // becoming a huge size_t.
    if (count < 1 || count > 32) return false;
    fftdemo_plan* plan = nullptr;
    if (fftdemo_plan_create(&plan, static_cast<size_t>(count)) != FFTDEMO_OK) return false;
    fftdemo_complex data[32];
    for (int k = 0; k < count; ++k) data[k] = {samples[k], 0.0};
    const int status = fftdemo_transform(plan, data, FFTDEMO_FORWARD);
    // The plan is released before the status is looked at, so a failed transform does not leak it.
    fftdemo_plan_destroy(plan);
    for (int k = 0; k < count; ++k) magnitude[k] = std::hypot(data[k].re, data[k].im);
    return status == FFTDEMO_OK;
}
