// SPDX-License-Identifier: MIT
// The plans of the transforms, made and released for each call.
#include "tools/fftdemo_transform/transforming.h"

namespace fftdemo_tool {

bool transform(const Options& options, std::vector<fftdemo_complex>& signal, Work& work, std::string& error) {
    fftdemo_plan* plan = nullptr;
    int status = FFTDEMO_OK;
    const Framing& framing = work.framing;
    if (options.real) {
        const std::size_t size = framing.size, bins = size / 2 + 1;
        status = fftdemo_plan_create_real(&plan, size);
        if (status != FFTDEMO_OK) {
            error = fftdemo_status_text(status);
            return false;
        }
        if (options.inverse) {
            work.reals.resize(size);
            fftdemo_real_inverse_many(plan, signal.data(), bins, work.reals.data(), size, 1, options.threads);
            work.rows = size;
        } else {
            cut(signal, framing, options.window, work.reals);
            work.spectra.resize(framing.count * bins);
            fftdemo_real_forward_many(plan, work.reals.data(), size, work.spectra.data(), bins, framing.count,
                                      options.threads);
            work.rows = bins;
        }
    } else {
        status = fftdemo_plan_create(&plan, framing.size);
        if (status != FFTDEMO_OK) {
            error = fftdemo_status_text(status);
            return false;
        }
        // The signal itself is transformed where it is the one array.
        if (framing.count == 1 && options.window == Window::None) {
            signal.resize(framing.size, fftdemo_complex{0.0, 0.0});
            work.arrays.swap(signal);
        } else {
            cut(signal, framing, options.window, work.arrays);
        }
        fftdemo_transform_many(plan, work.arrays.data(), framing.count, framing.size,
                               options.inverse ? FFTDEMO_INVERSE : FFTDEMO_FORWARD, options.threads);
        work.rows = framing.size;
    }
    fftdemo_plan_destroy(plan);
    return true;
}

std::vector<fftdemo_complex> as_values(const std::vector<double>& reals) {
    std::vector<fftdemo_complex> values(reals.size());
    for (std::size_t i = 0; i < reals.size(); ++i) values[i] = {reals[i], 0.0};
    return values;
}

std::size_t product(const std::vector<std::size_t>& dims) {
    std::size_t total = 1;
    for (std::size_t d : dims) total *= d;
    return total;
}

bool transform_array(const Options& options, std::vector<fftdemo_complex>& values,
                     std::vector<fftdemo_complex>& result, std::string& error) {
    const std::vector<std::size_t>& dims = options.shape;
    fftdemo_plan* plan = nullptr;
    int status = options.real ? fftdemo_plan_create_nd_real(&plan, dims.size(), dims.data())
                              : fftdemo_plan_create_nd(&plan, dims.size(), dims.data());
    if (status == FFTDEMO_OK) {
        const std::size_t points = product(dims), bins = points / dims.back() * (dims.back() / 2 + 1);
        if (!options.real) {
            status = fftdemo_transform_many(plan, values.data(), 1, points,
                                            options.inverse ? FFTDEMO_INVERSE : FFTDEMO_FORWARD, options.threads);
            result.swap(values);
        } else if (options.inverse) {
            std::vector<double> reals(points);
            status = fftdemo_real_inverse_many(plan, values.data(), bins, reals.data(), points, 1, options.threads);
            result = as_values(reals);
        } else {
            std::vector<double> reals(points);
            for (std::size_t k = 0; k < points; ++k) reals[k] = values[k].re;
            result.resize(bins);
            status = fftdemo_real_forward_many(plan, reals.data(), points, result.data(), bins, 1, options.threads);
        }
        fftdemo_plan_destroy(plan);
    }
    if (status != FFTDEMO_OK) error = fftdemo_status_text(status);
    return status == FFTDEMO_OK;
}

}  // namespace fftdemo_tool
