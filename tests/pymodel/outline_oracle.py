"""Lists the classes and functions of every .py file below a folder (the standard
library when none is given), or of every Nth with --every N, by Python's own
parser, for the outline parser's oracle test, together with what a rule that reads
lines instead of Python cannot agree with. Each --with FILE (a path below the
folder, or any path) is listed too, whatever --every leaves out.

Output, one record a line, tab-separated, lines 0-based:
  F <path>                  a file follows
  D <kind> <name> <line> <seen>   a definition; kind "class" or "def"; seen is 0
                            when a line reader cannot see it (a header whose "(" or
                            ":" stands on a later line)
  S <line>                  a line inside a string that spans lines
Files Python cannot parse, test suites and installed packages are left out.
"""
import ast
import io
import os
import sys
import sysconfig
import tokenize


SKIPPED = {"test", "tests", "idle_test", "site-packages", "dist-packages", "__pycache__"}


def header_on_one_line(node, tokens_by_line):
    """True when the token after the name ("(" for a def, "(" or ":" for a class)
    stands on the line of the keyword."""
    line = node.lineno
    tokens = tokens_by_line.get(line, [])
    keyword = "class" if isinstance(node, ast.ClassDef) else "def"
    for i, tok in enumerate(tokens):
        if tok.type == tokenize.NAME and tok.string == keyword:
            if i + 2 < len(tokens) and tokens[i + 1].string == node.name:
                after = tokens[i + 2].string
                return after == "(" or (keyword == "class" and after == ":")
            return False
    return False


def main(root, every, also):
    out = sys.stdout
    paths = []
    for folder, folders, files in os.walk(root):
        # The library's own test suites and installed packages make the run long and
        # add nothing the library does not already show.
        folders[:] = [f for f in folders if f not in SKIPPED]
        paths.extend(os.path.join(folder, name) for name in files if name.endswith(".py"))
    chosen = sorted(paths)[::every]
    chosen += [p for p in (os.path.join(root, name) for name in also) if p not in chosen]
    for path in chosen:
        try:
            with open(path, "rb") as f:
                source = f.read()
            tree = ast.parse(source)
            tokens = list(tokenize.tokenize(io.BytesIO(source).readline))
        except (SyntaxError, ValueError, tokenize.TokenError):
            continue
        tokens_by_line = {}
        string_lines = set()
        for tok in tokens:
            tokens_by_line.setdefault(tok.start[0], []).append(tok)
            if tok.type == tokenize.STRING and tok.end[0] > tok.start[0]:
                string_lines.update(range(tok.start[0] + 1, tok.end[0] + 1))
        out.write("F\t%s\n" % path)
        for node in ast.walk(tree):
            if isinstance(node, (ast.ClassDef, ast.FunctionDef, ast.AsyncFunctionDef)):
                kind = "class" if isinstance(node, ast.ClassDef) else "def"
                seen = header_on_one_line(node, tokens_by_line)
                out.write("D\t%s\t%s\t%d\t%d\n" % (kind, node.name, node.lineno - 1, 1 if seen else 0))
        for line in sorted(string_lines):
            out.write("S\t%d\n" % (line - 1))


if __name__ == "__main__":
    args = sys.argv[1:]
    every = 1
    also = []
    while args[:1] in (["--every"], ["--with"]):
        if args[0] == "--every":
            every = int(args[1])
        else:
            also.append(args[1])
        args = args[2:]
    main(args[0] if args else sysconfig.get_paths()["stdlib"], every, also)
