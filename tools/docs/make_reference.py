#!/usr/bin/env python3
"""Writes the browser's reference documents, generated from the installed PyQt6.

Usage: make_reference.py --bindings DIR --stubs DIR --modules A,B --qt-version X.Y.Z --out DIR
                         [--python PYTHON] [--stamp FILE]

Reads the model of the PyQt class catalogue and writes every page and both lists into
the output folder, with "versions.lst", whose one line names the Qt and PyQt versions
the documents come from (the browser's caption shows it). With --python, an
interpreter that imports that PyQt6, the signatures take the defaults and the
overloads that PyQt6's own docstrings give. Pages and lists a former run
left there that this one does not make are removed. The stamp file is touched when
everything is written.
"""
import argparse
import os
import re
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from docs import reference  # noqa: E402
from pyqtcatalogue import docstrings, lists, model, sipparser, stubparser  # noqa: E402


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


def pyqt_version(bindings_dir, modules):
    """The PyQt version that the module file of one of the modules declares."""
    for module in modules:
        path = os.path.join(bindings_dir, module, module + "mod.sip")
        if os.path.exists(path):
            with open(path, encoding="utf-8") as f:
                found = re.search(r'PYQT_VERSION_STR\s*=\s*"([0-9][0-9.]*)"', f.read())
            if found:
                return found.group(1)
    raise OSError("no module file below %s declares the PyQt version" % bindings_dir)


def versions_list(qt_version, bindings_dir, modules):
    if not re.fullmatch(r"[0-9][0-9.]*", qt_version):
        raise OSError("no Qt version: %r" % qt_version)
    return ("Qt %s PyQt %s\n" % (qt_version, pyqt_version(bindings_dir, modules))).encode("ascii")


def main(argv=None):
    parser = argparse.ArgumentParser(prog="make_reference")
    parser.add_argument("--bindings", required=True, help="folder of PyQt6's SIP files")
    parser.add_argument("--stubs", required=True, help="folder of PyQt6's .pyi stub files")
    parser.add_argument("--modules", default=",".join(model.DEFAULT_MODULES))
    parser.add_argument("--qt-version", required=True, help="version of the Qt that PyQt6 is built for")
    parser.add_argument("--out", required=True, help="folder of the documents")
    parser.add_argument("--python", help="interpreter with PyQt6, whose docstrings give the signatures")
    parser.add_argument("--stamp", help="file touched when the documents are written")
    args = parser.parse_args(argv)
    started = time.monotonic()
    try:
        modules = [m for m in args.modules.split(",") if m]
        documented = docstrings.read(args.python, modules) if args.python else None
        catalogue = model.build(args.bindings, args.stubs, modules, documented)
        documents = reference.documents(catalogue)
        documents["versions.lst"] = versions_list(args.qt_version, args.bindings, modules)
        write_folder(args.out, documents)
        if args.stamp:
            with open(args.stamp, "w"):
                pass
    except (OSError, UnicodeError, model.ModelError, lists.ListError,
            sipparser.SipError, stubparser.StubError, docstrings.DocstringError) as error:
        print("make_reference: %s" % error, file=sys.stderr)
        return 1
    print("make_reference: %d documents, %d bytes, in %.2f s"
          % (len(documents), sum(len(d) for d in documents.values()), time.monotonic() - started))
    return 0


if __name__ == "__main__":
    sys.exit(main())
