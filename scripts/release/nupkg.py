#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes the NuGet package of the .NET binding.

Usage: scripts/release/nupkg.py --version V --repository URL
           --assembly Nimbrel.Net.dll --documentation Nimbrel.Net.xml
           --native RID=FILE[:NAME] ... --readme README.md
           --targets Nimbrel.targets --out Nimbrel.V.nupkg

A .nupkg is an Open Packaging Conventions zip: the .nuspec, the content
types of its parts ([Content_Types].xml), the relationship that names the
.nuspec (_rels/.rels) and the files.  Debian's nuget 2.8 installs such a
package but cannot write the licence expression, so this script writes it.

mcs gives every build of an assembly a new module identity (MVID) and the
time of the build; both are set here from the assembly's other bytes (the
MVID a hash of them, the time stamp 0), so two builds of one source give
the same package.  Every member gets SOURCE_DATE_EPOCH and mode 0644.
"""

import argparse
import hashlib
import os
import struct
import sys
import time
import zipfile
from pathlib import Path
from xml.sax.saxutils import escape, quoteattr

PACKAGE_ID = "Nimbrel"
AUTHORS = "Nimbrel developers"
DESCRIPTION = ("P/Invoke binding of the Nimbrel network video device description library: "
               "parses a device's key=value system information into a fixed record and maps a "
               "model to its device family's counts, codec masks and HTTP paths.  Carries the "
               "32-bit Windows Nimbrel.dll and the Linux x86-64 libnimbrel.so.4; on Windows the "
               "host process must be x86.")
FRAMEWORK = "net45"


def u16(data, at):
    return struct.unpack_from("<H", data, at)[0]


def u32(data, at):
    return struct.unpack_from("<I", data, at)[0]


def file_offset(sections, rva):
    for virtual, size, raw in sections:
        if virtual <= rva < virtual + size:
            return raw + rva - virtual
    raise ValueError("RVA 0x%x is in no section" % rva)


def deterministic_assembly(data):
    """The assembly with its PE time stamp 0 and its MVID a hash of the
    rest of its bytes."""
    data = bytearray(data)
    pe = u32(data, 0x3C)
    if data[pe:pe + 4] != b"PE\0\0":
        raise ValueError("not a PE image")
    coff = pe + 4
    section_count = u16(data, coff + 2)
    optional_size = u16(data, coff + 16)
    optional = coff + 20
    magic = u16(data, optional)
    directories = optional + (96 if magic == 0x10B else 112)
    table = optional + optional_size
    sections = []
    for i in range(section_count):
        entry = table + 40 * i
        sections.append((u32(data, entry + 12), max(u32(data, entry + 8), u32(data, entry + 16)),
                         u32(data, entry + 20)))
    cli = file_offset(sections, u32(data, directories + 14 * 8))
    root = file_offset(sections, u32(data, cli + 8))
    if data[root:root + 4] != b"BSJB":
        raise ValueError("no metadata root")
    at = root + 16 + u32(data, root + 12) + 2
    streams = {}
    for _ in range(u16(data, at)):
        at += 2 if not streams else 0
        offset, size = u32(data, at), u32(data, at + 4)
        end = data.index(b"\0", at + 8)
        streams[bytes(data[at + 8:end]).decode("ascii")] = root + offset
        at = (end + 4) & ~3
    tables = streams["#~"]
    heap_sizes = data[tables + 6]
    string_index = 4 if heap_sizes & 1 else 2
    present = struct.unpack_from("<Q", data, tables + 8)[0]
    rows_start = tables + 24
    first_table = rows_start + 4 * bin(present).count("1")
    # Module, table 0, one row: Generation, Name, Mvid, EncId, EncBaseId.
    at = first_table + 2 + string_index
    mvid_index = u32(data, at) if heap_sizes & 2 else u16(data, at)
    mvid = streams["#GUID"] + 16 * (mvid_index - 1)
    struct.pack_into("<I", data, coff + 4, 0)
    data[mvid:mvid + 16] = bytes(16)
    data[mvid:mvid + 16] = hashlib.sha256(bytes(data)).digest()[:16]
    return bytes(data)


def nuspec(version, repository):
    return """<?xml version="1.0" encoding="utf-8"?>
<package xmlns="http://schemas.microsoft.com/packaging/2013/05/nuspec.xsd">
  <metadata>
    <id>{id}</id>
    <version>{version}</version>
    <title>Nimbrel for .NET</title>
    <authors>{authors}</authors>
    <owners>{authors}</owners>
    <license type="expression">MIT</license>
    <projectUrl>{repository}</projectUrl>
    <repository type="git" url={repository_attr} />
    <readme>README.md</readme>
    <requireLicenseAcceptance>false</requireLicenseAcceptance>
    <description>{description}</description>
    <tags>nimbrel network-video camera device-description pinvoke</tags>
  </metadata>
</package>
""".format(id=PACKAGE_ID, version=escape(version), authors=escape(AUTHORS),
           repository=escape(repository), repository_attr=quoteattr(repository),
           description=escape(DESCRIPTION))


def content_types(names):
    extensions = sorted({n.rsplit("/", 1)[-1].rsplit(".", 1)[-1].lower() for n in names} | {"rels"})
    lines = ['<?xml version="1.0" encoding="utf-8"?>',
             '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">']
    for extension in extensions:
        kind = ("application/vnd.openxmlformats-package.relationships+xml" if extension == "rels"
                else "application/octet")
        lines.append('  <Default Extension=%s ContentType="%s" />' % (quoteattr(extension), kind))
    lines.append("</Types>")
    return "\n".join(lines) + "\n"


def relationships():
    return """<?xml version="1.0" encoding="utf-8"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
  <Relationship Type="http://schemas.microsoft.com/packaging/2010/07/manifest" Target="/{id}.nuspec" Id="Rmanifest" />
</Relationships>
""".format(id=PACKAGE_ID)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    for name in ("version", "repository", "assembly", "documentation", "readme", "targets", "out"):
        parser.add_argument("--" + name, required=True)
    parser.add_argument("--native", action="append", default=[], metavar="RID=FILE[:NAME]")
    args = parser.parse_args()

    assembly = "lib/%s/%s" % (FRAMEWORK, os.path.splitext(os.path.basename(args.assembly))[0])
    files = {assembly + ".dll": deterministic_assembly(Path(args.assembly).read_bytes()),
             assembly + ".xml": Path(args.documentation).read_bytes(),
             "README.md": Path(args.readme).read_bytes(),
             "build/%s.targets" % PACKAGE_ID: Path(args.targets).read_bytes()}
    for native in args.native:
        rid, _, path = native.partition("=")
        path, _, name = path.partition(":")
        files["runtimes/%s/native/%s" % (rid, name or os.path.basename(path))] = Path(path).read_bytes()

    members = [("%s.nuspec" % PACKAGE_ID, nuspec(args.version, args.repository).encode("utf-8"))]
    members += sorted(files.items())
    members.append(("_rels/.rels", relationships().encode("utf-8")))
    members.append(("[Content_Types].xml", content_types([n for n, _ in members]).encode("utf-8")))

    epoch = int(os.environ.get("SOURCE_DATE_EPOCH", "315532800"))
    stamp = time.gmtime(max(epoch, 315532800))[:6]
    with zipfile.ZipFile(args.out, "w") as archive:
        for name, data in members:
            info = zipfile.ZipInfo(name, stamp)
            info.compress_type = zipfile.ZIP_DEFLATED
            info.create_system = 3
            info.external_attr = 0o100644 << 16
            archive.writestr(info, data, compresslevel=9)
    return 0


if __name__ == "__main__":
    sys.exit(main())
