#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Usage: scripts/release/check-md-links.py ARCHIVE.zip
       scripts/release/check-md-links.py --missing FOLDER

Fails when a relative link of a Markdown file in the zip names a file or
folder that is not in the zip.  With --missing it reads a folder instead
and prints each missing target, relative to the folder, one a line (the
release script copies them in before it makes the zip).  Links are inline
([text](target)) and reference definitions ([label]: target); a #fragment is dropped, and
absolute URLs (scheme:), links to a place in the same page (#...) and
links inside code spans and fenced blocks are left alone.
"""

import os
import posixpath
import re
import sys
import zipfile
from pathlib import Path

INLINE = re.compile(r"\]\(\s*<?([^)\s>]+)>?(?:\s+\"[^\"]*\")?\s*\)")
REFERENCE = re.compile(r"^\s{0,3}\[[^\]]+\]:\s*<?(\S+?)>?(?:\s|$)")
CODE_SPAN = re.compile(r"`[^`]*`")


def links(text):
    """(line number, target) of each link outside code."""
    fenced = False
    for number, line in enumerate(text.splitlines(), 1):
        if line.lstrip().startswith(("```", "~~~")):
            fenced = not fenced
            continue
        if fenced:
            continue
        line = CODE_SPAN.sub("", line)
        for match in INLINE.finditer(line):
            yield number, match.group(1)
        match = REFERENCE.match(line)
        if match:
            yield number, match.group(1)


def broken_links(files, read):
    """(markdown file, line, target, resolved path) of each relative link
    whose target is neither a file nor a folder of the set, and the number
    of relative links read."""
    folders = set()
    for name in files:
        name = posixpath.dirname(name)
        while name and name not in folders:
            folders.add(name)
            name = posixpath.dirname(name)
    broken = []
    checked = 0
    for name in sorted(files):
        if not name.lower().endswith(".md"):
            continue
        for number, target in links(read(name).decode("utf-8")):
            if re.match(r"^[A-Za-z][A-Za-z0-9+.-]*:", target) or target.startswith("#"):
                continue
            checked += 1
            place = target.split("#", 1)[0]
            resolved = posixpath.normpath(posixpath.join(posixpath.dirname(name), place))
            if resolved not in files and resolved.rstrip("/") not in folders:
                broken.append((name, number, target, resolved))
    return broken, checked


def missing_in_folder(folder):
    files = {os.path.relpath(os.path.join(top, n), folder).replace(os.sep, "/")
             for top, _, names in os.walk(folder) for n in names}
    broken, _ = broken_links(files, lambda name: Path(folder, name).read_bytes())
    for resolved in sorted({b[3] for b in broken}):
        if not resolved.startswith("../"):
            print(resolved)
    return 0


def main(path):
    with zipfile.ZipFile(path) as archive:
        files = {n for n in archive.namelist() if not n.endswith("/")}
        broken, checked = broken_links(files, archive.read)
    missing = ["%s:%d: %s (%s is not in the zip)" % b for b in broken]
    for line in missing:
        print("md-links: " + line)
    if missing:
        print("md-links: %s: %d relative links to files the zip does not hold" % (path, len(missing)))
        return 1
    print("md-links: %s: every relative link of its Markdown files is in the zip (%d links)"
          % (path, checked))
    return 0


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "--missing":
        sys.exit(missing_in_folder(sys.argv[2]))
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1]))
