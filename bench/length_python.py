#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Every length beside pocketfft (numpy.fft's): speed and accuracy.

--speed   times, for each size, a forward and an inverse transform of the
          same complex128 array: the engine's fftdemo_transform in place,
          called through ctypes, and numpy's pocketfft through its own
          execute (which copies its input first, as numpy.fft.fft does), in
          turns, ROUNDS rounds; prints each one's median time per pair and
          pocketfft's time over the engine's (median, least, greatest); and
          the same ratio net of each one's cost of a call, measured at one
          point (ctypes costs more a call than numpy's own module). glibc's
          malloc is told to keep large blocks (GLIBC_TUNABLES), so that
          pocketfft's output arrays are not mapped afresh, and faulted in,
          at every call.
--accuracy  transforms the same random input with both and measures each
          against the exact transform, summed in long double with the
          angles reduced in integers: the relative RMS error and the
          largest error relative to the RMS value, and the same for the
          round trip.

The engine is the shared library that a build with -DBUILD_SHARED_LIBS=ON
makes (--library). Example:
  cmake -S . -B build-shared -DBUILD_SHARED_LIBS=ON && cmake --build build-shared --target fftdemo_transform
  bench/length_python.py --library build-shared/transform/libfftdemo_transform.so --accuracy 12 1000 1009
"""
import argparse
import ctypes
import importlib.util
import os
import sys
import time

from tool_bench import median, processor

USERS_SIZES = [12, 60, 100, 240, 360, 480, 640, 1000, 1080, 1920, 3000, 12288, 10000, 44100, 48000, 100000,
               1000000, 1594323, 390625, 823543, 17, 101, 1009, 10007, 65537, 1000003]
ACCURACY_SIZES = [12, 60, 100, 240, 360, 480, 640, 1000, 1080, 1920, 3000, 256, 1024, 4096, 17, 101, 1009, 4099]


class Engine:
    def __init__(self, path):
        self.lib = ctypes.CDLL(path)
        self.lib.fftdemo_plan_create.argtypes = [ctypes.POINTER(ctypes.c_void_p), ctypes.c_size_t]
        self.lib.fftdemo_transform.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_int]
        self.lib.fftdemo_plan_destroy.argtypes = [ctypes.c_void_p]
        self.lib.fftdemo_kernel.restype = ctypes.c_char_p
        self.lib.fftdemo_version.restype = ctypes.c_char_p

    def plan(self, n):
        plan = ctypes.c_void_p()
        if self.lib.fftdemo_plan_create(ctypes.byref(plan), n) != 0:
            sys.exit(f"length_python: no plan of {n} points")
        return plan

    def transform(self, plan, data, direction):
        if self.lib.fftdemo_transform(plan, data.ctypes.data, direction) != 0:
            sys.exit("length_python: the transform failed")


def pair_times(engine, numpy, n, rounds):
    """Each one's median time of a forward and an inverse transform, and
    the ratios of the rounds."""
    from numpy.fft import _pocketfft_internal as pocketfft
    random = numpy.random.default_rng(n)
    data = random.standard_normal(n) + 1j * random.standard_normal(n)
    plan = engine.plan(n)
    ours_data = data.copy()

    def ours():
        engine.transform(plan, ours_data, 1)
        engine.transform(plan, ours_data, -1)

    def theirs():
        pocketfft.execute(pocketfft.execute(data, False, True, 1.0), False, False, 1.0 / n)

    start = time.perf_counter()
    theirs()
    calls = max(1, min(100000, int(0.02 / max(time.perf_counter() - start, 1e-7))))
    times = {ours: [], theirs: []}
    for _ in range(rounds):
        for call in (ours, theirs):
            start = time.perf_counter()
            for _ in range(calls):
                call()
            times[call].append((time.perf_counter() - start) / calls)
    engine.lib.fftdemo_plan_destroy(plan)
    return median(times[theirs]), median(times[ours]), sorted(t / o for t, o in zip(times[theirs], times[ours]))


def speed(engine, numpy, sizes, rounds):
    theirs_call, ours_call, _ = pair_times(engine, numpy, 1, rounds)
    print(f"# a pair of calls at one point: pocketfft {theirs_call * 1e6:.3f} us, the engine {ours_call * 1e6:.3f} us")
    print(f"{'N':>9} {'pocketfft_us':>13} {'engine_us':>11} {'pocketfft_over_engine':>22} {'net_of_the_calls':>17}")
    for n in sizes:
        print(f"length_python: {n} points", file=sys.stderr)
        theirs, ours, ratios = pair_times(engine, numpy, n, rounds)
        net = (theirs - theirs_call) / max(ours - ours_call, 1e-12)
        print(f"{n:>9} {theirs * 1e6:>13.3f} {ours * 1e6:>11.3f} "
              f"{median(ratios):>10.2f} ({ratios[0]:.2f}-{ratios[-1]:.2f}) {net:>17.2f}", flush=True)


def exact(numpy, x, direction):
    """The DFT of x in long double, the angles k m mod N reduced in integers."""
    n = len(x)
    xl = x.astype(numpy.clongdouble)
    k = numpy.arange(n, dtype=numpy.int64)
    out = numpy.empty(n, dtype=numpy.clongdouble)
    two_pi = numpy.longdouble(2) * numpy.arccos(numpy.longdouble(-1))
    for start in range(0, n, 64):
        m = numpy.arange(start, min(n, start + 64), dtype=numpy.int64)[:, None]
        angle = -direction * two_pi * ((k[None, :] * m) % n).astype(numpy.longdouble) / n
        out[start:start + len(m)] = (numpy.cos(angle) + 1j * numpy.sin(angle)) @ xl
    return out if direction == 1 else out / n


def errors(numpy, got, want):
    difference = numpy.abs(got.astype(numpy.clongdouble) - want)
    rms = numpy.sqrt(numpy.mean(numpy.abs(want) ** 2))
    return float(numpy.sqrt(numpy.mean(difference ** 2)) / rms), float(difference.max() / rms)


def accuracy(engine, numpy, sizes):
    print(f"{'N':>7} {'kind':>8} {'engine_rms':>11} {'pocketfft_rms':>14} {'engine_max':>11} {'pocketfft_max':>14} "
          f"{'engine_trip':>12} {'pocketfft_trip':>15} {'2eps_log2N':>11}")
    random = numpy.random.default_rng(2)
    epsilon = 2.0 ** -52
    for n in sizes:
        print(f"length_python: {n} points", file=sys.stderr)
        x = random.standard_normal(n) + 1j * random.standard_normal(n)
        want = exact(numpy, x, 1)
        plan = engine.plan(n)
        ours = x.copy()
        engine.transform(plan, ours, 1)
        theirs = numpy.fft.fft(x)
        back = ours.copy()
        engine.transform(plan, back, -1)
        theirs_back = numpy.fft.ifft(theirs)
        engine.lib.fftdemo_plan_destroy(plan)
        kind = kind_of(n)
        e_rms, e_max = errors(numpy, ours, want)
        p_rms, p_max = errors(numpy, theirs, want)
        e_trip, _ = errors(numpy, back, x.astype(numpy.clongdouble))
        p_trip, _ = errors(numpy, theirs_back, x.astype(numpy.clongdouble))
        print(f"{n:>7} {kind:>8} {e_rms:>11.2e} {p_rms:>14.2e} {e_max:>11.2e} {p_max:>14.2e} {e_trip:>12.2e} "
              f"{p_trip:>15.2e} {2 * epsilon * numpy.log2(n):>11.2e}", flush=True)


def fast(n):
    return n & (n - 1) == 0 or max(factor(n)) <= 31


def kind_of(n):
    """The loop that the engine takes for n points."""
    if n & (n - 1) == 0:
        return "2^k"
    if (n == 17 or n > 31) and factor(n) == [1, n] and fast(n - 1):
        return "Rader"
    return "mixed" if max(factor(n)) <= 31 else "chirp"


def factor(n):
    found, p = [1], 2
    while p * p <= n:
        while n % p == 0:
            found.append(p)
            n //= p
        p += 1
    return found + ([n] if n > 1 else [])


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--library", required=True, help="the engine's shared library, libfftdemo_transform.so")
    parser.add_argument("--speed", action="store_true", help="time the engine beside pocketfft")
    parser.add_argument("--accuracy", action="store_true", help="measure both against the exact transform")
    parser.add_argument("--rounds", type=int, default=7, help="rounds of each (7)")
    parser.add_argument("sizes", nargs="*", type=int, help="the sizes (the table of users' sizes)")
    options = parser.parse_args()
    tunables = "glibc.malloc.mmap_threshold=4294967296:glibc.malloc.trim_threshold=4294967296"
    if options.speed and os.environ.get("GLIBC_TUNABLES") != tunables:
        os.execve(sys.executable, [sys.executable] + sys.argv, dict(os.environ, GLIBC_TUNABLES=tunables))
    if importlib.util.find_spec("numpy") is None:
        sys.exit(f"length_python: {sys.executable} cannot import numpy (apt-get install python3-numpy)")
    if not os.path.exists(options.library):
        sys.exit(f"length_python: no library at {options.library} (build with -DBUILD_SHARED_LIBS=ON)")
    if not options.speed and not options.accuracy:
        sys.exit("length_python: say --speed, --accuracy or both")
    import numpy
    engine = Engine(options.library)
    print(f"# {processor()}, fftdemo {engine.lib.fftdemo_version().decode()} "
          f"({engine.lib.fftdemo_kernel().decode()} kernel), numpy {numpy.__version__}")
    if options.speed:
        speed(engine, numpy, options.sizes or USERS_SIZES, options.rounds)
    if options.accuracy:
        accuracy(engine, numpy, options.sizes or ACCURACY_SIZES)


if __name__ == "__main__":
    main()
