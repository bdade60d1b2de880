# SPDX-License-Identifier: MIT
"""Run under mpirun: fftdemo.mpi's slabs against fftdemo's transforms of the
whole grid, bit for bit, complex and real, 2-D and 3-D, with dims that the
process count does not divide; and a slab of the wrong shape on one
process, refused on every one."""
import sys

if len(sys.argv) > 1:
    print("usage: mpirun -np P python3 tests/python/mpi_check.py   (with build/python on PYTHONPATH)")
    print(__doc__.splitlines()[0])
    sys.exit(0 if sys.argv[1] in ("-h", "--help") else 2)
try:
    import numpy
    from mpi4py import MPI

    import fftdemo
    import fftdemo.mpi
except ImportError as missing:
    sys.exit("mpi_check: %s (apt-get install python3-mpi4py python3-numpy; PYTHONPATH=build/python)" % missing)

comm = MPI.COMM_WORLD
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)


def same_bits(a, b):
    return a.shape == b.shape and a.tobytes() == b.tobytes()


generator = numpy.random.default_rng(7)
for shape in [(7, 6), (5, 9, 4), (1, 8), (8, 1, 3)]:
    whole = generator.standard_normal(shape) + 1j * generator.standard_normal(shape)
    reals = generator.standard_normal(shape)
    first, count = fftdemo.mpi.local_slab(shape, comm)
    mine = slice(first, first + count)
    for workers in (1, 2):
        check(same_bits(fftdemo.mpi.fftn(whole[mine], shape, comm, workers), fftdemo.fftn(whole)[mine]),
              "fftn %s" % (shape,))
        check(same_bits(fftdemo.mpi.ifftn(whole[mine], shape, comm, workers), fftdemo.ifftn(whole)[mine]),
              "ifftn %s" % (shape,))
        spectrum = fftdemo.rfftn(reals)
        check(same_bits(fftdemo.mpi.rfftn(reals[mine], shape, comm, workers), spectrum[mine]), "rfftn %s" % (shape,))
        check(same_bits(fftdemo.mpi.irfftn(spectrum[mine], shape, comm, workers), fftdemo.irfftn(spectrum, shape)[mine]),
              "irfftn %s" % (shape,))

shape = (6, 10)
first, count = fftdemo.mpi.local_slab(shape, comm)
slab = numpy.zeros((count + (1 if comm.rank == 0 else 0), 10), complex)
try:
    fftdemo.mpi.fftn(slab, shape, comm)
    check(False, "a wrong slab on one process is refused")
except ValueError:
    pass

failed = comm.allreduce(len(failures))
for what in failures:
    print("mpi_check: process %d of %d: %s: not the single process's bits" % (comm.rank, comm.size, what),
          file=sys.stderr)
if comm.rank == 0:
    print("mpi_check: %d processes: %s" % (comm.size, "every slab has the single process's bits" if failed == 0
                                                      else "%d failures" % failed))
sys.exit(1 if failed else 0)
