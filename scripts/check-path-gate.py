#!/usr/bin/python3
"""Fails where code opens, makes, renames, removes, resolves, lists, watches, runs or
changes the permissions of a path by the toolkit's or the system's calls directly,
outside the path gate (base/pathgate.*).

The toolkit decodes a name that is no UTF-8 as the name of its look-alike, so every user's
path meets the system in the gate, which refuses such paths; a direct call is a road
around it. The few files below that call the system themselves touch only the program's
own data, or names the gate already passed, and each is named with the calls it may make.
"""
import os
import re
import sys

LIBRARIES = ["base", "zwwidgets", "browser", "editors", "project", "pymodel", "part", "debugger", "shell"]

SYSTEM_CALLS = ("open|open64|openat|creat|fopen|rename|renameat|renameat2|unlink|unlinkat|rmdir|mkdir|mkdirat"
                "|readlink|readlinkat|realpath|symlink|symlinkat|link|linkat|truncate|execv|execve|execvp"
                "|posix_spawn|posix_spawnp|popen|system|chmod|fchmodat|chown|lchown|fchownat|opendir|mkfifo|mknod"
                "|utime|utimes|utimensat")
BARE_CALLS = "realpath|readlink|unlink|rmdir|symlink|creat|fopen|popen|execv|execve|execvp|posix_spawnp?|opendir"

# The toolkit's classes that open, change or remove a file or folder by its path.
FILE_CLASSES = r"Q(?:File|SaveFile|TemporaryFile|FileDevice|Dir)"
OPEN_MODES = r"(?:QIODevice|QIODeviceBase|QFile|QFileDevice)::"

# Each kind of call a user's path must not reach directly.
CALLS = {
    "file open": r"(?:\.|->)open\(\s*" + OPEN_MODES,
    "file removal or rename": r"\bQFile::(?:remove|rename|copy|link|moveToTrash)\(|\b\w+(?:\.|->)(?:remove|moveToTrash)\(\s*\)"
                              r"|(?:\.|->)rename\(",
    "folder change": r"(?:\.|->)(?:mkdir|mkpath|rmdir|rmpath|removeRecursively)\(|\bQDir\([^;]*\)\s*\.\s*(?:rename|remove)\(",
    "permission change": r"\bsetPermissions\(",
    "resolution": r"\b(?:canonicalFilePath|canonicalPath|symLinkTarget|readSymLink|junctionTarget)\(",
    "system call": r"(?<![\w>)\]])::(?:" + SYSTEM_CALLS + r")\(|(?<![\w:.>])(?:" + BARE_CALLS + r")\(",
    "program start": r"\b(?:setProgram|startDetached|startCommand)\(|\bQProcess::execute\(",
    # A start with a program and its arguments, in a file that has processes.
    "process start": r"(?:\.|->)start\(\s*[\w:.>-]+(?:\(\))?\s*,",
    "watch": r"\baddPaths?\(",
    "write": r"\bQSaveFile\b|\bstd::[io]?fstream\b",
    # A path's bytes taken around the gate, for the calls that take bytes.
    "bytes": r"\bQFile::encodeName\(",
}

# Names a file declares as a file or folder object, or as an open mode: their opens,
# removals and renames take arguments that the patterns above cannot tell from those
# of a list's or an editor's.
FILE_OBJECT = re.compile(r"\b" + FILE_CLASSES + r"\b\s*(?:[*&]\s*)?(\w+)\s*[({;=,)]")
OPEN_MODE_VARIABLE = re.compile(r"\bOpenMode(?:Flag)?\s*[*&]?\s*(\w+)|\b(\w+)\s*=\s*" + OPEN_MODES)


