/*
 * Tests the shell's helpers: mkdirPath, the child environment that drops the install prefix's lib
 * folder from LD_LIBRARY_PATH, message boxes and file dialogs that go through replaceable
 * handlers, rich-text escaping, and names shown on one line. initTestCase registers a main window
 * as the parent of real dialogs and saves LD_LIBRARY_PATH, which several tests overwrite and
 * cleanupTestCase restores. cleanup clears both handlers after every test, so a later test that
 * needs the real widgets is not intercepted. Real boxes are answered by arming
 * NbTest::answerNextModal before the call that opens them.
 */
#include "tests/common/testmain.h"

#include "base/installpaths.h"
#include "base/mainwindowhook.h"
#include "base/utils.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTextDocument>

// The process environment, read directly so the expected child list in
// otherEntriesAreCopiedInOrder is built without the helpers under test.
extern char **environ;

namespace {

// The LD_LIBRARY_PATH entry of the child environment, null when there is none.
QString childLibraryPath()
{
    // The "=" keeps entries such as LD_LIBRARY_PATH_EXTRA from matching the name.
    static const QString name = QStringLiteral("LD_LIBRARY_PATH=");
    // This stays null when no entry matches, which the data rows compare against to mean "left
    // out".
    QString found;
    for (const QString &entry : Utils::childEnvironment()) {
        if (entry.startsWith(name))
            found = entry.mid(name.size());
    }
    return found;
}

// Clicks the box's button with that text.
void clickButton(QWidget *modal, const QString &text)
{
    // The modal must be a QMessageBox. QVERIFY and QFAIL return from this helper only, but the
    // test is still marked failed.
    auto *box = qobject_cast<QMessageBox *>(modal);
    QVERIFY(box);
    for (QAbstractButton *button : box->buttons()) {
        if (button->text() == text) {
            button->click();
            return;
        }
    }
    // This is reached when no button's text matches exactly, mnemonic ampersand included.
    QFAIL(qPrintable(QStringLiteral("no button ") + text));
}

} // namespace

class TestUtils : public QObject
{
    Q_OBJECT
private:
    // The parent that real dialogs are expected to use, compared with parentWidget() in realBoxes
    // and realSaveDialogTakesAnExistingName.
    QMainWindow *window = nullptr;
    QByteArray savedLibraryPath;
    // This is kept apart from the saved value, because qgetenv returns the same empty array for an
    // unset variable and for an empty one.
    bool hadLibraryPath = false;

private Q_SLOTS:
    void initTestCase()
    {
        window = new QMainWindow;
        ravo::setMainWindowInstance(window);
        hadLibraryPath = qEnvironmentVariableIsSet("LD_LIBRARY_PATH");
        savedLibraryPath = qgetenv("LD_LIBRARY_PATH");
    }

    void cleanupTestCase()
    {
        if (hadLibraryPath)
            qputenv("LD_LIBRARY_PATH", savedLibraryPath);
        else
            qunsetenv("LD_LIBRARY_PATH");
        // The registration is cleared before the window is deleted, so it never points at a
        // deleted window.
        ravo::setMainWindowInstance(nullptr);
        delete window;
    }

    void cleanup()
    {
        // Each test that installs a handler leaves it set. Resetting here lets the tests that need
        // real boxes and dialogs reach them.
        Utils::setMessageBoxHandler(nullptr);
        Utils::setFileDialogHandler(nullptr);
    }

    void mkdirPathCreatesEveryMissingFolder_data()
    {
        QTest::addColumn<QString>("existing"); // made beforehand, below the temporary folder
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("relative");
        // "a" exists, so only "b" and "c" below it are created.
        QTest::newRow("absolute, last two missing") << "a" << "a/b/c" << false;
        QTest::newRow("absolute, all there") << "a/b" << "a/b" << false;
        // The path has a doubled separator and a trailing one; the result is checked as
        // temp/a//b/, which resolves to temp/a/b.
        QTest::newRow("absolute, doubled and trailing separators") << "" << "a//b/" << false;
        QTest::newRow("relative, first missing too") << "" << "x/y/z" << true;
        QTest::newRow("relative, single part") << "" << "x" << true;
        // Relative to temp, "q" exists, ".." steps back, and "r" and then "s" are created beside
        // "q".
        QTest::newRow("relative, with dot-dot") << "q" << "q/../r/s" << true;
    }

