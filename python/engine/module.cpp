// SPDX-License-Identifier: MIT
// fftdemo._engine, the module's native part: the four transforms, which
// fftdemo's functions call with numpy.fft's arguments, and the engine's
// errors as Python's.
#include <pybind11/pybind11.h>

#include "fftdemo.hpp"
#include "transforms.h"

namespace py = pybind11;
using fftdemo_python::Transform;

namespace {

// The transform is a template argument, so that each of the four is a plain function of the same
// five parameters, whose address pybind11 can bind.
template <Transform T>
py::object run(py::handle a, py::handle s, py::handle axes, py::handle norm, py::handle workers) {
    return fftdemo_python::transform(T, a, s, axes, norm, workers);
}

}  // namespace

PYBIND11_MODULE(_engine, m) {
    m.doc() = "fftdemo's transform engine: fft(a, s, axes, norm, workers) and ifft, rfft and irfft alike, "
              "with numpy.fft.fftn's s and axes (fftdemo's functions are the interface to use)";
    // The parameters are bound without names or defaults, so a caller passes all five by position,
    // with None where it leaves one open.
    m.def("fft", &run<Transform::Forward>);
    m.def("ifft", &run<Transform::Inverse>);
    m.def("rfft", &run<Transform::RealForward>);
    m.def("irfft", &run<Transform::RealInverse>);
    m.def("version", [] { return std::string(fftdemo::version()); });
    m.def("kernel", [] { return std::string(fftdemo::kernel()); });

    // Rethrowing is how the translator learns the type. An exception that is no fftdemo::error
    // passes out of the try, and pybind11 hands it to the translators registered before.
    py::register_exception_translator([](std::exception_ptr raised) {
        try {
            if (raised) std::rethrow_exception(raised);
        } catch (const fftdemo::error& e) {
            PyErr_SetString(e.status() == FFTDEMO_ERROR_MEMORY ? PyExc_MemoryError : PyExc_ValueError, e.what());
        }
    });
}
