"""Run by Python before a program that Nimbrel starts (the IDE puts this folder first on
PYTHONPATH): the program's output reaches the IDE as bytes, and a name that is no UTF-8
(a file in a traceback, a path printed) is written as the bytes it has, not in Python's
backslash form, which names no file; standard error is written so too. The folder then
leaves the path, and the interpreter's own sitecustomize, where there is one, runs as
it would have."""

import os
import sys

for _stream in (sys.stdout, sys.stderr):
    if _stream is not None and hasattr(_stream, "reconfigure"):
        _stream.reconfigure(errors="surrogateescape")

_here = os.path.dirname(os.path.abspath(__file__))
sys.path[:] = [entry for entry in sys.path if not entry or os.path.abspath(entry) != _here]
del sys.modules[__name__]
try:
    import sitecustomize  # noqa: F401  (the interpreter's own)
except ImportError:
    pass