def declared_calls(code):
    """The patterns of the calls on the file objects and open modes `code` declares."""
    objects = set(FILE_OBJECT.findall(code))
    modes = {a or b for a, b in OPEN_MODE_VARIABLE.findall(code)}
    patterns = {}
    if objects:
        names = "|".join(sorted(objects))
        patterns["file open"] = r"\b(?:" + names + r")(?:\.|->)open\(\s*[^)\s]"
        patterns["file removal or rename"] = r"\b(?:" + names + r")(?:\.|->)(?:remove|rename|copy|link)\("
    if modes:
        opened = r"(?:\.|->)open\(\s*(?:[\w:]+\s*,\s*)?(?:" + "|".join(sorted(modes)) + r")\b"
        patterns["file open"] = patterns["file open"] + "|" + opened if "file open" in patterns else opened
    return patterns


# The files that may call the system themselves, with the kinds of call each may make.
EXCEPTIONS = {
    # The gate itself.
    "base/pathgate.cpp": set(CALLS),
    # Opens the names the gate passed, or those a folder walk listed, and hands the
    # descriptor to a file object.
    "base/readablefile.cpp": {"system call", "bytes", "file open"},
    # Writes the target the gate gave, the new files beside it and the copies and
    # records in the cache folder.
    "base/filewriting.cpp": {"system call", "file open", "file removal or rename", "bytes"},
    # Records in the cache folder.
    "base/heldrecord.cpp": {"system call"},
    # Copies of old contents and their records in the cache folder.
    "base/keptcopies.cpp": {"file removal or rename", "bytes"},
    # Names against the toolkit's paths of them, and the listing of a folder that shows
    # which name a path of a file dialog stands for.
    "base/systemname.cpp": {"bytes", "system call"},
    # Highlight definitions of the install folders.
    "zwwidgets/highlightregistry.cpp": {"file open"},
    "zwwidgets/highlightdocument.cpp": {"file open"},
    # The examples and form templates of the data folder.
    "project/projectfromexampledialog.cpp": {"file open"},
    "part/newformdialog.cpp": {"file open"},
    # The desktop's opener and the fixed list of browsers.
    "browser/shell_pages.cpp": {"program start", "process start"},
    # Folder walks, by the bytes of the names they listed.
    "editors/searchinfilesjob.cpp": {"system call"},
    "project/filepaths.cpp": {"system call"},
}

CODE = re.compile(r"""
    (?P<raw>R"(?P<delim>[^(\s]*)\(.*?\)(?P=delim)")
  | (?P<string>"(?:\\.|[^"\\\n])*")
  | (?P<char>'(?:\\.|[^'\\\n])+')
  | (?P<comment>//[^\n]*|/\*.*?\*/)
""", re.VERBOSE | re.DOTALL)


def code_only(text):
    """The text with comments and literals blanked, lines kept."""
    def blank(match):
        kept = match.group(0)
        return re.sub(r"[^\n]", " ", kept) if match.group("comment") else re.sub(r"[^\n]", "x", kept[:1]) + re.sub(
            r"[^\n]", " ", kept[1:])
    return CODE.sub(blank, text)


def findings(relative, text):
    """(line number, kind, line) of each call of the file `relative` holding `text` that
    goes around the gate."""
    allowed = EXCEPTIONS.get(relative, set())
    code = code_only(text)
    lines = code.split("\n")
    shown = text.split("\n")
    if "QProcess" not in code:
        allowed = allowed | {"process start"}
    patterns = dict(CALLS)
    for kind, pattern in declared_calls(code).items():
        patterns[kind] = patterns[kind] + "|" + pattern
    found = []
    for number, line in enumerate(lines, 1):
        for kind, pattern in patterns.items():
            if kind not in allowed and re.search(pattern, line):
                found.append((number, kind, shown[number - 1].strip()))
    return found


def main(root):
    status = 0
    for library in LIBRARIES:
        for folder, _, files in sorted(os.walk(os.path.join(root, library))):
            for name in sorted(files):
                if not name.endswith((".cpp", ".h")):
                    continue
                path = os.path.join(folder, name)
                relative = os.path.relpath(path, root)
                with open(path, encoding="utf-8") as source:
                    text = source.read()
                for number, kind, line in findings(relative, text):
                    print(f"{relative}:{number}: {kind} outside the path gate (base/pathgate.h): {line}")
                    status = 1
    if status == 0:
        print("paths: every open, change, resolution, watch and start of a path goes through the gate")
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")))
