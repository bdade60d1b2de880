# SPDX-License-Identifier: MIT
"""The Python module fftdemo for pip: its Python files from python/fftdemo,
and its native part, fftdemo._engine, built by CMake with the engine inside
(the target fftdemo_python, as -DFFTDEMO_BUILD_PYTHON=ON builds it), for the
Python that runs pip. The version is CMakeLists.txt's. pyproject.toml says
how to run it."""
import os
import pathlib
import re
import shutil
import subprocess
import sys

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

ROOT = pathlib.Path(__file__).resolve().parent


def version():
    """The project's version, from its one place."""
    text = (ROOT / "CMakeLists.txt").read_text(encoding="utf-8")
    return re.search(r"project\(fftdemo VERSION ([0-9.]+)", text).group(1)


class CMakeBuild(build_ext):
    """Builds fftdemo._engine with CMake, and puts it where the wheel takes it."""

    def build_extension(self, extension):
        if shutil.which("cmake") is None:
            sys.exit("fftdemo: CMake is missing: apt-get install cmake g++ make pybind11-dev python3-dev")
        build = pathlib.Path(self.build_temp).resolve() / "cmake"
        configure = ["cmake", "-S", str(ROOT), "-B", str(build), "-DCMAKE_BUILD_TYPE=Release",
                     "-DFFTDEMO_BUILD_PYTHON=ON", "-DFFTDEMO_BUILD_TESTS=OFF", "-DFFTDEMO_BUILD_BENCH=OFF",
                     "-DFFTDEMO_BUILD_DEMO=OFF", "-DFFTDEMO_INSTALL_DEMO=OFF", "-DFFTDEMO_INSTALL=OFF",
                     f"-DPython_EXECUTABLE={sys.executable}"]
        try:
            import pybind11  # pip's own, where it gave one; Debian's pybind11-dev is found by CMake itself
            configure.append(f"-Dpybind11_DIR={pybind11.get_cmake_dir()}")
        except ImportError:
            pass
        subprocess.run(configure, check=True)
        subprocess.run(["cmake", "--build", str(build), "--target", "fftdemo_python", "-j", str(os.cpu_count() or 1)],
                       check=True)
        built = next((build / "python" / "fftdemo").glob("_engine*"))
        target = pathlib.Path(self.get_ext_fullpath(extension.name))
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(built, target)


setup(
    version=version(),
    packages=["fftdemo"],
    package_dir={"": "python"},
    ext_modules=[Extension("fftdemo._engine", sources=[])],
    cmdclass={"build_ext": CMakeBuild},
    # setuptools' own files beside the CMake builds of the source tree.
    options={"build": {"build_base": "build-pip"}, "egg_info": {"egg_base": "build-pip"}},
)
