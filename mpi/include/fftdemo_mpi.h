/* SPDX-License-Identifier: MIT */
/* fftdemo's grids over MPI: 2-D and 3-D transforms, complex and with real
 * input, of an array shared among the processes of a communicator, each
 * process's part of the result the same bits as the same part of the
 * single-process transform of the whole array (fftdemo.h), for every
 * number of processes and threads and every kernel.
 *
 * The layout is FFTW-MPI's slabs, or for a volume pencils (below). Of a grid of dims n0 x n1 [x n2], each
 * process holds local_count indices of the first axis from local_first on,
 * block = ceil(n0 / P) of them (fewer on the last process that holds any,
 * none on those after it), and every index of the other axes, row-major as
 * in fftdemo.h. With real input, the complex side's last dim is
 * n_last / 2 + 1, and the reals are as fftdemo.h lays them out: out of
 * place, local_count x n1 [x n2] reals; in place, each row of reals at the
 * start of its row of complex values.
 *
 * The transforms are fftdemo.h's calls: fftdemo_transform and
 * fftdemo_transform_many for a complex plan, fftdemo_real_forward[_many]
 * and fftdemo_real_inverse[_many] for a real one, each called by every
 * process of the communicator at once, with its own part and, where the
 * call takes one, a thread count of its own. The processes agree on every
 * call before any of them exchanges a value: where one process's arguments
 * fail fftdemo.h's checks, or the processes pass different counts or
 * directions, every process returns FFTDEMO_ERROR_ARGUMENT; where one
 * cannot have the memory of the exchange, every process returns
 * FFTDEMO_ERROR_MEMORY; and none has touched its data. That memory,
 * local_values complex values (twice that for a real inverse out of place,
 * which never writes its input), is had at the plan's first transform and
 * kept until it is destroyed; so a plan's calls are made one at a time.
 *
 * A plan keeps a duplicate of its communicator, released by
 * fftdemo_plan_destroy, which every process calls before MPI_Finalize. The
 * library calls MPI from the calling thread only. Where a process dies mid-
 * transform, what the others see is MPI's: Open MPI's default error
 * handler, MPI_ERRORS_ARE_FATAL, aborts the whole job (docs/distributed.md).
 *
 * Every name here starts with fftdemo_mpi_ or FFTDEMO_MPI_. */
#ifndef FFTDEMO_MPI_H
#define FFTDEMO_MPI_H

#include <mpi.h>
#include <stddef.h>

#include "fftdemo.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Creates the distributed plan of a complex grid of `rank` (2 or 3) dims,
 * each from 1 to 2^30 and the dims after the first at most 2^30 points
 * together, among the processes of `comm`, and stores it in *plan. Every
 * process of `comm` calls it at once, with the same dims. On failure every
 * process's *plan is null: FFTDEMO_ERROR_ARGUMENT where any process passed
 * a null pointer, a rank other than 2 or 3, or other dims or another kind
 * (complex or real) than the rest; FFTDEMO_ERROR_SIZE for a dim of 0 or
 * above 2^30, planes above 2^30 points, or parts too large for MPI's
 * counts; FFTDEMO_ERROR_MEMORY where a process could not have the plan's
 * memory. A null communicator, or MPI not running, is
 * FFTDEMO_ERROR_ARGUMENT on the process that passed it, without a call of
 * MPI. */
FFTDEMO_EXPORT int fftdemo_mpi_plan_create_nd(fftdemo_plan** plan, size_t rank, const size_t* dims, MPI_Comm comm);

/* The same, with real input (fftdemo_plan_create_nd_real). */
FFTDEMO_EXPORT int fftdemo_mpi_plan_create_nd_real(fftdemo_plan** plan, size_t rank, const size_t* dims,
                                                   MPI_Comm comm);

/* This process's part of the grid: from index *local_first of the first
 * axis, *local_count of them (0 on a process that holds none), and
 * *local_values, the complex values that its data must hold (at least 1):
 * its part, and the room for the exchange, of the other layout that the
 * transform passes through. fftdemo_plan_size gives local_values for a
 * complex plan, and for a real one the reals of the part out of place (at
 * least 1). FFTDEMO_ERROR_ARGUMENT for a null pointer or a plan of
 * another library. */
FFTDEMO_EXPORT int fftdemo_mpi_local_size(const fftdemo_plan* plan, size_t* local_first, size_t* local_count,
                                          size_t* local_values);

/* Pencils: a volume over a grid of `rows` x `columns` processes (their
 * product the communicator's size), for more processes than the first dim
 * has planes. The process of rank r * columns + c holds block r of the
 * first axis (of ceil(n0 / rows) indices), block c of the second (of
 * ceil(n1 / columns)) and every index of the third, row-major. The same
 * calls transform it, with the same bits; the same faults are agreed. */
FFTDEMO_EXPORT int fftdemo_mpi_plan_create_pencils(fftdemo_plan** plan, const size_t dims[3], int rows, int columns,
                                                   MPI_Comm comm);
FFTDEMO_EXPORT int fftdemo_mpi_plan_create_pencils_real(fftdemo_plan** plan, const size_t dims[3], int rows,
                                                        int columns, MPI_Comm comm);

/* This process's part of a volume of pencils, or of a grid of slabs (then
 * every index of the other axes; count[2] is 1 for a 2-D grid): indices
 * first[a] to first[a] + count[a] - 1 of each axis (of the reals' last dim
 * for a real grid), and the complex values its data must hold, as
 * fftdemo_mpi_local_size says them. FFTDEMO_ERROR_ARGUMENT for a null
 * pointer or a plan of another library. fftdemo_mpi_local_size refuses a
 * plan of pencils. */
FFTDEMO_EXPORT int fftdemo_mpi_local_pencil(const fftdemo_plan* plan, size_t first[3], size_t count[3],
                                            size_t* local_values);

#ifdef __cplusplus
}
#endif

#endif
