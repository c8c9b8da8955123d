"""Builds the extension fdpreserve._core with the project's CMake build (the
target fdpreserve_python) and puts it into the package; see pyproject.toml.

    python3 -m venv --system-site-packages venv
    venv/bin/pip install --no-build-isolation .
"""

import os
import pathlib
import shutil
import subprocess
import sys

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

ROOT = pathlib.Path(__file__).resolve().parent


class CMakeBuild(build_ext):
    def build_extension(self, ext):
        build = pathlib.Path(self.build_temp).resolve() / "cmake"
        configure = [
            "cmake", "-S", str(ROOT), "-B", str(build),
            "-DCMAKE_BUILD_TYPE=Release",
            "-DFDPRESERVE_TESTS=OFF", "-DFDPRESERVE_BENCH=OFF",
            "-DFDPRESERVE_PYTHON=ON", "-DFDPRESERVE_PYTHON_REQUIRED=ON",
            f"-DPython3_EXECUTABLE={sys.executable}",
        ]
        if shutil.which("ninja"):
            configure += ["-G", "Ninja"]
        subprocess.run(configure, check=True)
        jobs = os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL", str(os.cpu_count() or 1))
        subprocess.run(["cmake", "--build", str(build), "--target", "fdpreserve_python",
                        "--parallel", jobs], check=True)
        built = next((build / "python" / "fdpreserve").glob("_core*"))
        target = pathlib.Path(self.get_ext_fullpath(ext.name))
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copy2(built, target)


setup(ext_modules=[Extension("fdpreserve._core", sources=[])],
      cmdclass={"build_ext": CMakeBuild})
