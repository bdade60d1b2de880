/* SPDX-License-Identifier: MIT */
/* A complex grid of 7 x 6 x 4 values over the processes of MPI_COMM_WORLD:
 * each process transforms its planes of the first axis, and process 0
 * reports, for each, whether its part is, bit for bit, the same part of
 * the transform of the whole array on one process. Run it with mpirun:
 *   mpirun -np 3 distributed_grid */
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <fftdemo_mpi.h>

int main(int argc, char** argv) {
    MPI_Init(&argc, &argv);
    int me = 0, processes = 1;
    MPI_Comm_rank(MPI_COMM_WORLD, &me);
    MPI_Comm_size(MPI_COMM_WORLD, &processes);

    const size_t dims[3] = {7, 6, 4};
    const size_t plane = 6 * 4, total = 7 * plane;
    fftdemo_complex* whole = malloc(total * sizeof *whole);
    for (size_t g = 0; g < total; ++g) {
        whole[g].re = cos(0.3 * (double)g);
        whole[g].im = sin(0.7 * (double)g);
    }

    /* Every process makes the plan, and learns its part. */
    fftdemo_plan* plan = NULL;
    if (fftdemo_mpi_plan_create_nd(&plan, 3, dims, MPI_COMM_WORLD) != FFTDEMO_OK) MPI_Abort(MPI_COMM_WORLD, 1);
    size_t first = 0, count = 0, values = 0;
    fftdemo_mpi_local_size(plan, &first, &count, &values);
    fftdemo_complex* data = malloc(values * sizeof *data);
    memcpy(data, whole + first * plane, count * plane * sizeof *data);
    /* Every process transforms at once. */
    int status = fftdemo_transform(plan, data, FFTDEMO_FORWARD);

    /* The whole array on this process alone, to compare. */
    fftdemo_plan* single = NULL;
    fftdemo_plan_create_nd(&single, 3, dims);
    fftdemo_transform(single, whole, FFTDEMO_FORWARD);
    const int same = status == FFTDEMO_OK && memcmp(data, whole + first * plane, count * plane * sizeof *data) == 0;

    unsigned long part[3] = {(unsigned long)first, (unsigned long)count, (unsigned long)same};
    unsigned long* parts = malloc(3 * (size_t)processes * sizeof *parts);
    MPI_Gather(part, 3, MPI_UNSIGNED_LONG, parts, 3, MPI_UNSIGNED_LONG, 0, MPI_COMM_WORLD);
    int all_same = same;
    MPI_Allreduce(MPI_IN_PLACE, &all_same, 1, MPI_INT, MPI_LAND, MPI_COMM_WORLD);
    if (me == 0) {
        for (int p = 0; p < processes; ++p) {
            const unsigned long* of = parts + 3 * p;
            printf("process %d: %lu of the 7 planes, from plane %lu: %s\n", p, of[1], of[0],
                   of[2] ? "the single process's bits" : "NOT the single process's bits");
        }
    }
    free(parts);
    fftdemo_plan_destroy(single);
    fftdemo_plan_destroy(plan);
    free(data);
    free(whole);
    MPI_Finalize();
    return all_same ? 0 : 1;
}
