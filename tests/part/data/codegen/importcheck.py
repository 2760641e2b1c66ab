"""Judges a file the slot decorator's import went into, as Python sees it.

    importcheck.py FILE

Compiles FILE with py_compile, runs it, and prints how many of its imports at module
level (not in functions or classes) that bind the name pyqtSlot to PyQt6's decorator
ran: "from PyQt6.QtCore import pyqtSlot" unaliased, or the star import of PyQt6.QtCore.
An import under "if TYPE_CHECKING:" never runs, and is not counted.
"""

import ast
import os
import py_compile
import runpy
import sys
import tempfile

path = os.path.abspath(sys.argv[1])
with tempfile.TemporaryDirectory() as folder:
    py_compile.compile(path, cfile=os.path.join(folder, "checked.pyc"), doraise=True)

ran = set()


def trace(frame, event, argument):
    if frame.f_code.co_filename != path or frame.f_code.co_name != "<module>":
        return None
    if event == "line":
        ran.add(frame.f_lineno)
    return trace


sys.settrace(trace)
try:
    runpy.run_path(path, run_name="checked")
finally:
    sys.settrace(None)


def imports(statements):
    for node in statements:
        if isinstance(node, ast.ImportFrom):
            yield node
        elif not isinstance(node, (ast.FunctionDef, ast.AsyncFunctionDef, ast.ClassDef)):
            for field in ("body", "orelse", "finalbody", "handlers", "cases"):
                yield from imports(getattr(node, field, []))


def binds(node):
    return node.module == "PyQt6.QtCore" and node.level == 0 and any(
        alias.name == "*" or (alias.name == "pyqtSlot" and alias.asname in (None, "pyqtSlot")) for alias in node.names)


with open(path, "rb") as stream:
    tree = ast.parse(stream.read(), path)
print(sum(1 for node in imports(tree.body)
          if binds(node) and any(line in ran for line in range(node.lineno, node.end_lineno + 1))))
