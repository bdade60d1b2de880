#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Runs the tests of the companion tools (ctest calls it).

Exits 77, which ctest reads as skipped, with the reason on standard output,
where the Python that runs it has no matplotlib."""
import importlib.util
import os
import sys
import unittest

if __name__ == "__main__":
    if len(sys.argv) > 1:
        print(__doc__)
        sys.exit(0 if sys.argv[1] in ("-h", "--help") else 2)
    if importlib.util.find_spec("matplotlib") is None:
        print(f"skipped: {sys.executable} has no matplotlib (Debian's python3-matplotlib)")
        sys.exit(77)
    suite = unittest.defaultTestLoader.discover(os.path.dirname(os.path.abspath(__file__)))
    result = unittest.TextTestRunner(verbosity=2).run(suite)
    sys.exit(0 if result.wasSuccessful() else 1)
