// The lines that make a subclass file's class derive from the class chosen of the form's
// module (here "dlg1", which defines MainDlg, Ui_MainDlg and helper): its base and its
// imports from the module, every other byte kept.
#include "tests/common/python.h"
#include "tests/common/testmain.h"

#include "part/subclassbase.h"

#include <QTest>

using Lines = QList<QPair<QByteArray, QByteArray>>;

class TestSubclassBase : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row runs the rebasing of one text toward dlg1's MainDlg and gives the whole expected
    // result.
    void linesChanged_data()
    {
        QTest::addColumn<QByteArray>("text"); // the class on the line "class"'s first line holds
        QTest::addColumn<QByteArray>("expected");
        // Pairs of old and new source lines that changed; an old line of "" means a new line was
        // inserted, and an import that spanned two lines is one pair whose old text holds both
        // lines.
        QTest::addColumn<Lines>("lines");
        // The class's base before the change as written, such as "Base" or "dlg1.Form1", or empty
        // when it had none.
        QTest::addColumn<QByteArray>("base");
        // True in the rows where the old base named something from dlg1 that no longer holds after
        // the change, and false where the old base is kept in the imports (MainDlg, QDialog,
        // Ui_MainDlg) or was empty.
        QTest::addColumn<bool>("baseGone");
        // Names other than the base dropped from the imports from dlg1 because the module does not
        // define them, such as "Ui_Form1"; "helper" is defined, so it stays.
        QTest::addColumn<QList<QByteArray>>("gone");

        // A call through the base's name, which the rebasing rewrites along with the base.
        const QByteArray body = "    def __init__(self, *args):\n        Form1.__init__(self, *args)\n";
        QTest::newRow("the form's class renamed")
            << "from PyQt6.QtWidgets import *\nfrom dlg1 import Form1\n\nclass Form1Impl(Form1):\n" + body
            << "from PyQt6.QtWidgets import *\nfrom dlg1 import MainDlg\n\nclass Form1Impl(MainDlg):\n"
                   + QByteArray(body).replace("Form1.", "MainDlg.")
            << Lines{{"from dlg1 import Form1", "from dlg1 import MainDlg"},
                     {"class Form1Impl(Form1):", "class Form1Impl(MainDlg):"},
                     {"        Form1.__init__(self, *args)", "        MainDlg.__init__(self, *args)"}}
            << QByteArray("Form1") << true << QList<QByteArray>();
        QTest::newRow("deriving from it already")
            << QByteArray("from dlg1 import MainDlg\nclass X(MainDlg):\n    pass\n")
            << QByteArray("from dlg1 import MainDlg\nclass X(MainDlg):\n    pass\n") << Lines{} << QByteArray("MainDlg")
            << false << QList<QByteArray>();
        QTest::newRow("imported under another name")
            << QByteArray("from dlg1 import Form1 as Base  # the form\nclass X(Base):\n    pass\n")
            << QByteArray("from dlg1 import MainDlg as Base  # the form\nclass X(Base):\n    pass\n")
            << Lines{{"from dlg1 import Form1 as Base  # the form", "from dlg1 import MainDlg as Base  # the form"}}
            << QByteArray("Base") << true << QList<QByteArray>();
        QTest::newRow("a name kept beside it")
            << QByteArray("from dlg1 import Form1, helper\nclass X(Form1):\n    pass\n")
            << QByteArray("from dlg1 import MainDlg, helper\nclass X(MainDlg):\n    pass\n")
            << Lines{{"from dlg1 import Form1, helper", "from dlg1 import MainDlg, helper"},
                     {"class X(Form1):", "class X(MainDlg):"}}
            << QByteArray("Form1") << true << QList<QByteArray>();
        // Ui_Form1 is not defined by dlg1, so it goes, and the import shrinks to a single line.
        QTest::newRow("two names gone, over two lines")
            << QByteArray("from dlg1 import (Form1,\n                  Ui_Form1)\nclass X(Form1):\n    pass\n")
            << QByteArray("from dlg1 import (MainDlg)\nclass X(MainDlg):\n    pass\n")
            << Lines{{"from dlg1 import (Form1,\n                  Ui_Form1)", "from dlg1 import (MainDlg)"},
                     {"class X(Form1):", "class X(MainDlg):"}}
            << QByteArray("Form1") << true << QList<QByteArray>{"Ui_Form1"};
        // No import is added because "import dlg1" binds the module already; "x.dlg1.Form1" is an
        // attribute of another object and is kept.
        QTest::newRow("through the module")
            << QByteArray("import dlg1\nclass X(dlg1.Form1, Mixin):\n    def __init__(self):\n"
                          "        dlg1.Form1.__init__(self); x.dlg1.Form1.__init__(self)\n")
            << QByteArray("import dlg1\nclass X(dlg1.MainDlg, Mixin):\n    def __init__(self):\n"
                          "        dlg1.MainDlg.__init__(self); x.dlg1.Form1.__init__(self)\n")
            << Lines{{"class X(dlg1.Form1, Mixin):", "class X(dlg1.MainDlg, Mixin):"},
                     {"        dlg1.Form1.__init__(self); x.dlg1.Form1.__init__(self)",
                      "        dlg1.MainDlg.__init__(self); x.dlg1.Form1.__init__(self)"}}
            << QByteArray("dlg1.Form1")
            << true << QList<QByteArray>();
        // With no import from dlg1, one is inserted after the shebang line and before the first
        // import; the QDialog import, the metaclass keyword and the module-level QDialog call are
        // kept.
        QTest::newRow("a base of elsewhere, no import of the module")
            << QByteArray("#!/usr/bin/env python3\nfrom PyQt6.QtWidgets import QDialog\n\nclass X(QDialog, metaclass=M):\n"
                          "    def f(self):\n        QDialog.__init__(self)\nQDialog.__init__(x)\n")
            << QByteArray("#!/usr/bin/env python3\nfrom dlg1 import MainDlg\nfrom PyQt6.QtWidgets import QDialog\n\n"
                          "class X(MainDlg, metaclass=M):\n    def f(self):\n        MainDlg.__init__(self)\n"
                          "QDialog.__init__(x)\n")
            << Lines{{"", "from dlg1 import MainDlg"}, {"class X(QDialog, metaclass=M):", "class X(MainDlg, metaclass=M):"},
                     {"        QDialog.__init__(self)", "        MainDlg.__init__(self)"}}
            << QByteArray("QDialog") << false << QList<QByteArray>();
        // The import inside the triple-quoted string does not count, so a real import is inserted
        // after it with a CRLF ending, and the bare class gains "(MainDlg)".
        QTest::newRow("CRLF lines, the import only in a string")
            << QByteArray("\"\"\"from dlg1 import Form1\"\"\"\r\nclass X:\r\n    pass\r\n")
            << QByteArray("\"\"\"from dlg1 import Form1\"\"\"\r\nfrom dlg1 import MainDlg\r\nclass X(MainDlg):\r\n    pass\r\n")
            << Lines{{"", "from dlg1 import MainDlg"}, {"class X:", "class X(MainDlg):"}} << QByteArray() << false
            << QList<QByteArray>();
        QTest::newRow("no bases, its import gone")
            << QByteArray("from dlg1 import Form1\nclass X():\n    pass\n")
            << QByteArray("from dlg1 import MainDlg\nclass X(MainDlg):\n    pass\n")
            << Lines{{"from dlg1 import Form1", "from dlg1 import MainDlg"}, {"class X():", "class X(MainDlg):"}}
            << QByteArray() << false << QList<QByteArray>{"Form1"};
        QTest::newRow("the right base, another name gone")
            << QByteArray("from dlg1 import MainDlg, Ui_Form1\nclass X(MainDlg):\n    pass\n")
            << QByteArray("from dlg1 import MainDlg\nclass X(MainDlg):\n    pass\n")
            << Lines{{"from dlg1 import MainDlg, Ui_Form1", "from dlg1 import MainDlg"}} << QByteArray("MainDlg")
            << false << QList<QByteArray>{"Ui_Form1"};
        // MainDlg is imported on its own line already, so the Form1 import is cut from the
        // semicolon statement and no second MainDlg import is added.
        QTest::newRow("imported on a line of its own already")
            << QByteArray("import os; from dlg1 import Form1\nfrom dlg1 import MainDlg\nclass X(Form1):\n    pass\n")
            << QByteArray("import os\nfrom dlg1 import MainDlg\nclass X(MainDlg):\n    pass\n")
            << Lines{{"import os; from dlg1 import Form1", "import os"}, {"class X(Form1):", "class X(MainDlg):"}}
            << QByteArray("Form1") << true << QList<QByteArray>();
        // Ui_MainDlg is a class that dlg1 defines, so it stays and MainDlg is appended to the same
        // import.
        QTest::newRow("another class of the module, kept")
            << QByteArray("from dlg1 import Ui_MainDlg\nclass X(Ui_MainDlg):\n    pass\n")
            << QByteArray("from dlg1 import Ui_MainDlg, MainDlg\nclass X(MainDlg):\n    pass\n")
            << Lines{{"from dlg1 import Ui_MainDlg", "from dlg1 import Ui_MainDlg, MainDlg"},
                     {"class X(Ui_MainDlg):", "class X(MainDlg):"}}
            << QByteArray("Ui_MainDlg") << false << QList<QByteArray>();
        QTest::newRow("no class on the line")
            << QByteArray("x = 1\nfrom dlg1 import Form1\n") << QByteArray("x = 1\nfrom dlg1 import Form1\n") << Lines{}
            << QByteArray() << false << QList<QByteArray>();
    }

    void linesChanged()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, expected);
        QFETCH(Lines, lines);
        QFETCH(QByteArray, base);
        QFETCH(bool, baseGone);
        QFETCH(QList<QByteArray>, gone);
        // The class statement's line, counted as Python counts lines.
        const qsizetype at = text.indexOf("class ");
        const int classLine = at < 0 ? 0 : int(text.left(at).count('\n'));
        const SubclassBase::Change change =
            SubclassBase::rebased(text, classLine, "dlg1", "MainDlg", {"MainDlg", "Ui_MainDlg", "helper"});
        QCOMPARE(change.text, expected);
        QCOMPARE(change.lines, lines);
        QCOMPARE(change.base, base);
        QCOMPARE(change.baseGone, baseGone);
        QCOMPARE(change.gone, gone);
        // Python reads the file as its class deriving from the module's MainDlg, and
        // imports from the module only names it has.
        if (at >= 0)
            QCOMPARE(NbTest::pythonOutput(derivesScript, {}, change.text), QByteArray("derives\n"));
    }

