# SPDX-License-Identifier: MIT
"""fftdemo's grids over MPI, on mpi4py: each process transforms its slab.

A grid of 2 or 3 dims is shared among the processes of a communicator in
FFTW-MPI's slabs: each holds `count` planes of the first axis from `first`
on (local_slab says which), and every index of the others. fftn, ifftn,
rfftn and irfftn take the process's slab and the grid's global shape (the
reals' shape for rfftn and irfftn), are called by every process of the
communicator at once, and return the process's slab of the result: the
same bits as that part of fftdemo.fftn of the whole array, for every
number of processes and workers.

    from mpi4py import MPI
    import fftdemo.mpi
    first, count = fftdemo.mpi.local_slab((64, 48), MPI.COMM_WORLD)
    part = fftdemo.mpi.fftn(whole[first:first + count], (64, 48), MPI.COMM_WORLD)

A slab of the wrong shape on one process raises ValueError on every one.
"""
from mpi4py import MPI

try:
    from . import _mpi
except ImportError as missing:
    raise ImportError("fftdemo.mpi needs fftdemo built with -DFFTDEMO_BUILD_MPI=ON and -DFFTDEMO_BUILD_PYTHON=ON "
                      "(docs/distributed.md)") from missing


def _shape(shape):
    shape = tuple(int(d) for d in shape)
    if len(shape) not in (2, 3):
        raise ValueError("fftdemo.mpi: the grids have 2 or 3 dims, not %d" % len(shape))
    return shape


def _handle(comm):
    return comm.py2f()


def local_slab(shape, comm=MPI.COMM_WORLD, real=False):
    """(first, count): this process's planes of the first axis of the grid."""
    return _mpi.local_slab(_shape(shape), _handle(comm), bool(real))


def fftn(x, shape, comm=MPI.COMM_WORLD, workers=1):
    """The process's slab of the forward transform of the grid."""
    return _mpi.fftn(x, _shape(shape), _handle(comm), int(workers))


def ifftn(x, shape, comm=MPI.COMM_WORLD, workers=1):
    """The process's slab of the inverse transform, divided by the points."""
    return _mpi.ifftn(x, _shape(shape), _handle(comm), int(workers))


def rfftn(x, shape, comm=MPI.COMM_WORLD, workers=1):
    """The process's slab of the real grid's spectrum, shape[-1] // 2 + 1 values a row."""
    return _mpi.rfftn(x, _shape(shape), _handle(comm), int(workers))


def irfftn(x, shape, comm=MPI.COMM_WORLD, workers=1):
    """The process's slab of the reals of shape `shape` whose spectrum it is given."""
    return _mpi.irfftn(x, _shape(shape), _handle(comm), int(workers))
