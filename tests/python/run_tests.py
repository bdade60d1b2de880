#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Runs the Python module's tests with pytest (ctest calls it).

Exits 77, which ctest reads as skipped, with the reason on standard output,
where the module was not built (-DFFTDEMO_BUILD_PYTHON=ON) or the Python that
runs it lacks numpy or pytest (Debian's python3-numpy, python3-pytest). The
tests of the scipy.fft backend are skipped, saying why, without scipy
(python3-scipy)."""
import importlib.util
import os
import sys

if __name__ == "__main__":
    if len(sys.argv) > 1 and sys.argv[1] in ("-h", "--help"):
        print(__doc__)
        sys.exit(0)
    for module, package in (("numpy", "python3-numpy"), ("pytest", "python3-pytest")):
        if importlib.util.find_spec(module) is None:
            print(f"skipped: {sys.executable} has no {module} (Debian's {package})")
            sys.exit(77)
    built = os.environ.get("FFTDEMO_MODULE_DIR")
    if not built:
        print("skipped: the module fftdemo is not built: configure with -DFFTDEMO_BUILD_PYTHON=ON")
        sys.exit(77)
    sys.path.insert(0, built)
    import pytest
    here = os.path.dirname(os.path.abspath(__file__))
    sys.exit(pytest.main([here, "-q", "-p", "no:cacheprovider"] + sys.argv[1:]))
