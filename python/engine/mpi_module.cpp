// SPDX-License-Identifier: MIT
// fftdemo._mpi, the native part of fftdemo.mpi: each process's slab of a
// grid over MPI (fftdemo_mpi.h) through the C interface, the communicator
// given as mpi4py's Fortran handle of it (Comm.py2f), so that the module
// needs mpi4py's MPI, not its headers.
#include <mpi.h>
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <complex>
#include <cstring>
#include <string>
#include <vector>

#include "fftdemo_mpi.h"

namespace py = pybind11;

namespace {

using Complex = std::complex<double>;
using Shape = std::vector<std::size_t>;

// Turns a status of the C interface into an exception that pybind11 translates: bad_alloc becomes
// MemoryError and invalid_argument ValueError.
void check(int status) {
    if (status == FFTDEMO_OK) return;
    if (status == FFTDEMO_ERROR_MEMORY) throw std::bad_alloc();
    throw std::invalid_argument(std::string("fftdemo.mpi: ") + fftdemo_status_text(status));
}

// A distributed plan of the global shape, released with this.
struct Plan {
    fftdemo_plan* plan = nullptr;
    // The slab's first plane and number of planes along axis 0, and the length in complex values
    // that the transforms give their buffers. That length comes from the plan, not from the slab's
    // shape.
    std::size_t first = 0, count = 0, values = 0;
    Plan(const Shape& shape, bool real, long handle) {
        // The handle comes from Python as an integer, and MPI_Comm_f2c gives the C communicator
        // for it.
        const MPI_Comm comm = MPI_Comm_f2c(static_cast<MPI_Fint>(handle));
        check(real ? fftdemo_mpi_plan_create_nd_real(&plan, shape.size(), shape.data(), comm)
                   : fftdemo_mpi_plan_create_nd(&plan, shape.size(), shape.data(), comm));
        fftdemo_mpi_local_size(plan, &first, &count, &values);
    }
    ~Plan() { fftdemo_plan_destroy(plan); }
    // A copy would hold the same pointer, and the plan would be destroyed twice.
    Plan(const Plan&) = delete;
    Plan& operator=(const Plan&) = delete;
};

// The shape of a process's slab: `count` planes of the other dims.
std::vector<py::ssize_t> slab_shape(const Shape& shape, std::size_t count, bool half) {
    // Only axis 0 is divided among the processes, so the other dims keep their global lengths.
    std::vector<py::ssize_t> dims{static_cast<py::ssize_t>(count)};
    for (std::size_t a = 1; a < shape.size(); ++a) {
        // The complex side of a real transform holds d / 2 + 1 values along the last axis. For the
        // shape (8, 6, 10) and 2 planes, the slab is (2, 6, 10) on the real side and (2, 6, 6) on
        // the complex one.
        const std::size_t d = half && a + 1 == shape.size() ? shape[a] / 2 + 1 : shape[a];
        dims.push_back(static_cast<py::ssize_t>(d));
    }
    return dims;
}

// A process with no planes gets 0 here, so the copies in and out of its buffers move no bytes.
std::size_t values_of(const std::vector<py::ssize_t>& dims) {
    std::size_t n = 1;
    for (const py::ssize_t d : dims) n *= static_cast<std::size_t>(d);
    return n;
}

// Whether the process's slab has its shape. Where it has not, the call is
// still made, with no data, so that every process refuses it together.
template <class T>
bool slab_fits(const py::array_t<T, py::array::c_style | py::array::forcecast>& slab,
               const std::vector<py::ssize_t>& dims) {
    // The ranks are compared first, so that the loop asks the slab only for axes it has.
    if (static_cast<std::size_t>(slab.ndim()) != dims.size()) return false;
    for (std::size_t a = 0; a < dims.size(); ++a) {
        if (slab.shape(static_cast<py::ssize_t>(a)) != dims[a]) return false;
    }
    return true;
}

[[noreturn]] void wrong_slab(const std::vector<py::ssize_t>& dims) {
    std::string text = "fftdemo.mpi: this process's slab must have the shape (";
    for (std::size_t a = 0; a < dims.size(); ++a) text += (a ? ", " : "") + std::to_string(dims[a]);
    throw std::invalid_argument(text + ")");
}

// The array type makes pybind11 convert the argument to C-contiguous complex values, which is why
// one memcpy can take the whole slab. The plan comes first, since the slab's expected shape
// depends on its count of planes.
py::array_t<Complex> complex_transform(py::array_t<Complex, py::array::c_style | py::array::forcecast> slab,
                                       const Shape& shape, long comm, unsigned threads, bool inverse) {
    Plan plan(shape, false, comm);
    const auto dims = slab_shape(shape, plan.count, false);
    const bool fits = slab_fits(slab, dims);
    // The transform works in place in this buffer, so the caller's array is never written. The
    // slab fills the start of it, and what lies beyond stays zero.
    std::vector<Complex> data(plan.values);
    if (fits) std::memcpy(data.data(), slab.data(), values_of(dims) * sizeof(Complex));
    int status = FFTDEMO_OK;
    {
        // Other Python threads can run during the call, so nothing in this block may touch a
        // Python object: it uses only the plan and the vector.
        py::gil_scoped_release unlocked;
        status = fftdemo_transform_many(plan.plan, fits ? reinterpret_cast<fftdemo_complex*>(data.data()) : nullptr,
                                        1, plan.values, inverse ? FFTDEMO_INVERSE : FFTDEMO_FORWARD, threads);
    }
    // Tested before the status, so that the process with the wrong slab reports the shape it needs
    // rather than the general text of the status. Throwing has to wait until here, where the GIL
    // is held again and the call has been made.
    if (!fits) wrong_slab(dims);
    check(status);
    py::array_t<Complex> result(dims);
    std::memcpy(result.mutable_data(), data.data(), values_of(dims) * sizeof(Complex));
    return result;
}

// Works as complex_transform does, but out of place, from a buffer of reals to one of complex
// values. The slab is checked against the full shape, and the result has the halved one.
py::array_t<Complex> real_forward(py::array_t<double, py::array::c_style | py::array::forcecast> slab,
                                  const Shape& shape, long comm, unsigned threads) {
    Plan plan(shape, true, comm);
    const auto dims = slab_shape(shape, plan.count, false);
    const bool fits = slab_fits(slab, dims);
    // Sized by the plan, as the engine is told the buffer's length, and not by the slab, whose
    // reals take up only its start.
    std::vector<double> in(fftdemo_plan_size(plan.plan));
    if (fits) std::memcpy(in.data(), slab.data(), values_of(dims) * sizeof(double));
    std::vector<Complex> out(plan.values);
    int status = FFTDEMO_OK;
    {
        py::gil_scoped_release unlocked;
        status = fftdemo_real_forward_many(plan.plan, fits ? in.data() : nullptr, in.size(),
                                           reinterpret_cast<fftdemo_complex*>(out.data()), out.size(), 1, threads);
    }
    if (!fits) wrong_slab(dims);
    check(status);
    // With 2 planes of the shape (8, 6, 10), 120 reals went in and 2 * 6 * 6 = 72 complex values
    // come out.
    const auto half = slab_shape(shape, plan.count, true);
    py::array_t<Complex> result(half);
    std::memcpy(result.mutable_data(), out.data(), values_of(half) * sizeof(Complex));
    return result;
}

// The mirror of real_forward: the slab has the halved shape and the result the full one. The
// caller has to give the global shape, as the slab does not settle it: last lengths of 10 and 11
// both have 6 complex values.
py::array_t<double> real_inverse(py::array_t<Complex, py::array::c_style | py::array::forcecast> slab,
                                 const Shape& shape, long comm, unsigned threads) {
    Plan plan(shape, true, comm);
    const auto half = slab_shape(shape, plan.count, true);
    const bool fits = slab_fits(slab, half);
    std::vector<Complex> in(plan.values);
    if (fits) std::memcpy(in.data(), slab.data(), values_of(half) * sizeof(Complex));
    std::vector<double> out(fftdemo_plan_size(plan.plan));
    int status = FFTDEMO_OK;
    {
        py::gil_scoped_release unlocked;
        status = fftdemo_real_inverse_many(plan.plan, fits ? reinterpret_cast<fftdemo_complex*>(in.data()) : nullptr,
                                           in.size(), out.data(), out.size(), 1, threads);
    }
    if (!fits) wrong_slab(half);
    check(status);
    const auto dims = slab_shape(shape, plan.count, false);
    py::array_t<double> result(dims);
    std::memcpy(result.mutable_data(), out.data(), values_of(dims) * sizeof(double));
    return result;
}

// Makes a whole plan to learn the division and releases it on return; the tuple holds the numbers
// themselves. `real` selects the same kind of plan that the transforms make, so it should match
// the transform to follow.
py::tuple local_slab(const Shape& shape, long comm, bool real) {
    Plan plan(shape, real, comm);
    return py::make_tuple(plan.first, plan.count);
}

}  // namespace

PYBIND11_MODULE(_mpi, m) {
    m.doc() = "fftdemo's grids over MPI, each process's slab (fftdemo.mpi is the interface to use)";
    // The two complex transforms share one body, and these lambdas fix its `inverse` flag.
    m.def("fftn", [](py::array_t<Complex, py::array::c_style | py::array::forcecast> slab, const Shape& shape,
                     long comm, unsigned threads) { return complex_transform(slab, shape, comm, threads, false); });
    m.def("ifftn", [](py::array_t<Complex, py::array::c_style | py::array::forcecast> slab, const Shape& shape,
                      long comm, unsigned threads) { return complex_transform(slab, shape, comm, threads, true); });
    m.def("rfftn", &real_forward);
    m.def("irfftn", &real_inverse);
    m.def("local_slab", &local_slab);
}
