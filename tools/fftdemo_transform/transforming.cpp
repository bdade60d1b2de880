// SPDX-License-Identifier: MIT
// The plans of the transforms, made and released for each call, of the
// precision of --type: fftdemo.hpp's plans of double on the tool's values
// as they are, of float on the values rounded to floats, their results
// widened back to doubles, exactly.
#include "tools/fftdemo_transform/transforming.h"

#include <complex>

#include "fftdemo.hpp"

namespace fftdemo_tool {

namespace {

// The tool's values as the engine's of precision R: the same memory for
// double, floats of their own for float (`held`).
template <class R>
struct Values {
    std::vector<std::complex<R>> held;
    std::complex<R>* data;

    explicit Values(std::vector<fftdemo_complex>& values) {
        if constexpr (sizeof(R) == sizeof(double)) {
            data = reinterpret_cast<std::complex<R>*>(values.data());
        } else {
            held.resize(values.size());
            for (std::size_t k = 0; k < values.size(); ++k) held[k] = {static_cast<R>(values[k].re), static_cast<R>(values[k].im)};
            data = held.data();
        }
    }
    // The engine's results back in `values`, where they are not there.
    void put_back(std::vector<fftdemo_complex>& values) const {
        for (std::size_t k = 0; k < held.size(); ++k) values[k] = {held[k].real(), held[k].imag()};
    }
};

template <class R>
struct Reals {
    std::vector<R> held;
    R* data;

    explicit Reals(std::vector<double>& reals) {
        if constexpr (sizeof(R) == sizeof(double)) {
            data = reals.data();
        } else {
            held.assign(reals.begin(), reals.end());
            data = held.data();
        }
    }
    void put_back(std::vector<double>& reals) const { std::copy(held.begin(), held.end(), reals.begin()); }
};

template <class R>
void transform_as(const Options& options, std::vector<fftdemo_complex>& signal, Work& work) {
    using Plan = fftdemo::basic_plan<R>;
    const Framing& framing = work.framing;
    const auto direction = options.inverse ? fftdemo::direction::inverse : fftdemo::direction::forward;
    if (options.real) {
        const std::size_t size = framing.size, bins = size / 2 + 1;
        const Plan plan = Plan::real(size);
        if (options.inverse) {
            work.reals.resize(size);
            signal.resize(bins, fftdemo_complex{0.0, 0.0});
            const Values<R> in(signal);
            Reals<R> out(work.reals);
            plan.real_inverse_many(in.data, bins, bins, out.data, size, size, 1, options.threads);
            out.put_back(work.reals);
            work.rows = size;
        } else {
            cut(signal, framing, options.window, work.reals);
            work.spectra.resize(framing.count * bins);
            const Reals<R> in(work.reals);
            Values<R> out(work.spectra);
            plan.real_forward_many(in.data, work.reals.size(), size, out.data, work.spectra.size(), bins,
                                   framing.count, options.threads);
            out.put_back(work.spectra);
            work.rows = bins;
        }
        return;
    }
    const Plan plan = Plan::complex(framing.size);
    // The signal itself is transformed where it is the one array.
    if (framing.count == 1 && options.window == Window::None) {
        signal.resize(framing.size, fftdemo_complex{0.0, 0.0});
        work.arrays.swap(signal);
    } else {
        cut(signal, framing, options.window, work.arrays);
    }
    Values<R> arrays(work.arrays);
    plan.transform_many(arrays.data, work.arrays.size(), framing.count, framing.size, direction, options.threads);
    arrays.put_back(work.arrays);
    work.rows = framing.size;
}

template <class R>
void transform_array_as(const Options& options, std::vector<fftdemo_complex>& values,
                        std::vector<fftdemo_complex>& result) {
    using Plan = fftdemo::basic_plan<R>;
    const std::vector<std::size_t>& dims = options.shape;
    const Plan plan = options.real ? Plan::real_grid(dims.data(), dims.size()) : Plan::complex_grid(dims.data(), dims.size());
    const std::size_t points = product(dims), bins = plan.complex_size();
    if (!options.real) {
        Values<R> data(values);
        plan.transform_many(data.data, points, 1, points,
                            options.inverse ? fftdemo::direction::inverse : fftdemo::direction::forward,
                            options.threads);
        data.put_back(values);
        result.swap(values);
        return;
    }
    std::vector<double> reals(points);
    if (options.inverse) {
        const Values<R> in(values);
        Reals<R> out(reals);
        plan.real_inverse_many(in.data, values.size(), bins, out.data, points, points, 1, options.threads);
        out.put_back(reals);
        result = as_values(reals);
        return;
    }
    for (std::size_t k = 0; k < points; ++k) reals[k] = values[k].re;
    result.resize(bins);
    const Reals<R> in(reals);
    Values<R> out(result);
    plan.real_forward_many(in.data, points, points, out.data, bins, bins, 1, options.threads);
    out.put_back(result);
}

// run<R>() in the precision of --type; false, with the engine's status text
// in `error`, where a plan cannot be made or a call is refused.
template <class Run>
bool in_precision(const Options& options, std::string& error, const Run& run) {
    try {
        if (options.type == SampleType::Float32) {
            run.template operator()<float>();
        } else {
            run.template operator()<double>();
        }
        return true;
    } catch (const fftdemo::error& failed) {
        error = fftdemo_status_text(failed.status());
        return false;
    }
}

}  // namespace

bool transform(const Options& options, std::vector<fftdemo_complex>& signal, Work& work, std::string& error) {
    return in_precision(options, error, [&]<class R>() { transform_as<R>(options, signal, work); });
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
    return in_precision(options, error, [&]<class R>() { transform_array_as<R>(options, values, result); });
}

}  // namespace fftdemo_tool
