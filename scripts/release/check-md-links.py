#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Usage: scripts/release/check-md-links.py ARCHIVE.zip

Fails when a relative link of a Markdown file in the zip names a file or
folder that is not in the zip.  Links are inline ([text](target)) and
reference definitions ([label]: target); a #fragment is dropped, and
absolute URLs (scheme:), links to a place in the same page (#...) and
links inside code spans and fenced blocks are left alone.
"""

import posixpath
import re
import sys
import zipfile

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


def main(path):
    with zipfile.ZipFile(path) as archive:
        names = set(archive.namelist())
        files = {n for n in names if not n.endswith("/")}
        folders = {posixpath.dirname(n.rstrip("/")) for n in names}
        for name in list(folders):
            while name:
                name = posixpath.dirname(name)
                folders.add(name)
        missing = []
        checked = 0
        for name in sorted(files):
            if not name.lower().endswith(".md"):
                continue
            text = archive.read(name).decode("utf-8")
            for number, target in links(text):
                if re.match(r"^[A-Za-z][A-Za-z0-9+.-]*:", target) or target.startswith("#"):
                    continue
                checked += 1
                place = target.split("#", 1)[0]
                resolved = posixpath.normpath(posixpath.join(posixpath.dirname(name), place))
                if resolved not in files and resolved.rstrip("/") not in folders:
                    missing.append("%s:%d: %s (%s is not in the zip)" % (name, number, target, resolved))
    for line in missing:
        print("md-links: " + line)
    if missing:
        print("md-links: %s: %d relative links to files the zip does not hold" % (path, len(missing)))
        return 1
    print("md-links: %s: every relative link of its Markdown files is in the zip (%d links)"
          % (path, checked))
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1]))
