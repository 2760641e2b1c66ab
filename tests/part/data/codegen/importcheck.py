"""Judges a file the slot decorator's import went into, as Python sees it.

    importcheck.py FILE

Compiles FILE with py_compile, runs it, and prints how many imports at module level
(also inside if, try and with blocks there, not in functions or classes) bind the name
pyqtSlot to PyQt6's decorator: "from PyQt6.QtCore import pyqtSlot" unaliased, or the
star import of PyQt6.QtCore.
"""

import ast
import py_compile
import runpy
import sys

path = sys.argv[1]
py_compile.compile(path, doraise=True)
runpy.run_path(path, run_name="checked")


def bindings(statements):
    count = 0
    for node in statements:
        if isinstance(node, ast.ImportFrom):
            if node.module == "PyQt6.QtCore" and node.level == 0:
                count += sum(1 for alias in node.names
                             if alias.name == "*" or (alias.name == "pyqtSlot" and alias.asname in (None, "pyqtSlot")))
        elif isinstance(node, (ast.If, ast.With, ast.For, ast.While)):
            count += bindings(node.body) + bindings(node.orelse if hasattr(node, "orelse") else [])
        elif isinstance(node, ast.Try):
            count += bindings(node.body) + bindings(node.orelse) + bindings(node.finalbody)
            for handler in node.handlers:
                count += bindings(handler.body)
    return count


with open(path, "rb") as stream:
    print(bindings(ast.parse(stream.read(), path).body))
