// SPDX-License-Identifier: MIT
// Run under mpirun: the grids over MPI beside FFTW-MPI's (FFTW_MEASURE, in
// place, the output in the input's slabs), a forward and an inverse
// transform a round, rounds of the two in turns; process 0 prints the
// median of each, the slowest process's time a round, and FFTW-MPI's time
// over fftdemo's.
#include <fftw3-mpi.h>
#include <mpi.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fftdemo.h"
#include "fftdemo_mpi.h"

namespace {

// Each grid gets an Engine and an Fftw that live side by side, each with its own plans and buffer,
// filled with the same sine values. One untimed round of each comes first, then main alternates
// timed rounds and compares the medians. Planning, rounds and the reduction in timed are
// collective over MPI_COMM_WORLD, so every process must take the same path in the same order; in
// the normal run only the printing is confined to process 0. The two globals are set once, right
// after MPI_Init, and read from then on.
int me = 0, processes = 1;

struct Grid {
    const char* name;
    // Logical sizes: for a real grid the last one counts reals, and Fftw derives the complex row
    // length itself.
    std::vector<std::size_t> dims;
    bool real;
};

// The slowest process's time of one call of `run`, in ms.
template <class Run>
double timed(Run run) {
    // Lines the processes up first, so that waiting for one still busy with earlier work is not
    // counted in this call.
    MPI_Barrier(MPI_COMM_WORLD);
    const double start = MPI_Wtime();
    run();
    double ms = (MPI_Wtime() - start) * 1e3;
    // Leaves the same maximum on every process: 12 ms on one and 15 ms on another give 15 on both.
    MPI_Allreduce(MPI_IN_PLACE, &ms, 1, MPI_DOUBLE, MPI_MAX, MPI_COMM_WORLD);
    return ms;
}

// Sorts its own copy, so the caller's order stays. The vector must not be empty, which main
// ensures by running at least one round; for an even count it takes the upper middle, the third
// smallest of 4.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Counts doubles, not complex values, so callers pass twice their complex count.
void fill(double* values, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) values[i] = std::sin(0.001 * static_cast<double>(i + 1));
}

// fftdemo's plan and data, in place.
struct Engine {
    fftdemo_plan* plan = nullptr;
    std::vector<fftdemo_complex> data;
    bool real;
    unsigned threads;
    // Slabs, or for a volume with `rows` above 0 pencils of rows x P / rows.
    Engine(const Grid& g, unsigned threads_, int rows) : real(g.real), threads(threads_) {
        int status = FFTDEMO_OK;
        // Only three-dimensional grids can be split into pencils; the 4096x4096 grids stay in
        // slabs even when rows is set.
        if (rows > 0 && g.dims.size() == 3) {
            status = g.real ? fftdemo_mpi_plan_create_pencils_real(&plan, g.dims.data(), rows, processes / rows,
                                                                   MPI_COMM_WORLD)
                            : fftdemo_mpi_plan_create_pencils(&plan, g.dims.data(), rows, processes / rows,
                                                              MPI_COMM_WORLD);
        } else {
            status = g.real ? fftdemo_mpi_plan_create_nd_real(&plan, g.dims.size(), g.dims.data(), MPI_COMM_WORLD)
                            : fftdemo_mpi_plan_create_nd(&plan, g.dims.size(), g.dims.data(), MPI_COMM_WORLD);
        }
        // Ends all the processes, since one leaving alone would keep the others waiting in their
        // next collective call.
        if (status != FFTDEMO_OK) MPI_Abort(MPI_COMM_WORLD, 1);
        std::size_t first[3] = {}, count[3] = {}, values = 0;
        // Only the number of complex values is used afterwards: it sizes the buffer here and gives
        // round its lengths.
        fftdemo_mpi_local_pencil(plan, first, count, &values);
        data.resize(values);
        fill(&data[0].re, 2 * values);
    }
    ~Engine() { fftdemo_plan_destroy(plan); }
    void round() {
        const std::size_t values = data.size();
        if (real) {
            // The reals and the spectrum share this storage, so the same buffer is 2 * values
            // doubles or values complex numbers.
            double* const reals = &data[0].re;
            fftdemo_real_forward_many(plan, reals, 2 * values, data.data(), values, 1, threads);
            fftdemo_real_inverse_many(plan, data.data(), values, reals, 2 * values, 1, threads);
        } else {
            fftdemo_transform_many(plan, data.data(), 1, values, FFTDEMO_FORWARD, threads);
            fftdemo_transform_many(plan, data.data(), 1, values, FFTDEMO_INVERSE, threads);
        }
    }
};

