# SPDX-License-Identifier: MIT
"""What the C side says, for the tests to compare with.

NIMBREL_REFERENCE names a folder written by scripts/check-bindings.sh:
layout.txt (nimbrel_layout_dump), results.txt (nimbrel_results over the
device texts below), exports.txt (pe_exports on Nimbrel.dll) and
version.txt (the project version, from CMakeLists.txt).
"""

from __future__ import annotations

import os
import re
from pathlib import Path
from typing import Dict, List

import pytest

ROOT = Path(__file__).resolve().parents[3]
DEVICE_TEXTS = sorted((ROOT / "examples" / "devices").glob("*.txt")) + sorted(
    (ROOT / "bindings" / "c-reference" / "devices").glob("*.txt"))
PATTERN = 0xA5


def reference_file(name: str) -> Path:
    folder = os.environ.get("NIMBREL_REFERENCE")
    if not folder:
        pytest.fail("NIMBREL_REFERENCE is not set: run scripts/check-bindings.sh")
    path = Path(folder) / name
    if not path.is_file():
        pytest.fail("missing %s: run scripts/check-bindings.sh" % path)
    return path


def unescape(text: str) -> bytes:
    """The bytes of a text as nimbrel_results prints it (\\xHH for bytes
    other than printable ASCII and for the backslash)."""
    return re.sub(rb"\\x([0-9a-f]{2})", lambda m: bytes([int(m.group(1), 16)]),
                  text.encode("ascii"))


def escape(data: bytes) -> str:
    return "".join(chr(b) if 0x20 <= b < 0x7F and b != 0x5C else "\\x%02x" % b for b in data)


@pytest.fixture(scope="session")
def results() -> Dict[str, List[List[str]]]:
    """results.txt as lists of tab-separated fields, by the line's kind."""
    lines: Dict[str, List[List[str]]] = {}
    for line in reference_file("results.txt").read_text("ascii").splitlines():
        kind, *fields = line.split("\t")
        lines.setdefault(kind, []).append(fields)
    return lines


@pytest.fixture(scope="session")
def layout() -> Dict[str, List[int]]:
    """layout.txt: "RECORD" -> [size], "RECORD.FIELD" -> [offset, size]."""
    rows = {}
    for line in reference_file("layout.txt").read_text("ascii").splitlines():
        name, *numbers = line.split()
        rows[name] = [int(n) for n in numbers]
    return rows


@pytest.fixture(scope="session")
def exports() -> List[str]:
    return reference_file("exports.txt").read_text("ascii").splitlines()
