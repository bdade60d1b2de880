# SPDX-License-Identifier: MIT
"""The engine works without the GIL: other Python threads run meanwhile, and
threads that transform at once each get their own bits."""
import os
import subprocess
import sys
import threading
import time

import numpy

import fftdemo


def test_other_threads_run_while_a_large_transform_works():
    a = numpy.ones(1 << 23, dtype=numpy.complex128)
    fftdemo.fft(a)  # the plan, made and kept
    start = time.perf_counter()
    fftdemo.fft(a)
    alone = time.perf_counter() - start

    done = threading.Event()
    worker = threading.Thread(target=lambda: (fftdemo.fft(a), done.set()))
    longest, last = 0.0, time.perf_counter()
    worker.start()
    while not done.is_set():
        now = time.perf_counter()
        longest, last = max(longest, now - last), now
    worker.join()
    # Held, the GIL would stop this loop for the whole transform.
    assert longest < alone / 2, f"the loop stopped for {longest:.3f} s of a {alone:.3f} s transform"


def test_threads_that_transform_at_once_each_get_the_bits_of_one():
    random = numpy.random.default_rng(5)
    inputs = [random.standard_normal((8, 4096)) + 1j * random.standard_normal((8, 4096)) for _ in range(6)]
    wanted = [fftdemo.fft2(a) for a in inputs]
    results = [None] * len(inputs)

    def run(i):
        for _ in range(20):
            results[i] = fftdemo.fft2(inputs[i], workers=1 + i % 3)

    threads = [threading.Thread(target=run, args=(i,)) for i in range(len(inputs))]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    for got, want in zip(results, wanted):
        assert numpy.array_equal(got.view(numpy.uint64), want.view(numpy.uint64))


# A child forked after the engine's threads started, which ends as a
# program ends (the interpreter's end, then the engine's), in a process of
# its own so that pytest is not forked with it.
FORKING = """
import os, sys, numpy, fftdemo
a = numpy.ones((4, 1 << 14), dtype=numpy.complex128)
want = fftdemo.fft(a, workers=4)
child = os.fork()
if child == 0:
    sys.exit(0 if numpy.array_equal(fftdemo.fft(a, workers=4), want) else 1)
_, status = os.waitpid(child, 0)
sys.exit(0 if os.WIFEXITED(status) and os.WEXITSTATUS(status) == 0 else f"the child ended with status {status:#x}")
"""


def test_a_forked_child_transforms_with_workers_and_ends():
    environment = dict(os.environ, PYTHONPATH=os.pathsep.join(sys.path))
    run = subprocess.run([sys.executable, "-c", FORKING], env=environment, capture_output=True, text=True, timeout=60)
    assert run.returncode == 0, run.stderr
