// SPDX-License-Identifier: MIT
#include "arguments.h"

#include <cmath>
#include <string>
#include <thread>

namespace py = pybind11;

namespace fftdemo_python {

namespace {

constexpr std::size_t MOST_POINTS = std::size_t{1} << 30;

// Raises ValueError in Python. Being [[noreturn]], it lets factor_of end in a call to it without a
// return value.
[[noreturn]] void raise_value_error(const std::string& what) { throw py::value_error(what); }

[[noreturn]] void raise_axis_error(Py_ssize_t axis, Py_ssize_t ndim) {
    // numpy.exceptions from numpy 1.25 on, which numpy 2 keeps alone.
    const py::module_ numpy = py::module_::import("numpy");
    const py::object type = py::hasattr(numpy, "exceptions") ? numpy.attr("exceptions").attr("AxisError")
                                                              : numpy.attr("AxisError");
    const py::object error = type(axis, ndim);
    // The error indicator has to be set before the throw, because error_already_set takes the
    // pending Python error as its own.
    PyErr_SetObject(type.ptr(), error.ptr());
    throw py::error_already_set();
}

// An integer, as Python's operator.index takes it: TypeError for a float.
py::int_ integer_of(py::handle value) {
    const py::object index = py::reinterpret_steal<py::object>(PyNumber_Index(value.ptr()));
    if (!index) throw py::error_already_set();
    return py::reinterpret_borrow<py::int_>(index);
}

// An integer as a Py_ssize_t, clipped to its range, or with `overflow`
// (IndexError, as numpy's axes give it) beyond.
Py_ssize_t ssize_of(const py::int_& integer, PyObject* overflow = nullptr) {
    const Py_ssize_t result = PyNumber_AsSsize_t(integer.ptr(), overflow);
    if (result == -1 && PyErr_Occurred()) throw py::error_already_set();
    return result;
}

Py_ssize_t index_of(py::handle value, PyObject* overflow = nullptr) { return ssize_of(integer_of(value), overflow); }

// A float that holds a whole number as that integer, which numpy takes as a
// length; anything else as it is.
py::object whole_of(const py::object& value) {
    if (!PyFloat_Check(value.ptr())) return value;
    const double d = PyFloat_AsDouble(value.ptr());
    if (!std::isfinite(d) || d != std::floor(d)) return value;
    return py::reinterpret_steal<py::object>(PyLong_FromDouble(d));
}

// The items of a sequence; TypeError for what is none.
SmallVector<py::object> items_of(py::handle sequence) {
    SmallVector<py::object> items;
    for (py::handle item : py::reinterpret_borrow<py::iterable>(sequence)) {
        items.push_back(py::reinterpret_borrow<py::object>(item));
    }
    return items;
}

SmallVector<std::size_t> axes_of(py::handle axes, py::handle s, Py_ssize_t ndim) {
    SmallVector<std::size_t> result;
    if (axes.is_none()) {
        // The last len(s) axes: numpy names the first that is not there.
        const auto count = s.is_none() ? ndim : static_cast<Py_ssize_t>(py::len(s));
        if (count > ndim) raise_axis_error(-count, ndim);
        for (Py_ssize_t a = ndim - count; a < ndim; ++a) result.push_back(static_cast<std::size_t>(a));
        return result;
    }
    for (const py::object& item : items_of(axes)) {
        const Py_ssize_t axis = index_of(item, PyExc_IndexError);
        if (axis < -ndim || axis >= ndim) raise_axis_error(axis, ndim);
        result.push_back(static_cast<std::size_t>(axis < 0 ? axis + ndim : axis));
    }
    return result;
}

SmallVector<std::size_t> lengths_of(Transform transform, const py::array& a, py::handle s,
                                    const SmallVector<std::size_t>& axes) {
    // A length beyond a Py_ssize_t is clipped to its range, which refuses
    // it all the same. An axis's length by default: its own, and for irfft's last axis, as
    // numpy's, 2 (m - 1) reals for m values.
    auto default_length = [&](std::size_t i) -> Py_ssize_t {
        const Py_ssize_t own = a.shape(static_cast<py::ssize_t>(axes[i]));
        return transform == Transform::RealInverse && i + 1 == axes.size() ? 2 * (own - 1) : own;
    };
    // Each length, with the object it came from for a message (none for a
    // default, whose text is its number).
    SmallVector<std::pair<Py_ssize_t, py::object>> lengths;
    if (s.is_none()) {
        for (std::size_t i = 0; i < axes.size(); ++i) lengths.push_back({default_length(i), py::object()});
    } else {
        const SmallVector<py::object> items = items_of(s);
        if (items.size() != axes.size()) raise_value_error("Shape and axes have different lengths.");
        for (std::size_t i = 0; i < items.size(); ++i) {
            // None is the default, as numpy takes it; so is a float of a whole
            // number, such as 8.0, its value.
            if (items[i].is_none()) {
                lengths.push_back({default_length(i), py::object()});
                continue;
            }
            const py::int_ length = integer_of(whole_of(items[i]));
            lengths.push_back({ssize_of(length), length});
        }
    }
    auto text = [&](std::size_t i) {
        const auto& [n, given] = lengths[i];
        return given ? py::str(given).cast<std::string>() : std::to_string(n);
    };
    SmallVector<std::size_t> result;
    for (std::size_t i = 0; i < lengths.size(); ++i) {
        const Py_ssize_t n = lengths[i].first;
        if (n < 1) raise_value_error("Invalid number of FFT data points (" + text(i) + ") specified.");
        const auto length = static_cast<std::size_t>(n);
        if (!takes_length(length)) {
            raise_value_error("fftdemo transforms from 1 to 2^30 points an axis, not " + text(i) + " (along axis " +
                              std::to_string(axes[i]) + ")");
        }
        result.push_back(length);
    }
    return result;
}

bool is_inverse(Transform transform) {
    return transform == Transform::Inverse || transform == Transform::RealInverse;
}

// The factor of the norm, on top of the engine's transforms (the inverse
// divided by the points): one more rounding of each value, or none where it
// is a power of two.
double factor_of(py::handle norm, Transform transform, const SmallVector<std::size_t>& lengths) {
    double points = 1.0;
    for (std::size_t length : lengths) points *= static_cast<double>(length);
    if (norm.is_none()) return 1.0;
    if (PyUnicode_Check(norm.ptr())) {
        const std::string name = norm.cast<std::string>();
        if (name == "backward") return 1.0;
        if (name == "forward") return is_inverse(transform) ? points : 1.0 / points;
        if (name == "ortho") return is_inverse(transform) ? std::sqrt(points) : std::sqrt(1.0 / points);
    }
    raise_value_error("Invalid norm value " + py::repr(norm).cast<std::string>() +
                      "; should be \"backward\", \"ortho\" or \"forward\".");
}

unsigned threads_of(py::handle workers) {
    if (workers.is_none()) return 1;
    const Py_ssize_t count = index_of(workers);
    if (count > 0) return static_cast<unsigned>(std::min<Py_ssize_t>(count, 1 << 16));
    // Counted back from os.cpu_count(), as scipy.fft counts them.
    const Py_ssize_t processors = std::max(1u, std::thread::hardware_concurrency());
    // With 8 processors, -1 means 8 threads and -8 means 1; -9 would give 0 and is refused.
    if (count == 0 || count + processors + 1 <= 0) {
        raise_value_error("workers value out of range; got " + std::to_string(count) + ", must not be less than " +
                          std::to_string(-processors) + " nor 0");
    }
    return static_cast<unsigned>(count + processors + 1);
}

}  // namespace

bool takes_length(std::size_t length) { return length >= 1 && length <= MOST_POINTS; }

Request parse(Transform transform, const py::array& a, py::handle s, py::handle axes, py::handle norm,
              py::handle workers) {
    // The order of the steps matters: the lengths are matched to the axes, and the factor is
    // worked out from the checked lengths. A bad argument throws, so no half-filled request is
    // returned.
    Request request{transform, {}, {}, 1.0, 1};
    request.axes = axes_of(axes, s, a.ndim());
    request.lengths = lengths_of(transform, a, s, request.axes);
    request.factor = factor_of(norm, transform, request.lengths);
    request.threads = threads_of(workers);
    return request;
}

}  // namespace fftdemo_python
