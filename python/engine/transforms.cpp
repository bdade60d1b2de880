// SPDX-License-Identifier: MIT
#include "transforms.h"

#include <algorithm>
#include <complex>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "plan_cache.h"
#include "resize_copy.h"

namespace py = pybind11;

namespace fftdemo_python {

namespace {

using Shape = SmallVector<std::ptrdiff_t>;

struct Step {
    Transform transform;
    SmallVector<std::size_t> axes;
    SmallVector<std::size_t> lengths;
};

// The steps of a request: one grid, or an axis at a time. One at a time,
// the complex transforms run from the last of the axes to the first, as a
// grid's do and numpy's fftn does. So do a real transform's complex ones,
// along its axes but the last, unless an axis is named twice: then they run
// from the first to the last, as numpy's rfftn and irfftn run them, since
// the order decides which length such an axis ends with.
SmallVector<Step, 4> steps_of(const Request& request) {
    const SmallVector<std::size_t>& axes = request.axes;
    SmallVector<std::size_t> sorted = axes;
    std::sort(sorted.begin(), sorted.end());
    const bool repeated = std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end();
    if (axes.size() <= 3 && !repeated) return {{request.transform, axes, request.lengths}};
    auto one = [&](Transform transform, std::size_t i) { return Step{transform, {axes[i]}, {request.lengths[i]}}; };
    const std::size_t last = axes.size() - 1;
    // The complex steps along axes[0] to axes[end - 1], in their order.
    auto complex_steps = [&](Transform transform, std::size_t end, bool forwards, SmallVector<Step, 4>& steps) {
        for (std::size_t k = 0; k < end; ++k) steps.push_back(one(transform, forwards ? k : end - 1 - k));
    };
    SmallVector<Step, 4> steps;
    switch (request.transform) {
        case Transform::Forward:
        case Transform::Inverse:
            complex_steps(request.transform, last + 1, false, steps);
            break;
        case Transform::RealForward:
            steps.push_back(one(Transform::RealForward, last));
            complex_steps(Transform::Forward, last, repeated, steps);
            break;
        case Transform::RealInverse:
            complex_steps(Transform::Inverse, last, repeated, steps);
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

// A step's data as the engine takes it: the array's other axes first, as
// they are, then the step's axes, in the caller's order, each of its length.
struct Layout {
    SmallVector<std::size_t> order;  // the buffer's axes, as the array's
    Strided from;                    // the input, its axes in that order
    Shape points;                    // the buffer's shape on the real side, if any
    Shape values;                    // and on the complex side
    std::size_t count;               // the grids of the batch
    std::size_t grid_points;
    std::size_t grid_values;
};

Layout layout_of(const Step& step, const py::array& in) {
    const auto ndim = static_cast<std::size_t>(in.ndim());
    Layout layout{{}, {const_cast<char*>(static_cast<const char*>(in.data())), Shape(ndim), Shape(ndim)}, {}, {}, 0,
                  0, 0};
    for (std::size_t a = 0; a < ndim; ++a) {
        if (std::find(step.axes.begin(), step.axes.end(), a) == step.axes.end()) layout.order.push_back(a);
    }
    const std::size_t outer = layout.order.size();
    layout.order.insert(layout.order.end(), step.axes.begin(), step.axes.end());
    for (std::size_t a = 0; a < ndim; ++a) {
        layout.from.shape[a] = in.shape(static_cast<py::ssize_t>(layout.order[a]));
        layout.from.strides[a] = in.strides(static_cast<py::ssize_t>(layout.order[a]));
    }
    layout.points = layout.from.shape;
    std::copy(step.lengths.begin(), step.lengths.end(), layout.points.begin() + static_cast<std::ptrdiff_t>(outer));
    layout.values = layout.points;
    if (step.transform == Transform::RealForward || step.transform == Transform::RealInverse) {
        layout.values.back() = layout.values.back() / 2 + 1;
    }
    layout.count = product(layout.points, 0, outer);
    layout.grid_points = product(layout.points, outer, ndim);
    layout.grid_values = product(layout.values, outer, ndim);
    return layout;
}

// The step's copy into `out` (the buffer of layout.values, or of
// layout.points reals for the real inverse) and its transform, without the
// GIL.
template <class Real>
void run_grids(const Step& step, const Layout& layout, char* out, unsigned threads) {
    using Value = std::complex<Real>;
    const bool real = step.transform == Transform::RealForward || step.transform == Transform::RealInverse;
    PlanShape shape{real, step.lengths.size(), {1, 1, 1}};
    std::copy(step.lengths.begin(), step.lengths.end(), shape.dims.begin());
    const std::shared_ptr<const fftdemo::basic_plan<Real>> plan = plan_for<Real>(shape);
    const std::size_t count = layout.count, values = count * layout.grid_values;
    const Shape strides = contiguous(layout.values, sizeof(Value));
    switch (step.transform) {
        case Transform::Forward:
        case Transform::Inverse:
            resize_copy(layout.from, {out, layout.values, strides}, sizeof(Value));
            plan->transform_many(reinterpret_cast<Value*>(out), values, count, layout.grid_values,
                                 step.transform == Transform::Forward ? fftdemo::direction::forward
                                                                      : fftdemo::direction::inverse,
                                 threads);
            return;
        case Transform::RealForward: {
            // Straight from the array where it is laid out and aligned as the
            // plan takes it: the engine copies each array while it is in the
            // caches, rather than all of them in a pass of their own.
            if (layout.from.shape == layout.points &&
                layout.from.strides == contiguous(layout.points, sizeof(Real)) &&
                reinterpret_cast<std::uintptr_t>(layout.from.data) % alignof(Real) == 0) {
                plan->real_forward_many(reinterpret_cast<const Real*>(layout.from.data), count * layout.grid_points,
                                        layout.grid_points, reinterpret_cast<Value*>(out), values,
                                        layout.grid_values, count, threads);
                return;
            }
            // Otherwise in place: each row of reals at the start of its row of
            // complex values, the layout that the real plans take.
            Shape real_strides = strides;
            real_strides.back() = sizeof(Real);
            resize_copy(layout.from, {out, layout.points, real_strides}, sizeof(Real));
            plan->real_forward_many(reinterpret_cast<const Real*>(out), 2 * values, 2 * layout.grid_values,
                                    reinterpret_cast<Value*>(out), values, layout.grid_values, count, threads);
            return;
        }
        case Transform::RealInverse: {
            // Out of place, which never writes its input: the array itself
            // where it is laid out and aligned as the plan takes it (numpy
            // arrays from a buffer may start at any byte).
            const bool ready = layout.from.shape == layout.values && layout.from.strides == strides &&
                               reinterpret_cast<std::uintptr_t>(layout.from.data) % alignof(Value) == 0;
            std::unique_ptr<Value[]> copy;
            if (!ready) {
                copy = std::make_unique_for_overwrite<Value[]>(values);
                resize_copy(layout.from, {reinterpret_cast<char*>(copy.get()), layout.values, strides}, sizeof(Value));
            }
            const Value* spectrum = ready ? reinterpret_cast<const Value*>(layout.from.data) : copy.get();
            plan->real_inverse_many(spectrum, values, layout.grid_values, reinterpret_cast<Real*>(out),
                                    count * layout.grid_points, layout.grid_points, count, threads);
            return;
        }
    }
}

// Below this many points a step keeps the GIL: it takes a microsecond or
// two, and releasing and taking back the GIL a tenth of that.
constexpr std::size_t GIL_HELD_POINTS = 1024;

// What one step gives: the buffer that holds its values, its axes in the
// layout's order, and the same values with the array's order of axes.
struct Result {
    py::array buffer;
    py::array view;
};

template <class Real>
Result run_step(const Step& step, const py::array& in, unsigned threads) {
    using Value = std::complex<Real>;
    const Layout layout = layout_of(step, in);
    if (!takes_length(layout.grid_points)) {
        throw py::value_error("fftdemo transforms grids of at most 2^30 points, not " +
                              std::to_string(layout.grid_points));
    }
    const Shape& shape = step.transform == Transform::RealInverse ? layout.points : layout.values;
    const std::vector<py::ssize_t> dims(shape.begin(), shape.end());
    py::array out = step.transform == Transform::RealInverse ? py::array(py::array_t<Real>(dims))
                                                             : py::array(py::array_t<Value>(dims));
    char* const out_data = static_cast<char*>(out.mutable_data());
    if (layout.count * layout.grid_points < GIL_HELD_POINTS) {
        run_grids<Real>(step, layout, out_data, threads);
    } else {
        const py::gil_scoped_release release;
        run_grids<Real>(step, layout, out_data, threads);
    }
    const std::size_t ndim = layout.order.size();
    bool in_order = true;
    for (std::size_t a = 0; a < ndim; ++a) in_order = in_order && layout.order[a] == a;
    if (in_order) return {out, out};
    py::tuple back(ndim);
    for (std::size_t a = 0; a < ndim; ++a) back[layout.order[a]] = py::int_(a);
    return {out, out.attr("transpose")(back)};
}

// Each value times the norm's factor, rounded to Real: one multiplication
// in the values' own precision.
template <class Real>
void scale(py::array& buffer, double factor) {
    if (factor == 1.0) return;
    auto* values = static_cast<Real*>(buffer.mutable_data());
    const auto count = static_cast<std::size_t>(buffer.nbytes()) / sizeof(Real);
    const auto by = static_cast<Real>(factor);
    const py::gil_scoped_release release;
    for (std::size_t i = 0; i < count; ++i) values[i] *= by;
}

// The array itself where it has the dtype, or numpy's conversion, which
// raises numpy's error where there is none.
template <class Real>
py::array converted(Transform transform, py::handle a) {
    const auto object = py::reinterpret_borrow<py::object>(a);
    if (transform == Transform::RealForward) return py::array_t<Real, py::array::forcecast>(object);
    return py::array_t<std::complex<Real>, py::array::forcecast>(object);
}

// Whether `a` is an array of single precision, float32 or complex64, which
// stays single, as scipy.fft keeps it and numpy 2 keeps float32 input.
bool is_single(py::handle a) {
    if (!py::isinstance<py::array>(a)) return false;
    const int type = py::reinterpret_borrow<py::array>(a).dtype().num();
    return type == py::detail::npy_api::NPY_FLOAT_ || type == py::detail::npy_api::NPY_CFLOAT_;
}

template <class Real>
py::object transform_as(Transform transform, py::handle a, py::handle s, py::handle axes, py::handle norm,
                        py::handle workers) {
    const py::array array = converted<Real>(transform, a);
    const Request request = parse(transform, array, s, axes, norm, workers);
    if (request.axes.empty()) {
        // No axis to transform: the input as it is, as numpy returns it.
        if (transform == Transform::Forward || transform == Transform::Inverse) {
            return py::module_::import("numpy").attr("asarray")(a);
        }
        throw py::value_error("fftdemo: a real transform needs at least one axis");
    }
    Result result{array, array};
    for (const Step& step : steps_of(request)) result = run_step<Real>(step, result.view, request.threads);
    scale<Real>(result.buffer, request.factor);
    return result.view;
}

}  // namespace

py::object transform(Transform transform, py::handle a, py::handle s, py::handle axes, py::handle norm,
                     py::handle workers) {
    if (is_single(a)) return transform_as<float>(transform, a, s, axes, norm, workers);
    return transform_as<double>(transform, a, s, axes, norm, workers);
}

}  // namespace fftdemo_python
