// SPDX-License-Identifier: MIT
// Run under mpirun: the C++ interface's grids over MPI, complex and real,
// each process's part against the single-process plan's, bit for bit, and
// a failure on one process thrown on every one.
#include <mpi.h>

#include "fftdemo_mpi.h"
// After fftdemo_mpi.h, which gives it the grids over MPI.
#include "fftdemo.hpp"

#include <complex>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

int failures = 0;

void check(bool ok, const char* what) {
    if (ok) return;
    ++failures;
    std::fprintf(stderr, "cpp_check: %s\n", what);
}

template <class T>
bool same_bits(const T* a, const T* b, std::size_t count) {
    return count == 0 || std::memcmp(a, b, count * sizeof(T)) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    MPI_Init(&argc, &argv);
    int me = 0;
    MPI_Comm_rank(MPI_COMM_WORLD, &me);
    {
        // Complex, 7 x 6 x 4: the process count rarely divides 7.
        const std::size_t plane = 6 * 4;
        std::vector<std::complex<double>> whole(7 * plane);
        for (std::size_t g = 0; g < whole.size(); ++g) whole[g] = {0.25 * double(g % 11), -0.5 * double(g % 7)};
        auto expected = whole;
        fftdemo::plan::complex_grid({7, 6, 4}).transform(expected.data(), expected.size(), fftdemo::direction::forward);
        auto plan = fftdemo::plan::complex_grid({7, 6, 4}, MPI_COMM_WORLD);
        const auto slab = plan.local_slab();
        check(plan.complex_size() == slab.values, "complex_size() is the local values");
        std::vector<std::complex<double>> data(slab.values);
        std::copy(whole.begin() + slab.first * plane, whole.begin() + (slab.first + slab.count) * plane, data.begin());
        plan.transform(data.data(), data.size(), fftdemo::direction::forward);
        check(same_bits(data.data(), expected.data() + slab.first * plane, slab.count * plane),
              "complex: the single process's bits");

        // Real, 9 x 10, out of place.
        std::vector<double> reals(9 * 10);
        for (std::size_t g = 0; g < reals.size(); ++g) reals[g] = double(g % 13) - 6.0;
        std::vector<std::complex<double>> spectrum(9 * 6);
        fftdemo::plan::real_grid({9, 10}).real_forward(reals.data(), reals.size(), spectrum.data(), spectrum.size());
        auto real = fftdemo::plan::real_grid({9, 10}, MPI_COMM_WORLD);
        const auto part = real.local_slab();
        std::vector<double> in(real.size());
        std::copy(reals.begin() + part.first * 10, reals.begin() + (part.first + part.count) * 10, in.begin());
        std::vector<std::complex<double>> out(real.complex_size());
        real.real_forward(in.data(), in.size(), out.data(), out.size());
        check(same_bits(out.data(), spectrum.data() + part.first * 6, part.count * 6), "real: the single process's bits");

        // The same volume in pencils of one row of processes.
        int processes = 1;
        MPI_Comm_size(MPI_COMM_WORLD, &processes);
        const std::size_t volume[3] = {7, 6, 4};
        auto pencils = fftdemo::plan::complex_pencils(volume, 1, processes, MPI_COMM_WORLD);
        const auto block = pencils.local_pencil();
        std::vector<std::complex<double>> part_data(block.values), part_expected(block.values);
        for (std::size_t a = 0; a < block.count[0]; ++a) {
            for (std::size_t b = 0; b < block.count[1]; ++b) {
                const std::size_t row = ((block.first[0] + a) * 6 + block.first[1] + b) * 4;
                std::copy(whole.begin() + row, whole.begin() + row + 4, part_data.begin() + (a * block.count[1] + b) * 4);
                std::copy(expected.begin() + row, expected.begin() + row + 4,
                          part_expected.begin() + (a * block.count[1] + b) * 4);
            }
        }
        pencils.transform(part_data.data(), part_data.size(), fftdemo::direction::forward);
        check(same_bits(part_data.data(), part_expected.data(), block.count[0] * block.count[1] * 4),
              "pencils: the single process's bits");

        // A buffer too short on one process throws there, and the call is
        // refused on every other, which does not wait for it.
        bool threw = false;
        int status = FFTDEMO_OK;
        try {
            plan.transform(data.data(), me == 0 ? 0 : data.size(), fftdemo::direction::forward);
        } catch (const fftdemo::error& e) {
            threw = true;
            status = e.status();
        }
        check(threw && status == FFTDEMO_ERROR_ARGUMENT, "a buffer too short on one process throws on every one");
        check(threw, "a buffer too short throws");
    }
    int total = failures;
    MPI_Allreduce(MPI_IN_PLACE, &total, 1, MPI_INT, MPI_SUM, MPI_COMM_WORLD);
    if (me == 0) std::printf("cpp_check: %s\n", total == 0 ? "every process has the single process's bits" : "FAILED");
    MPI_Finalize();
    return total == 0 ? 0 : 1;
}
