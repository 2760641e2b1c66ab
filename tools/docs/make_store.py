#!/usr/bin/env python3
"""Turns the documentation browser's documents into its C++ document table.

Usage: make_store.py OUTPUT.cpp FOLDER [FOLDER ...]

Every file of the folders (not below them) becomes one record in the stored form of
tools/embedfiles.py. Records are ordered as the browser expects: the HTML pages by the
bytes of their names, then "contents.lst", "index.lst" and "versions.lst". A name found in two
folders, or one that is no bare document name, is an error.
"""
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import embedfiles  # noqa: E402

LISTS = ("contents.lst", "index.lst", "versions.lst")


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
    entries = []
    for name, path in collect(folders):
        with open(path, "rb") as f:
            entries.append((name, f.read()))
    try:
        embedfiles.write(output, embedfiles.source(entries, "browser/embeddedfile.h", "embeddedFiles", None))
    except (OSError, ValueError) as error:
        raise SystemExit("make_store: %s" % error)


if __name__ == "__main__":
    main()