// FFTW-MPI's plans and data, in place.
struct Fftw {
    fftw_plan forward = nullptr, inverse = nullptr;
    fftw_complex* data = nullptr;
    explicit Fftw(const Grid& g) {
        std::vector<ptrdiff_t> n(g.dims.begin(), g.dims.end());
        // The local size has to be asked for in complex values: a row of 4096 reals becomes 4096 /
        // 2 + 1 = 2049 of them, room for 4098 doubles in place.
        if (g.real) n.back() = n.back() / 2 + 1;
        ptrdiff_t local_n0 = 0, local_0_start = 0;
        const ptrdiff_t alloc = fftw_mpi_local_size(static_cast<int>(n.size()), n.data(), MPI_COMM_WORLD, &local_n0,
                                                    &local_0_start);
        data = fftw_alloc_complex(static_cast<std::size_t>(std::max<ptrdiff_t>(alloc, 1)));
        // The plans take the logical sizes, so this second copy keeps the 4096 that n no longer
        // holds for a real grid.
        std::vector<ptrdiff_t> dims(g.dims.begin(), g.dims.end());
        const int rank = static_cast<int>(dims.size());
        double* const reals = reinterpret_cast<double*>(data);
        if (g.real) {
            forward = fftw_mpi_plan_dft_r2c(rank, dims.data(), reals, data, MPI_COMM_WORLD, FFTW_MEASURE);
            inverse = fftw_mpi_plan_dft_c2r(rank, dims.data(), data, reals, MPI_COMM_WORLD, FFTW_MEASURE);
        } else {
            forward = fftw_mpi_plan_dft(rank, dims.data(), data, data, MPI_COMM_WORLD, FFTW_FORWARD, FFTW_MEASURE);
            inverse = fftw_mpi_plan_dft(rank, dims.data(), data, data, MPI_COMM_WORLD, FFTW_BACKWARD, FFTW_MEASURE);
        }
        // Has to follow the planning, because FFTW_MEASURE overwrites the arrays while it tries
        // out algorithms.
        fill(reals, 2 * static_cast<std::size_t>(alloc));
    }
    ~Fftw() {
        fftw_destroy_plan(forward);
        fftw_destroy_plan(inverse);
        fftw_free(data);
    }
    void round() {
        fftw_execute(forward);
        fftw_execute(inverse);
    }
};

// Null means that help was asked for and gives exit status 0; a wrong argument gives 2. Every
// process gets the status, though only process 0 prints.
int usage(const char* wrong) {
    if (wrong != nullptr && me == 0) std::fprintf(stderr, "mpi_bench: unknown argument '%s'\n", wrong);
    if (me == 0) {
        std::printf("usage: mpirun -np P mpi_bench [--rounds R] [--threads T] [--only NAME] [--pencils ROWS]\n"
                    "The grids over MPI beside FFTW-MPI's (FFTW_MEASURE, in place), a forward and an inverse a round,\n"
                    "R rounds of each in turns (default 5); fftdemo on T threads a process (default 1), the volume in\n"
                    "slabs, or with --pencils in pencils of ROWS x P / ROWS processes.\n"
                    "Grids: complex-4096x4096, complex-256x256x256, real-4096x4096.\n");
    }
    return wrong == nullptr ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv) {
    MPI_Init(&argc, &argv);
    MPI_Comm_rank(MPI_COMM_WORLD, &me);
    MPI_Comm_size(MPI_COMM_WORLD, &processes);
    int rounds = 5;
    unsigned threads = 1;
    std::string only;
    int rows = 0;
    for (int a = 1; a < argc; ++a) {
        const std::string arg = argv[a];
        if (arg == "--rounds" && a + 1 < argc) {
            // Text that is not a number reads as 0 and so becomes one round.
            rounds = std::max(1, std::atoi(argv[++a]));
        } else if (arg == "--threads" && a + 1 < argc) {
            threads = static_cast<unsigned>(std::max(1, std::atoi(argv[++a])));
        } else if (arg == "--pencils" && a + 1 < argc) {
            rows = std::atoi(argv[++a]);
            // Testing for less than 1 first also keeps the remainder from dividing by zero. With 8
            // processes, 2 rows give pencils of 2 x 4, and 3 is refused.
            if (rows < 1 || processes % rows != 0) {
                if (me == 0) std::fprintf(stderr, "mpi_bench: --pencils takes a divisor of the %d processes\n", processes);
                MPI_Finalize();
                return 2;
            }
        } else if (arg == "--only" && a + 1 < argc) {
            only = argv[++a];
        } else {
            const int status = usage(arg == "--help" || arg == "-h" ? nullptr : argv[a]);
            MPI_Finalize();
            return status;
        }
    }
    // Must come after MPI_Init and before any other FFTW-MPI call.
    fftw_mpi_init();
    const Grid grids[] = {{"complex-4096x4096", {4096, 4096}, false},
                          {"complex-256x256x256", {256, 256, 256}, false},
                          {"real-4096x4096", {4096, 4096}, true}};
    if (me == 0) {
        std::printf("# %d processes, fftdemo's %s kernel on %u thread(s) a process, %s; ms a forward and an inverse\n",
                    processes, fftdemo_kernel(), threads, fftw_version);
        if (rows > 0) std::printf("# the volume in pencils of %d x %d processes\n", rows, processes / rows);
        std::printf("%-22s %9s %12s %12s %8s\n", "grid", "processes", "fftdemo_ms", "fftw_mpi_ms", "vs_fftw");
    }
    for (const Grid& g : grids) {
        if (!only.empty() && only != g.name) continue;
        if (me == 0) std::fprintf(stderr, "mpi_bench: %s on %d processes\n", g.name, processes);
        // Both objects end with the iteration, so their plans are destroyed before
        // fftw_mpi_cleanup and MPI_Finalize.
        Engine engine(g, threads, rows);
        Fftw fftw(g);
        // These untimed rounds keep first-use costs out of the figures.
        engine.round();
        fftw.round();
        std::vector<double> ours, theirs;
        for (int r = 0; r < rounds; ++r) {
            ours.push_back(timed([&] { engine.round(); }));
            theirs.push_back(timed([&] { fftw.round(); }));
        }
        if (me == 0) {
            // The last column is above 1 where fftdemo is faster: medians of 40 ms and 60 ms print
            // 1.50.
            std::printf("%-22s %9d %12.2f %12.2f %8.2f\n", g.name, processes, median(ours), median(theirs),
                        median(theirs) / median(ours));
            std::fflush(stdout);
        }
    }
    fftw_mpi_cleanup();
    MPI_Finalize();
    return 0;
}
