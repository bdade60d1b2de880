# SPDX-License-Identifier: MIT
"""What the tool tests against numpy share: the fftdemo-transform that
FFTDEMO_TRANSFORM names, where it runs here, and numpy, where it is
installed; each None otherwise, for the tests to skip with their reason."""
import os

try:
    import numpy
except ImportError:
    numpy = None

TOOL = os.environ.get("FFTDEMO_TRANSFORM")
# A Windows build's tool runs where this is Windows; under Wine it is left to
# .ci/windows-check.
if TOOL is not None and os.name != "nt" and TOOL.endswith(".exe"):
    TOOL = None

NO_NUMPY = "numpy is missing (Debian's python3-numpy)"
NO_TOOL = "FFTDEMO_TRANSFORM names no fftdemo-transform that runs here"
