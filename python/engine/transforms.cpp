// SPDX-License-Identifier: MIT
#include "transforms.h"

#include <algorithm>
#include <complex>
#include <memory>
#include <string>
#include <utility>

#include "plan_cache.h"
#include "resize_copy.h"

namespace py = pybind11;

namespace fftdemo_python {

namespace {

using Value = std::complex<double>;
using Shape = std::vector<std::ptrdiff_t>;

struct Step {
    Transform transform;
    std::vector<std::size_t> axes;
    std::vector<std::size_t> lengths;
};

// The steps of a request: one grid, or an axis at a time.
std::vector<Step> steps_of(const Request& request) {
    const std::vector<std::size_t>& axes = request.axes;
    std::vector<std::size_t> sorted = axes;
    std::sort(sorted.begin(), sorted.end());
    if (axes.size() <= 3 && std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end()) {
        return {{request.transform, axes, request.lengths}};
    }
    auto one = [&](Transform transform, std::size_t i) { return Step{transform, {axes[i]}, {request.lengths[i]}}; };
    const std::size_t last = axes.size() - 1;
    std::vector<Step> steps;
    switch (request.transform) {
        case Transform::Forward:
        case Transform::Inverse:
            for (std::size_t i = last + 1; i-- > 0;) steps.push_back(one(request.transform, i));
            break;
        case Transform::RealForward:
            steps.push_back(one(Transform::RealForward, last));
            for (std::size_t i = last; i-- > 0;) steps.push_back(one(Transform::Forward, i));
            break;
        case Transform::RealInverse:
            for (std::size_t i = last; i-- > 0;) steps.push_back(one(Transform::Inverse, i));
            steps.push_back(one(Transform::RealInverse, last));
            break;
    }
    return steps;
}

// The strides in bytes of a C-contiguous array of `shape`.
Shape contiguous(const Shape& shape, std::size_t element) {
    Shape strides(shape.size());
    auto stride = static_cast<std::ptrdiff_t>(element);
    for (std::size_t a = shape.size(); a-- > 0;) {
        strides[a] = stride;
        stride *= shape[a];
    }
    return strides;
}

std::size_t product(const Shape& shape, std::size_t from, std::size_t to) {
    std::size_t result = 1;
    for (std::size_t a = from; a < to; ++a) result *= static_cast<std::size_t>(shape[a]);
    return result;
}

// What one step gives: the buffer that holds its values, in the order of
// `order` (the array's axes, the step's last), and the same values with the
// array's order of axes.
struct Result {
    py::array buffer;
    py::array view;
};

Result run_step(const Step& step, const py::array& in, unsigned threads) {
    const auto ndim = static_cast<std::size_t>(in.ndim());
    std::vector<std::size_t> order;  // the buffer's axes, as the array's
    for (std::size_t a = 0; a < ndim; ++a) {
        if (std::find(step.axes.begin(), step.axes.end(), a) == step.axes.end()) order.push_back(a);
    }
    const std::size_t outer = order.size(), rank = step.axes.size();
    order.insert(order.end(), step.axes.begin(), step.axes.end());

    Strided from{const_cast<char*>(static_cast<const char*>(in.data())), Shape(ndim), Shape(ndim)};
    for (std::size_t a = 0; a < ndim; ++a) {
        from.shape[a] = in.shape(static_cast<py::ssize_t>(order[a]));
        from.strides[a] = in.strides(static_cast<py::ssize_t>(order[a]));
    }
    // The shape of the transform's real side, if any, and of its complex side.
    Shape points = from.shape;
    for (std::size_t i = 0; i < rank; ++i) points[outer + i] = static_cast<std::ptrdiff_t>(step.lengths[i]);
    Shape values = points;
    const bool real = step.transform == Transform::RealForward || step.transform == Transform::RealInverse;
    if (real) values.back() = values.back() / 2 + 1;
    const std::size_t count = product(points, 0, outer);

    PlanShape shape{real, rank, {1, 1, 1}};
    if (!takes_length(product(points, outer, ndim))) {
        throw py::value_error("fftdemo transforms grids of at most 2^30 points, not " +
                              std::to_string(product(points, outer, ndim)));
    }
    std::copy(step.lengths.begin(), step.lengths.end(), shape.dims.begin());
    const fftdemo::direction direction =
        step.transform == Transform::Forward || step.transform == Transform::RealForward ? fftdemo::direction::forward
                                                                                       : fftdemo::direction::inverse;
    py::array out = step.transform == Transform::RealInverse ? py::array(py::array_t<double>(points))
                                                             : py::array(py::array_t<Value>(values));
    char* const out_data = static_cast<char*>(out.mutable_data());
    {
        const py::gil_scoped_release release;
        const std::shared_ptr<const fftdemo::plan> plan = plan_for(shape);
        const std::size_t grid_points = product(points, outer, ndim), grid_values = product(values, outer, ndim);
        switch (step.transform) {
            case Transform::Forward:
            case Transform::Inverse: {
                resize_copy(from, {out_data, values, contiguous(values, sizeof(Value))}, sizeof(Value));
                plan->transform_many(reinterpret_cast<Value*>(out_data), count * grid_values, count, grid_values,
                                     direction, threads);
                break;
            }
            case Transform::RealForward: {
                // In place: each row of reals at the start of its row of
                // complex values, the layout that the real plans take.
                Shape strides = contiguous(values, sizeof(Value));
                strides.back() = sizeof(double);
                resize_copy(from, {out_data, points, strides}, sizeof(double));
                plan->real_forward_many(reinterpret_cast<const double*>(out_data), 2 * count * grid_values,
                                        2 * grid_values, reinterpret_cast<Value*>(out_data), count * grid_values,
                                        grid_values, count, threads);
                break;
            }
            case Transform::RealInverse: {
                const Shape strides = contiguous(values, sizeof(Value));
                const bool ready = from.shape == values && from.strides == strides;
                std::unique_ptr<Value[]> copy;
                if (!ready) {
                    copy = std::make_unique_for_overwrite<Value[]>(count * grid_values);
                    resize_copy(from, {reinterpret_cast<char*>(copy.get()), values, strides}, sizeof(Value));
                }
                const Value* spectrum = ready ? reinterpret_cast<const Value*>(from.data) : copy.get();
                plan->real_inverse_many(spectrum, count * grid_values, grid_values, reinterpret_cast<double*>(out_data),
                                        count * grid_points, grid_points, count, threads);
                break;
            }
        }
    }
    bool in_order = true;
    for (std::size_t a = 0; a < ndim; ++a) in_order = in_order && order[a] == a;
    if (in_order) return {out, out};
    py::tuple back(ndim);
    for (std::size_t a = 0; a < ndim; ++a) back[order[a]] = py::int_(a);
    return {out, out.attr("transpose")(back)};
}

void scale(py::array& buffer, double factor) {
    if (factor == 1.0) return;
    auto* values = static_cast<double*>(buffer.mutable_data());
    const auto count = static_cast<std::size_t>(buffer.nbytes()) / sizeof(double);
    const py::gil_scoped_release release;
    for (std::size_t i = 0; i < count; ++i) values[i] *= factor;
}

// The array itself where it has the dtype, or numpy's conversion, which
// raises numpy's error where there is none.
py::array converted(Transform transform, py::handle a) {
    const auto object = py::reinterpret_borrow<py::object>(a);
    if (transform == Transform::RealForward) return py::array_t<double, py::array::forcecast>(object);
    return py::array_t<Value, py::array::forcecast>(object);
}

}  // namespace

py::array transform(Transform transform, py::handle a, py::handle s, py::handle axes, py::handle norm,
                    py::handle workers) {
    const py::array array = converted(transform, a);
    const Request request = parse(transform, array, s, axes, norm, workers);
    if (request.axes.empty()) {
        if (transform == Transform::Forward || transform == Transform::Inverse) {
            return py::array(py::module_::import("numpy").attr("array")(array));
        }
        throw py::value_error("fftdemo: a real transform needs at least one axis");
    }
    Result result{array, array};
    for (const Step& step : steps_of(request)) result = run_step(step, result.view, request.threads);
    scale(result.buffer, request.factor);
    return result.view;
}

}  // namespace fftdemo_python
