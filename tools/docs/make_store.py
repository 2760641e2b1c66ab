#!/usr/bin/env python3
"""Turns the documentation browser's documents into the C++ document table.

Usage: make_store.py OUTPUT.cpp FOLDER [FOLDER ...]

Every file of the folders (not below them) becomes one record: its bytes as a
compressed blob (4-byte big-endian plain length, then a zlib stream at the default
level). Records are ordered as the browser expects: the HTML pages by the bytes of
their names, then "contents.lst", then "index.lst". Each blob is inflated again and
compared before anything is written, so a table whose documents do not inflate to
their counted size is never built. A name found in two folders is an error.
"""
import os
import re
import struct
import sys
import zlib

LISTS = ("contents.lst", "index.lst")


def blob(plain):
    stored = struct.pack(">I", len(plain)) + zlib.compress(plain, 6)
    counted = struct.unpack(">I", stored[:4])[0]
    inflated = zlib.decompress(stored[4:])
    if counted != len(inflated) or inflated != plain:
        raise SystemExit("make_store: a document does not inflate to its counted size")
    return stored


def literal(data):
    # Octal escapes of three digits never run into the next character.
    tokens = []
    for byte in data:
        char = chr(byte)
        if 32 <= byte < 127 and char not in '"\\?':
            tokens.append(char)
        else:
            tokens.append("\\%03o" % byte)
    lines, line = [], []
    width = 0
    for token in tokens:
        line.append(token)
        width += len(token)
        if width >= 100:
            lines.append('    "%s"' % "".join(line))
            line, width = [], 0
    if line or not lines:
        lines.append('    "%s"' % "".join(line))
    return "\n".join(lines)


def collect(folders):
    documents = {}
    for folder in folders:
        for name in os.listdir(folder):
            path = os.path.join(folder, name)
            if not os.path.isfile(path):
                continue
            if not re.fullmatch(r"[A-Za-z0-9][A-Za-z0-9._-]*", name):
                raise SystemExit("make_store: %s is no bare document name" % path)
            if name in documents:
                raise SystemExit("make_store: %s is in two folders" % name)
            if not (name.endswith(".html") or name in LISTS):
                raise SystemExit("make_store: %s is neither a page nor a list" % path)
            documents[name] = path
    pages = sorted((n for n in documents if n.endswith(".html")), key=lambda n: n.encode())
    order = pages + [n for n in LISTS if n in documents]
    return [(name, documents[name]) for name in order]


def main():
    if len(sys.argv) < 3:
        raise SystemExit(__doc__)
    output, folders = sys.argv[1], sys.argv[2:]
    lines = ['#include "browser/embeddedfile.h"', "", "namespace {"]
    records = []
    for index, (name, path) in enumerate(collect(folders)):
        with open(path, "rb") as f:
            stored = blob(f.read())
        lines.append("const char document%d[] =\n%s;" % (index, literal(stored)))
        records.append("    {%du, reinterpret_cast<const unsigned char *>(document%d), \"%s\"},"
                       % (len(stored), index, name))
    lines += ["} // namespace", "", "const EmbeddedFile embeddedFiles[] = {"]
    lines += records
    lines += ["    {0u, nullptr, nullptr},", "};", ""]
    text = "\n".join(lines)
    # Rewritten only when changed, so the build does not recompile for nothing.
    if os.path.exists(output):
        with open(output) as f:
            if f.read() == text:
                return
    with open(output, "w") as f:
        f.write(text)


if __name__ == "__main__":
    main()