private:
    // Walks the top-level statements in order, binding each name that an absolute "from dlg1
    // import" brings in (under its alias if one is given) and printing "imports" for any name
    // outside the module's three; at each class it prints "derives" when one base is bound to
    // MainDlg or is written "dlg1.MainDlg", else it prints the bases.
    static constexpr const char *derivesScript =
        "import ast, sys\n"
        "tree = ast.parse(sys.stdin.buffer.read())\n"
        "bound = {}\n"
        "for node in tree.body:\n"
        "    if isinstance(node, ast.ImportFrom) and node.module == 'dlg1' and node.level == 0:\n"
        "        for alias in node.names:\n"
        "            if alias.name not in ('MainDlg', 'Ui_MainDlg', 'helper'):\n"
        "                print('imports', alias.name)\n"
        "            bound[alias.asname or alias.name] = alias.name\n"
        "    if isinstance(node, ast.ClassDef):\n"
        "        bases = [ast.unparse(base) for base in node.bases]\n"
        "        ok = any(bound.get(base) == 'MainDlg' or base == 'dlg1.MainDlg' for base in bases)\n"
        "        print('derives' if ok else 'bases ' + ', '.join(bases))\n";
};

NB_TEST_MAIN(TestSubclassBase)
#include "tst_subclassbase.moc"