    void mkdirPathCreatesEveryMissingFolder()
    {
        QFETCH(QString, existing);
        QFETCH(QString, path);
        QFETCH(bool, relative);
        QTemporaryDir temp;
        QVERIFY(temp.isValid());
        if (!existing.isEmpty())
            QVERIFY(QDir(temp.path()).mkpath(existing));
        const QString saved = QDir::currentPath();
        // The working folder is switched so that relative rows resolve inside the temporary
        // folder.
        QVERIFY(QDir::setCurrent(temp.path()));
        const bool made = Utils::mkdirPath(relative ? path : temp.path() + QLatin1Char('/') + path);
        // The folder is restored before any assertion, because a failing QVERIFY returns at once
        // and would leave the process in the deleted temporary folder.
        QDir::setCurrent(saved);
        QVERIFY(made);
        QVERIFY(QFileInfo(temp.path() + QLatin1Char('/') + path).isDir());
    }

    void mkdirPathReportsFailure()
    {
        QTemporaryDir temp;
        QFile file(temp.path() + QStringLiteral("/plain"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // Each of these calls must return false: a plain file in the place of a folder, a path
        // below such a file, and an empty path.
        QVERIFY(!Utils::mkdirPath(file.fileName()));                           // a file, not a folder
        QVERIFY(!Utils::mkdirPath(file.fileName() + QStringLiteral("/sub/x"))); // below a file
        QVERIFY(!QFileInfo::exists(file.fileName() + QStringLiteral("/sub")));
        QVERIFY(!Utils::mkdirPath(QString()));
    }

    void libraryPathLosesTheOwnFolder_data()
    {
        // The prefix's lib folder, the one entry the child environment leaves out.
        const QString own = ravo::InstallPaths::prefix() + QStringLiteral("/lib");
        QTest::addColumn<QString>("value"); // null: unset
        QTest::addColumn<QString>("expected"); // null: left out
        QTest::newRow("first") << own + ":/opt/a" << "/opt/a";
        QTest::newRow("middle") << "/opt/a:" + own + ":/opt/b" << "/opt/a:/opt/b";
        QTest::newRow("last") << "/opt/a:" + own << "/opt/a";
        QTest::newRow("alone") << own << QString();
        QTest::newRow("twice") << own + ":/opt/a:" + own << "/opt/a";
        // A trailing slash still names the same folder, so it is dropped too.
        QTest::newRow("with trailing separator") << own + "/:/opt/a" << "/opt/a";
        // Entries are compared whole: "lib64" only starts like the own folder and stays.
        QTest::newRow("lib64 look-alike") << own + "64:/opt/a" << own + "64:/opt/a";
        QTest::newRow("sub-folder") << own + "/python:/opt/a" << own + "/python:/opt/a";
        // Empty entries are dropped as well, so "::/opt/a::/opt/b:" gives "/opt/a:/opt/b".
        QTest::newRow("empty entries") << "::/opt/a::/opt/b:" << "/opt/a:/opt/b";
        // When nothing is left, the variable is left out of the child environment rather than set
        // empty.
        QTest::newRow("only empty entries") << ":" << QString();
        QTest::newRow("empty") << "" << QString();
        QTest::newRow("unset") << QString() << QString();
    }

    void libraryPathLosesTheOwnFolder()
    {
        QFETCH(QString, value);
        QFETCH(QString, expected);
        // A null row unsets the variable, so the "unset" row and the "empty" row really differ.
        if (value.isNull())
            qunsetenv("LD_LIBRARY_PATH");
        else
            qputenv("LD_LIBRARY_PATH", value.toLocal8Bit());
        QCOMPARE(childLibraryPath(), expected);
        // The QProcessEnvironment form must agree with the string list: there is no
        // LD_LIBRARY_PATH key when the expected value is null.
        const QProcessEnvironment environment = Utils::childProcessEnvironment();
        QCOMPARE(environment.contains(QStringLiteral("LD_LIBRARY_PATH")), !expected.isNull());
        QCOMPARE(environment.value(QStringLiteral("LD_LIBRARY_PATH"), QString()), expected);
    }

    void otherEntriesAreCopiedInOrder()
    {
        qputenv("NB_TEST_ENTRY", "a=b:c");
        // A different variable that holds the own lib folder must pass through unchanged.
        qputenv("LD_LIBRARY_PATH_EXTRA", (ravo::InstallPaths::prefix() + QStringLiteral("/lib")).toLocal8Bit());
        // A value of just the own folder leaves nothing, so the child gets no LD_LIBRARY_PATH
        // entry, and the loop below skips it.
        qputenv("LD_LIBRARY_PATH", (ravo::InstallPaths::prefix() + QStringLiteral("/lib")).toLocal8Bit());
        QStringList expected;
        // The environ order is the order the child list must keep.
        for (char **entry = environ; *entry; ++entry) {
            if (!QByteArray(*entry).startsWith("LD_LIBRARY_PATH="))
                expected.append(QString::fromLocal8Bit(*entry));
        }
        const QStringList child = Utils::childEnvironment();
        QCOMPARE(child, expected);
        QVERIFY(child.contains(QStringLiteral("NB_TEST_ENTRY=a=b:c")));
        QCOMPARE(Utils::childProcessEnvironment().value(QStringLiteral("NB_TEST_ENTRY")), QStringLiteral("a=b:c"));
        // LD_LIBRARY_PATH itself is restored in cleanupTestCase.
        qunsetenv("NB_TEST_ENTRY");
        qunsetenv("LD_LIBRARY_PATH_EXTRA");
    }

    // Every box reaches the seam with what it would show.
    void messageBoxRequests()
    {
        QList<Utils::MessageBoxRequest> requests;
        // The handler stands in for the box. It returns the last button code, or 0 when the box
        // was given button texts; for example, Yes, No, Cancel returns Cancel.
        Utils::setMessageBoxHandler([&requests](const Utils::MessageBoxRequest &request) {
            requests.append(request);
            return request.buttonCodes.isEmpty() ? 0 : request.buttonCodes.last();
        });

        QCOMPARE(Utils::information(QStringLiteral("Cap"), QStringLiteral("Text")), 0);
        // Three button texts are given, but the third is empty, so only "Run" and "Stop" reach the
        // request, with default and escape both at index 1.
        QCOMPARE(Utils::information(QStringLiteral("Cap"), QStringLiteral("Text"), QStringLiteral("Run"),
                                    QStringLiteral("Stop"), QString(), 1, 1), 0);
        // An empty first text becomes "OK", giving the buttons "OK" and "Other".
        QCOMPARE(Utils::warning(QStringLiteral("Cap"), QStringLiteral("Text"), QString(), QStringLiteral("Other")), 0);
        // The Default and Escape flags are stripped from the codes and turned into positions: Yes
        // is the default at 0, and Cancel is escape at 2.
        QCOMPARE(Utils::warning(QStringLiteral("Cap"), QStringLiteral("Text"), QMessageBox::Yes | QMessageBox::Default,
                                QMessageBox::No, QMessageBox::Cancel | QMessageBox::Escape),
                 int(QMessageBox::Cancel));
        // The trailing 0 means there is no second button. No Default flag is set, so defaultButton
        // is -1.
        QCOMPARE(Utils::warning(QStringLiteral("Cap"), QStringLiteral("Text"), QMessageBox::Ok, 0), int(QMessageBox::Ok));

        QCOMPARE(requests.size(), 5);
        const Utils::MessageBoxRequest &plain = requests.at(0);
        QCOMPARE(plain.kind, Utils::MessageBoxRequest::Information);
        QCOMPARE(plain.caption, QStringLiteral("Cap"));
        QCOMPARE(plain.text, QStringLiteral("Text"));
        QCOMPARE(plain.buttonTexts, QStringList{QStringLiteral("OK")});
        QVERIFY(plain.buttonCodes.isEmpty());
        // A plain box defaults to its only button and has no escape button, which is -1.
        QCOMPARE(plain.defaultButton, 0);
        QCOMPARE(plain.escapeButton, -1);

        QCOMPARE(requests.at(1).buttonTexts, (QStringList{QStringLiteral("Run"), QStringLiteral("Stop")}));
        QCOMPARE(requests.at(1).defaultButton, 1);
        QCOMPARE(requests.at(1).escapeButton, 1);

        QCOMPARE(requests.at(2).kind, Utils::MessageBoxRequest::Warning);
        QCOMPARE(requests.at(2).buttonTexts, (QStringList{QStringLiteral("OK"), QStringLiteral("Other")}));

        const Utils::MessageBoxRequest &codes = requests.at(3);
        QCOMPARE(codes.kind, Utils::MessageBoxRequest::Warning);
        QVERIFY(codes.buttonTexts.isEmpty());
        QCOMPARE(codes.buttonCodes, (QList<int>{QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel}));
        QCOMPARE(codes.defaultButton, 0);
        QCOMPARE(codes.escapeButton, 2);

        QCOMPARE(requests.at(4).buttonCodes, QList<int>{QMessageBox::Ok});
        QCOMPARE(requests.at(4).defaultButton, -1);

        // Only a text written in markup is rich text.
        for (const Utils::MessageBoxRequest &request : std::as_const(requests))
            QCOMPARE(request.textFormat, Qt::PlainText);
        // The list is cleared so the two rich-text requests are at indexes 0 and 1.
        requests.clear();
        // Only the argument is escaped: "<i>" becomes "&lt;i&gt;" while the template's "<b>" stays
        // markup.
        Utils::information(QStringLiteral("Cap"), Utils::richText(QStringLiteral("<b>'%1'</b>"), QStringLiteral("<i>")));
        // Without an argument the text passes unchanged, but it is still marked as rich text.
        Utils::warning(QStringLiteral("Cap"), Utils::richText(QStringLiteral("<b>Text</b>")), QStringLiteral("Run"));
        QCOMPARE(requests.size(), 2);
        QCOMPARE(requests.at(0).text, QStringLiteral("<b>'&lt;i&gt;'</b>"));
        QCOMPARE(requests.at(0).textFormat, Qt::RichText);
        QCOMPARE(requests.at(1).text, QStringLiteral("<b>Text</b>"));
        QCOMPARE(requests.at(1).textFormat, Qt::RichText);
    }

    // A name put into rich text reads as it is, its blanks and line breaks included.
    void richTextShowsNamesAsTheyAre_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("markup") << QStringLiteral("<img src=\"x.png\"><b>B");
        QTest::newRow("entity") << QStringLiteral("&amp;&lt;");
        QTest::newRow("blanks") << QStringLiteral("a  b   c");
        QTest::newRow("leading and trailing blank") << QStringLiteral(" a ");
        QTest::newRow("tab") << QStringLiteral("a\tb");
        QTest::newRow("line breaks") << QStringLiteral("a\nb\n\nc\n");
        QTest::newRow("no-break space") << QStringLiteral("a\u00a0 b");
    }

    void richTextShowsNamesAsTheyAre()
    {
        QFETCH(QString, name);
        QTextDocument document;
        // The name must read back unchanged after HTML parsing, so richText has to keep runs of
        // blanks, tabs and line breaks from collapsing.
        document.setHtml(Utils::richText(QStringLiteral("<b>'%1'</b>&nbsp;x"), name).html);
        // The document reads a no-break space as a blank.
        QCOMPARE(document.toPlainText(), QString("'" + name + "' x").replace(QChar::Nbsp, QLatin1Char(' ')));
    }

    // Menus, tabs and captions show a name on one line, as it is.
    void namesOnOneLine_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("oneLine");
        QTest::addColumn<QString>("inMenu");
        QTest::addColumn<QString>("inCaption");
        QTest::newRow("plain") << "a.py" << "a.py" << "a.py" << "a.py";
        // Each control character becomes its Unicode control picture, such as newline to U+240A,
        // escape to U+241B and delete to U+2421.
        QTest::newRow("control characters") << "a\nb\r\t\x01\x1b\x7f.py"
                                            << "a\u240ab\u240d\u2409\u2401\u241b\u2421.py"
                                            << "a\u240ab\u240d\u2409\u2401\u241b\u2421.py"
                                            << "a\u240ab\u240d\u2409\u2401\u241b\u2421.py";
        // Line separator, paragraph separator and NEL all become U+2424, so the name stays on one
        // line.
        QTest::newRow("separators") << "a\u2028b\u2029c\u0085d" << "a\u2424b\u2424c\u2424d"
                                    << "a\u2424b\u2424c\u2424d" << "a\u2424b\u2424c\u2424d";
        // Only the menu form doubles "&", so it is not read as a shortcut mnemonic.
        QTest::newRow("ampersand") << "R&D.py" << "R&D.py" << "R&&D.py" << "R&D.py";
        // In a window title "[*]" marks the modified state, so the caption form doubles each one;
        // "[*][*]" shows a literal "[*]".
        QTest::newRow("modified mark") << "a[*]b[*][*].py" << "a[*]b[*][*].py" << "a[*]b[*][*].py"
                                       << "a[*][*]b[*][*][*][*].py";
    }

