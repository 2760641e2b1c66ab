"""Python's own view of the outline benchmark: parses every .py file below a folder
with `ast` and collects its classes and functions. Prints the files, the two counts
and the seconds spent reading, parsing and walking."""
import ast
import os
import sys
import time


def main(root):
    paths = []
    for folder, _, files in os.walk(root):
        paths.extend(os.path.join(folder, name) for name in files if name.endswith(".py"))
    paths.sort()
    started = time.perf_counter()
    classes = functions = parsed = 0
    for path in paths:
        try:
            with open(path, "rb") as f:
                tree = ast.parse(f.read())
        except (SyntaxError, ValueError):
            continue
        parsed += 1
        for node in ast.walk(tree):
            if isinstance(node, ast.ClassDef):
                classes += 1
            elif isinstance(node, (ast.FunctionDef, ast.AsyncFunctionDef)):
                functions += 1
    elapsed = time.perf_counter() - started
    print("%d %d %d %.6f" % (parsed, classes, functions, elapsed))


if __name__ == "__main__":
    main(sys.argv[1])
