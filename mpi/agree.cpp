// SPDX-License-Identifier: MIT
#include "mpi/agree.h"

#include <cstddef>

#include "fftdemo.h"

namespace fftdemo_mpi {

int agree(MPI_Comm comm, int status, std::initializer_list<long long> same) {
    // The status, the values, and the values negated: one MPI_MAX gives the
    // worst status and, of each value, the greatest and the least.
    long long values[15] = {status};
    const std::size_t n = same.size();
    std::size_t i = 1;
    for (const long long v : same) {
        values[i] = v;
        values[i + n] = -v;
        ++i;
    }
    MPI_Allreduce(MPI_IN_PLACE, values, static_cast<int>(1 + 2 * n), MPI_LONG_LONG, MPI_MAX, comm);
    for (std::size_t k = 1; k <= n; ++k) {
        if (values[k] != -values[k + n]) return FFTDEMO_ERROR_ARGUMENT;
    }
    return static_cast<int>(values[0]);
}

int finish_plan(fftdemo_plan** plan, MPI_Comm comm, int status, const fftdemo_delegate& delegate, void* state) {
    fftdemo_plan* made = nullptr;
    if (status == FFTDEMO_OK) status = fftdemo_plan_create_delegate(&made, &delegate, state);
    status = agree(comm, status, {});
    if (status != FFTDEMO_OK) {
        // The plan releases its state; a state without one, itself.
        if (made != nullptr) {
            fftdemo_plan_destroy(made);
        } else {
            delegate.release(state);
        }
        return status;
    }
    *plan = made;
    return FFTDEMO_OK;
}

bool usable(MPI_Comm comm) {
    int running = 0, finalized = 0;
    MPI_Initialized(&running);
    MPI_Finalized(&finalized);
    return comm != MPI_COMM_NULL && running != 0 && finalized == 0;
}

int dims_status(std::size_t rank, const std::size_t* dims) {
    constexpr std::size_t MAX_DIM = std::size_t{1} << 30;
    std::size_t plane = 1;
    for (std::size_t a = 0; a < rank; ++a) {
        if (dims[a] == 0 || dims[a] > MAX_DIM) return FFTDEMO_ERROR_SIZE;
        if (a > 0) {
            if (dims[a] > MAX_DIM / plane) return FFTDEMO_ERROR_SIZE;
            plane *= dims[a];
        }
    }
    return FFTDEMO_OK;
}

}  // namespace fftdemo_mpi
