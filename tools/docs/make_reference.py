#!/usr/bin/env python3
"""Writes the browser's reference documents, generated from the installed PyQt6.

Usage: make_reference.py --bindings DIR --stubs DIR --modules A,B --out DIR [--stamp FILE]

Reads the model of the PyQt class catalogue and writes every page and both lists into
the output folder, removing the pages and lists a former run left there that this one
does not make. The stamp file is touched when everything is written.
"""
import argparse
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from docs import reference  # noqa: E402
from pyqtcatalogue import lists, model, sipparser, stubparser  # noqa: E402


def write_folder(folder, documents):
    """Writes the documents, each only when its bytes changed, and removes stale ones."""
    os.makedirs(folder, exist_ok=True)
    for name in os.listdir(folder):
        if (name.endswith(".html") or name.endswith(".lst")) and name not in documents:
            os.remove(os.path.join(folder, name))
    for name, data in documents.items():
        path = os.path.join(folder, name)
        if os.path.exists(path):
            with open(path, "rb") as f:
                if f.read() == data:
                    continue
        with open(path + ".part", "wb") as f:
            f.write(data)
        os.replace(path + ".part", path)


def main(argv=None):
    parser = argparse.ArgumentParser(prog="make_reference")
    parser.add_argument("--bindings", required=True, help="folder of PyQt6's SIP files")
    parser.add_argument("--stubs", required=True, help="folder of PyQt6's .pyi stub files")
    parser.add_argument("--modules", default=",".join(model.DEFAULT_MODULES))
    parser.add_argument("--out", required=True, help="folder of the documents")
    parser.add_argument("--stamp", help="file touched when the documents are written")
    args = parser.parse_args(argv)
    started = time.monotonic()
    try:
        catalogue = model.build(args.bindings, args.stubs, [m for m in args.modules.split(",") if m])
        documents = reference.documents(catalogue)
        write_folder(args.out, documents)
        if args.stamp:
            with open(args.stamp, "w"):
                pass
    except (OSError, UnicodeError, model.ModelError, lists.ListError,
            sipparser.SipError, stubparser.StubError) as error:
        print("make_reference: %s" % error, file=sys.stderr)
        return 1
    print("make_reference: %d documents, %d bytes, in %.2f s"
          % (len(documents), sum(len(d) for d in documents.values()), time.monotonic() - started))
    return 0


if __name__ == "__main__":
    sys.exit(main())
