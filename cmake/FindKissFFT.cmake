# SPDX-License-Identifier: MIT
# KissFFT, header-only as Debian's libkissfft-dev installs it: kissfft.hh.
# Sets KissFFT_FOUND and FFTDEMO_KISSFFT_INCLUDE_DIR.
find_path(FFTDEMO_KISSFFT_INCLUDE_DIR kissfft.hh PATH_SUFFIXES kissfft)
include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(KissFFT REQUIRED_VARS FFTDEMO_KISSFFT_INCLUDE_DIR)
