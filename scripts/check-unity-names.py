#!/usr/bin/python3
"""Fails when two source files of one unity-built target define the same file-local name.

The libraries (every .cpp below a top folder) and the test programs (the tst_*.cpp of one
test folder) compile several files as one unit. A name each file keeps to itself (in an
unnamed namespace, `static`, or at the top of a test file) then meets the other file's:
two functions of one name silently become overloads, and the call may pick the wrong
one. So such a name must be unique within its target.

The scan reads declarations at namespace scope, not C++ at large: it knows comments,
literals, preprocessor lines, namespaces, classes and braces, which is what it needs.
"""
import os
import re
import sys
from collections import defaultdict

LIBRARIES = ["base", "zwwidgets", "browser", "editors", "project", "pymodel", "part", "debugger", "shell"]

TOKEN = re.compile(r"""
    (?P<raw>R"(?P<delim>[^(\s]*)\(.*?\)(?P=delim)")
  | (?P<string>"(?:\\.|[^"\\\n])*")
  | (?P<char>'(?:\\.|[^'\\\n])+')
  | (?P<comment>//[^\n]*|/\*.*?\*/)
  | (?P<preprocessor>^[ \t]*\#(?:\\\n|[^\n])*)
  | (?P<word>[A-Za-z_]\w*)
  | (?P<number>\d[\w.']*)
  | (?P<scope>::)
  | (?P<punct>\S)
""", re.VERBOSE | re.DOTALL | re.MULTILINE)


def tokens(text):
    for match in TOKEN.finditer(text):
        kind = match.lastgroup
        if kind in ("comment", "preprocessor"):
            continue
        if kind in ("raw", "string", "char"):
            yield '""', match.start()
        else:
            yield match.group(kind), match.start()


def without_template_header(head):
    """The head without a leading `template <...>`."""
    while head and head[0] == "template" and len(head) > 1 and head[1] == "<":
        depth, i = 0, 1
        while i < len(head):
            depth += {"<": 1, ">": -1}.get(head[i], 0)
            i += 1
            if depth == 0:
                break
        head = head[i:]
    return head


def is_macro(word):
    return word.isupper() and len(word) > 1


def defined_name(head, ends_with_brace):
    """The name a declaration head defines, or None (a use, a forward declaration, a
    qualified member definition, `using namespace`)."""
    head = without_template_header(head)
    if not head or head[0] in ("using", "friend", "extern", "typedef") and not (
            head[0] == "using" and len(head) > 2 and head[2] == "="):
        return None
    if head[0] == "using":
        return head[1]
    for keyword in ("class", "struct", "union", "enum"):
        if keyword in head:
            i = head.index(keyword) + 1
            while i < len(head) and (head[i] in ("class", "struct") or is_macro(head[i])):
                i += 1
            if i < len(head) and re.match(r"\w+$", head[i]) and ends_with_brace:
                return head[i]
            if "(" not in head:
                return None
    # A variable: the word before `=` or `[`, ahead of any parenthesis.
    for i, token in enumerate(head):
        if token == "(":
            break
        if token in ("=", "["):
            return head[i - 1] if i and re.match(r"\w+$", head[i - 1]) else None
    # A function: the word before its parameter list (a macro call before it is passed by).
    depth = 0
    for i, token in enumerate(head):
        if token == "<" and i and re.match(r"\w+$", head[i - 1]):
            depth += 1
        elif token == ">" and depth:
            depth -= 1
        elif token == "(" and depth == 0:
            if "operator" in head[:i]:
                start = head.index("operator")
                if start and head[start - 1] == "::":
                    return None
                return "".join(head[start:i])
            name = head[i - 1] if i else None
            if not name or not re.match(r"\w+$", name) or is_macro(name):
                continue
            if i > 1 and head[i - 2] == "::":
                return None
            if not ends_with_brace and "=" not in head:
                return None  # a declaration
            return name
    if "(" not in head and len(head) > 1 and re.match(r"\w+$", head[-1]):
        return head[-1]  # `static int count;`, `const QStringList names{...}`
    return None


def local_names(path, whole_file_is_local):
    """The names `path` defines for itself alone, with their lines."""
    text = open(path, encoding="utf-8", errors="replace").read()
    names = []
    # The scopes: "local" (unnamed namespace, or the top of a test file), "namespace",
    # "class" and "block" (a body of code or an initializer).
    stack = ["local" if whole_file_is_local else "namespace"]
    head, head_at = [], 0
    for token, at in tokens(text):
        scope = stack[-1]
        if token == "{":
            kind = "block"
            bare = without_template_header(head)
            if scope in ("local", "namespace"):
                if bare[:1] == ["namespace"]:
                    kind = "local" if len(bare) == 1 else ("namespace" if scope == "namespace" else "local")
                elif bare[:2] == ["extern", '""']:
                    kind = scope
                elif any(k in bare for k in ("class", "struct", "union")) and "(" not in bare and "=" not in bare:
                    kind = "class"
                if kind not in ("local", "namespace") and (scope == "local" or "static" in bare):
                    name = defined_name(head, True)
                    if name:
                        names.append((name, text.count("\n", 0, head_at) + 1))
            stack.append(kind)
            head = []
        elif token == "}":
            if len(stack) > 1:
                stack.pop()
            head = []
        elif token == ";":
            if scope == "local" or (scope == "namespace" and "static" in head):
                name = defined_name(head, False)
                if name:
                    names.append((name, text.count("\n", 0, head_at) + 1))
            head = []
        elif scope in ("local", "namespace"):
            if not head:
                head_at = at
            head.append(token)
    return names


def units(root):
    """Each unity-built target: its name and its files, with whether a file's top is its own."""
    for library in LIBRARIES:
        files = []
        for folder, _, names in os.walk(os.path.join(root, library)):
            files += [os.path.join(folder, n) for n in names if n.endswith(".cpp") and n != "main.cpp"]
        yield library, [(f, False) for f in sorted(files)]
    for folder, _, names in os.walk(os.path.join(root, "tests")):
        tests = sorted(os.path.join(folder, n) for n in names if n.startswith("tst_") and n.endswith(".cpp"))
        if tests:
            yield os.path.relpath(folder, root), [(f, True) for f in tests]


def main(root):
    clashes = 0
    for unit, files in units(root):
        where = defaultdict(list)
        for path, whole_file_is_local in files:
            for name, line in local_names(path, whole_file_is_local):
                where[name].append((os.path.relpath(path, root), line))
        for name, places in sorted(where.items()):
            if len({path for path, _ in places}) > 1:
                clashes += 1
                print(f"{unit}: '{name}' is defined in " + ", ".join(f"{p}:{l}" for p, l in places)
                      + " (one unity unit: rename or share it)")
    if clashes == 0:
        print("unity names: no file-local name clashes within a target")
    return 1 if clashes else 0


if __name__ == "__main__":
    sys.exit(main(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
