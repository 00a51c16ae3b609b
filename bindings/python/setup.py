# SPDX-License-Identifier: MIT
"""The metadata is in pyproject.toml; this file only names the wheel.

With NIMBREL_WHEEL_PLATFORM set (manylinux_2_17_x86_64, win32, ...), the
wheel is tagged py3-none-PLATFORM: it carries the native library that the
release script copied into src/nimbrel/ beside the package, and the Python
code runs under any Python 3.  Without it the wheel is the pure one, which
finds the library through NIMBREL_LIBRARY or on the system.
"""

import os

from setuptools import setup

cmdclass = {}
platform = os.environ.get("NIMBREL_WHEEL_PLATFORM")
if platform:
    from wheel.bdist_wheel import bdist_wheel

    # The files stay at the wheel's root (Root-Is-Purelib): the package and
    # its library install into site-packages together.
    class PlatformWheel(bdist_wheel):
        def get_tag(self):  # type: ignore[no-untyped-def]
            return "py3", "none", platform

    cmdclass["bdist_wheel"] = PlatformWheel

setup(cmdclass=cmdclass)
