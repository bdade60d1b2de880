#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Runs numpy's and scipy's own fft tests, from the installed packages,
against fftdemo (ctest calls it).

numpy: numpy/fft/tests, with numpy.fft's transforms replaced by fftdemo's.
scipy: scipy/fft (its tests and those of its pocketfft backend), with fftdemo
as scipy.fft's global backend and scipy's own registered behind it, as
docs/python.md sets them; every call to the backend is counted, taken or
handed on, and a call that reached neither backend fails its test.

Prints each suite's counts. Exits 0 where every test passed but those that
KNOWN lists, each with the reason it fails against fftdemo, and 1 otherwise;
77 (ctest's skipped, the reason on standard output) where the module was not
built, or numpy or pytest is missing; a suite whose package is missing is
skipped with a line that says so.

    FFTDEMO_MODULE_DIR=build/python tests/python/peer_suites.py [numpy|scipy]
"""
import functools
import importlib.util
import os
import sys
import time

# Tests that fail against fftdemo, and why; each is checked to fail still.
KNOWN = {}


class Counts:
    """A pytest plugin that counts outcomes and names the failures."""

    def __init__(self):
        self.passed = self.skipped = 0
        self.failed = []
        self.started = time.monotonic()

    def pytest_runtest_logreport(self, report):
        if report.when == "call" or (report.when == "setup" and report.outcome != "passed"):
            if report.outcome == "passed":
                self.passed += 1
            elif report.outcome == "skipped":
                self.skipped += 1
            else:
                self.failed.append(report.nodeid)


class NumpyCalls:
    """Replaces numpy.fft's transforms by fftdemo's, and counts their calls."""

    def __init__(self):
        self.count = 0

    def replace(self):
        import numpy
        import fftdemo
        for name in fftdemo.TRANSFORMS:
            setattr(numpy.fft, name, self.counted(getattr(fftdemo, name)))

    def counted(self, function):
        @functools.wraps(function)  # numpy's tests read the name
        def call(*args, **kwargs):
            self.count += 1
            return function(*args, **kwargs)
        return call


class BackendCalls:
    """Counts the scipy backend's calls: taken by fftdemo or handed on."""

    def __init__(self):
        import fftdemo.scipy_backend as backend
        self.taken = self.handed_on = 0
        original = backend.__ua_function__

        def counted(method, args, kwargs):
            result = original(method, args, kwargs)
            if result is NotImplemented:
                self.handed_on += 1
            else:
                self.taken += 1
            return result

        backend.__ua_function__ = counted


def use_fftdemo_in_scipy():
    import scipy.fft
    import fftdemo
    scipy.fft.set_global_backend(fftdemo.scipy_backend)
    scipy.fft.register_backend("scipy")


def run(name, paths, prepare):
    import pytest
    counts = Counts()
    print(f"{name}: running {', '.join(paths)}", flush=True)
    prepare()
    # No conftest of the package's own: numpy's needs hypothesis, which its
    # fft tests do not use.
    pytest.main(paths + ["-q", "-p", "no:cacheprovider", "--noconftest", "-o", "addopts=", "--no-header",
                         "-W", "ignore::DeprecationWarning"], plugins=[counts])
    total = counts.passed + counts.skipped + len(counts.failed)
    print(f"{name}: {counts.passed} of {total} passed, {counts.skipped} skipped, {len(counts.failed)} failed "
          f"({time.monotonic() - counts.started:.0f} s)")
    unexpected = [test for test in counts.failed if test not in KNOWN]
    for test in counts.failed:
        print(f"  failed: {test}" + (f" (known: {KNOWN[test]})" if test in KNOWN else ""))
    return not unexpected


def main():
    if len(sys.argv) > 1 and sys.argv[1] in ("-h", "--help"):
        print(__doc__)
        return 0
    for module, package in (("numpy", "python3-numpy"), ("pytest", "python3-pytest")):
        if importlib.util.find_spec(module) is None:
            print(f"skipped: {sys.executable} has no {module} (Debian's {package})")
            return 77
    built = os.environ.get("FFTDEMO_MODULE_DIR")
    if not built:
        print("skipped: the module fftdemo is not built: configure with -DFFTDEMO_BUILD_PYTHON=ON")
        return 77
    sys.path.insert(0, built)
    wanted = sys.argv[1:] or ["numpy", "scipy"]
    good = True
    if "numpy" in wanted:
        import numpy.fft
        calls = NumpyCalls()
        good = run("numpy", [os.path.join(os.path.dirname(numpy.fft.__file__), "tests")], calls.replace) and good
        print(f"numpy: fftdemo took {calls.count} calls")
        if calls.count == 0:
            print("numpy: no call reached fftdemo")
            good = False
    if "scipy" in wanted:
        if importlib.util.find_spec("scipy") is None:
            print("scipy: skipped: no scipy (Debian's python3-scipy)")
        else:
            import scipy.fft
            calls = BackendCalls()
            good = run("scipy", [os.path.dirname(scipy.fft.__file__)], use_fftdemo_in_scipy) and good
            print(f"scipy: the backend took {calls.taken} calls and handed {calls.handed_on} on to scipy's own")
            if calls.taken == 0:
                print("scipy: no call reached fftdemo")
                good = False
    return 0 if good else 1


if __name__ == "__main__":
    sys.exit(main())