    void namesOnOneLine()
    {
        QFETCH(QString, name);
        QFETCH(QString, oneLine);
        QFETCH(QString, inMenu);
        QFETCH(QString, inCaption);
        QCOMPARE(ravo::ShownName::oneLine(name), oneLine);
        QCOMPARE(ravo::ShownName::inMenu(name), inMenu);
        QCOMPARE(ravo::ShownName::inCaption(name), inCaption);
    }

    void criticalBoxIsAKindOfItsOwn()
    {
        QList<Utils::MessageBoxRequest> requests;
        Utils::setMessageBoxHandler([&requests](const Utils::MessageBoxRequest &request) {
            requests.append(request);
            return 0;
        });
        QCOMPARE(Utils::critical(QStringLiteral("Error"), QStringLiteral("Text"), QStringLiteral("Ok")), 0);
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().kind, Utils::MessageBoxRequest::Critical);
        QCOMPARE(requests.first().buttonTexts, QStringList{QStringLiteral("Ok")});
    }

    // Every file dialog reaches the seam with what it would show.
    void fileDialogRequests()
    {
        QList<Utils::FileDialogRequest> requests;
        // The answers are consumed in order, one per request. The third, empty one plays a
        // cancelled save.
        QList<Utils::FileDialogAnswer> answers = {{{QStringLiteral("/a"), QStringLiteral("/b")}, QString()},
                                                  {{QStringLiteral("/c.py")}, QStringLiteral("Python (*.py)")},
                                                  {}};
        Utils::setFileDialogHandler([&](const Utils::FileDialogRequest &request) {
            requests.append(request);
            return answers.takeFirst();
        });

        // getOpenFileNames takes filter, folder and caption, in that order, as requests.at(0)
        // confirms.
        QCOMPARE(Utils::getOpenFileNames(QStringLiteral("All (*)"), QStringLiteral("/f"), QStringLiteral("Open")),
                 QStringList({QStringLiteral("/a"), QStringLiteral("/b")}));
        QString filter;
        // getSaveFileName takes folder, filter, caption and then the selected-filter out
        // parameter, which is filled from the answer.
        QCOMPARE(Utils::getSaveFileName(QStringLiteral("/g"), QStringLiteral("Python (*.py)"), QStringLiteral("Save"),
                                        &filter),
                 QStringLiteral("/c.py"));
        QCOMPARE(filter, QStringLiteral("Python (*.py)"));
        QVERIFY(Utils::getSaveFileName(QStringLiteral("/g"), QString(), QStringLiteral("Save"), &filter).isEmpty());
        // The empty answer also clears the filter that the previous call set.
        QVERIFY(filter.isEmpty());

        QCOMPARE(requests.size(), 3);
        QCOMPARE(requests.at(0).kind, Utils::FileDialogRequest::OpenFiles);
        QCOMPARE(requests.at(0).caption, QStringLiteral("Open"));
        QCOMPARE(requests.at(0).folder, QStringLiteral("/f"));
        QCOMPARE(requests.at(0).filter, QStringLiteral("All (*)"));
        QCOMPARE(requests.at(1).kind, Utils::FileDialogRequest::SaveFile);
        QCOMPARE(requests.at(1).folder, QStringLiteral("/g"));
    }

    // The real save dialog leaves the question about an existing file to its caller.
    void realSaveDialogTakesAnExistingName()
    {
        QTemporaryDir temp;
        QVERIFY(temp.isValid());
        // The file exists beforehand. Getting its path back from a single accepted modal shows the
        // dialog did not ask about overwriting it.
        const QString existing = temp.filePath(QStringLiteral("there.txt"));
        QFile file(existing);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();

        QWidget *parent = nullptr;
        NbTest::answerNextModal([&parent](QWidget *modal) {
            auto *dialog = qobject_cast<QFileDialog *>(modal);
            QVERIFY(dialog);
            parent = dialog->parentWidget();
            QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
            // The existing name is typed into the dialog's name field, found by its object name,
            // before accepting.
            dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("there.txt"));
            QMetaObject::invokeMethod(dialog, "accept");
        });
        QString filter;
        QCOMPARE(Utils::getSaveFileName(temp.path(), QStringLiteral("Text files (*.txt);;All files (*)"),
                                        QStringLiteral("Save As"), &filter),
                 existing);
        // The selected filter is the first entry of the ";;"-separated list.
        QCOMPARE(filter, QStringLiteral("Text files (*.txt)"));
        QCOMPARE(parent, window);

        // A rejected open dialog yields an empty list.
        NbTest::answerNextModal([](QWidget *modal) { qobject_cast<QDialog *>(modal)->reject(); });
        QVERIFY(Utils::getOpenFileNames(QString(), temp.path(), QStringLiteral("Choose files")).isEmpty());
    }

    // Without a handler the real boxes come up on the main window.
    void realBoxes()
    {
        QWidget *parent = nullptr;
        // No handler is set, so a real QMessageBox comes up. The check records its parent and
        // presses OK.
        NbTest::answerNextModal([&parent](QWidget *modal) {
            parent = modal->parentWidget();
            clickButton(modal, QStringLiteral("OK"));
        });
        QCOMPARE(Utils::information(QStringLiteral("Cap"), QStringLiteral("Text")), 0);
        QCOMPARE(parent, window);

        // With button texts, the result is the index of the clicked button: Save 0, Discard 1,
        // Cancel 2.
        NbTest::answerNextModal([](QWidget *modal) { clickButton(modal, QStringLiteral("Discard")); });
        QCOMPARE(Utils::warning(QStringLiteral("Cap"), QStringLiteral("Text"), QStringLiteral("Save"),
                                QStringLiteral("Discard"), QStringLiteral("Cancel"), 0, 2),
                 1);

        // Escape returns the escape index given as the last argument, 2.
        NbTest::answerNextModal([](QWidget *modal) { QTest::keyClick(modal, Qt::Key_Escape); });
        QCOMPARE(Utils::warning(QStringLiteral("Cap"), QStringLiteral("Text"), QStringLiteral("Save"),
                                QStringLiteral("Discard"), QStringLiteral("Cancel"), 0, 2),
                 2);

        // The standard No button's text carries a mnemonic and can be translated, so it is looked
        // up through QMessageBox::tr.
        NbTest::answerNextModal([](QWidget *modal) { clickButton(modal, QMessageBox::tr("&No")); });
        QCOMPARE(Utils::warning(QStringLiteral("Cap"), QStringLiteral("Text"), QMessageBox::Yes | QMessageBox::Default,
                                QMessageBox::No, QMessageBox::Cancel | QMessageBox::Escape),
                 int(QMessageBox::No));

        // Escape returns the code of the button flagged with QMessageBox::Escape, here Cancel.
        NbTest::answerNextModal([](QWidget *modal) { QTest::keyClick(modal, Qt::Key_Escape); });
        QCOMPARE(Utils::warning(QStringLiteral("Cap"), QStringLiteral("Text"), QMessageBox::Yes | QMessageBox::Default,
                                QMessageBox::No, QMessageBox::Cancel | QMessageBox::Escape),
                 int(QMessageBox::Cancel));
    }
};

NB_TEST_MAIN(TestUtils)
#include "tst_utils.moc"
