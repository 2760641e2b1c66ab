"""scripts/check-path-gate.py over spellings of calls that reach a path around the gate,
each of which it must report, and calls it must leave alone."""

import importlib.util
import os
import unittest

SOURCE = os.environ.get("NB_SOURCE_DIR") or os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
SPEC = importlib.util.spec_from_file_location("check_path_gate", os.path.join(SOURCE, "scripts", "check-path-gate.py"))
checker = importlib.util.module_from_spec(SPEC)
SPEC.loader.exec_module(checker)

# (what it is, the code, the kind the checker reports for its last line)
REPORTED = [
    ("an open mode of QIODevice", "QFile f(path);\nf.open(QIODevice::ReadOnly);", "file open"),
    ("an open mode of QIODeviceBase", "void g(QIODevice *d) {\nd->open(QIODeviceBase::ReadOnly);", "file open"),
    ("an open mode and a handle", "QFile f;\nf.open(fd, QFileDevice::ReadOnly);", "file open"),
    ("an open mode held in a variable",
     "const QIODevice::OpenMode mode = QIODevice::WriteOnly;\nvoid g(QIODevice *d) {\nd->open(mode);", "file open"),
    ("an open mode held in an auto variable",
     "const auto mode = QIODeviceBase::ReadWrite;\nvoid g(QIODevice &d) {\nd.open(mode);", "file open"),
    ("a file object opened by a mode it was given", "void g(QIODevice::OpenMode m) {\nQFile f(p);\nf.open(m);",
     "file open"),
    ("a file renamed to a new name", "QFile f(path);\nf.rename(newName);", "file removal or rename"),
    ("a file renamed through a pointer", "QFile *f = nullptr;\nf->rename(newName);", "file removal or rename"),
    ("any object renamed", "item.rename(newName);", "file removal or rename"),
    ("a folder's entry removed by name", "QDir dir(folder);\ndir.remove(name);", "file removal or rename"),
    ("a folder's entry renamed", "const QDir dir(folder);\ndir.rename(from, to);", "file removal or rename"),
    ("a temporary folder's entry removed", "QDir(folder).remove(name);", "folder change"),
    ("a file removed without arguments", "QFile f(path);\nf.remove();", "file removal or rename"),
    ("the static removal", "QFile::remove(path);", "file removal or rename"),
    ("a folder made", "QDir().mkpath(path);", "folder change"),
    ("the system's chmod", "::chmod(name.constData(), 0600);", "system call"),
    ("the system's chown", "::lchown(name.constData(), 0, 0);", "system call"),
    ("the system's opendir", "DIR *d = ::opendir(name.constData());", "system call"),
    ("opendir without its colons", "DIR *d = opendir(name.constData());", "system call"),
    ("the system's unlink", "::unlink(name.constData());", "system call"),
    ("permissions set by the class", "QFile::setPermissions(path, QFile::ReadOwner);", "permission change"),
    ("permissions set on a file object", "QFile f(path);\nf.setPermissions(QFileDevice::ReadOwner);",
     "permission change"),
    ("permissions set through the device class", "QFileDevice::setPermissions(path, perms);", "permission change"),
    ("a link resolved", "const QString t = QFileInfo(p).canonicalFilePath();", "resolution"),
    ("a path watched", "watcher.addPath(path);", "watch"),
    ("a saved file", "QSaveFile out(path);", "write"),
    ("a path's bytes", "const QByteArray b = QFile::encodeName(path);", "bytes"),
    ("a program started", "QProcess p;\np.start(program, arguments);", "process start"),
    ("a program started detached", "QProcess::startDetached(program, arguments);", "program start"),
]

# Calls of other kinds that share the names.
LEFT_ALONE = [
    ("an editor opened", "Editors::self()->open(path);"),
    ("a file type's open", "type->open(file);"),
    ("a list entry removed", "QStringList names;\nnames.remove(1);"),
    ("a hash entry removed", "hash.remove(key);"),
    ("our reader's open", "QFile file;\nReadableFile::open(&file, path);"),
    ("a call in a comment", "// QFile::remove(path); ::chmod(p, 0);"),
    ("a call in a string", 'const char *t = "QFile::setPermissions(";'),
    ("a file object's size", "QFile f(path);\nconst qint64 n = f.size();"),
]


class CheckPathGate(unittest.TestCase):
    def test_every_spelling_is_reported(self):
        for what, code, kind in REPORTED:
            with self.subTest(what):
                found = checker.findings("project/road.cpp", code + "\n")
                last = len(code.split("\n"))
                self.assertIn(kind, [k for number, k, _ in found if number == last], found)

    def test_other_calls_are_left_alone(self):
        for what, code in LEFT_ALONE:
            with self.subTest(what):
                self.assertEqual(checker.findings("project/road.cpp", code + "\n"), [])

    def test_an_exception_allows_only_its_kinds(self):
        code = "::chmod(name.constData(), 0600);\nQFile::setPermissions(path, QFile::ReadOwner);\n"
        found = checker.findings("base/filewriting.cpp", code)
        self.assertEqual([kind for _, kind, _ in found], ["permission change"])


if __name__ == "__main__":
    unittest.main()
