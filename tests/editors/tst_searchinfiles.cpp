/*
 * Tests the search-in-files dialog from end to end: a temporary folder tree is filled, a search
 * runs through SearchInFiles's combo boxes and check boxes, and the entries its newEntries signal
 * sends out are collected. Helpers turn those entries back into readable forms: the relative paths
 * of the file headers, and match lines as "line: before[match]after" with the markup and joiners
 * removed. The tests cover name patterns, walk order, line matching options, the markup of headers
 * and matches, the message pane's rows and summary, stopping or deleting the dialog mid-search,
 * odd names, links and special files, and the settings the dialog stores. cleanup() resets the
 * message box handler and the settings after each test so that none of them carry over to the
 * next.
 */
#include "tests/common/testmain.h"
#include "tests/editors/fakeeditor.h"
#include "tests/editors/searchflags.h"

#include "editors/namefilter.h"
#include "editors/searchinfiles.h"
#include "editors/searchinfilesentries.h"
#include "editors/searchmanager.h"
#include "base/action.h"
#include "base/dockpages.h"
#include "base/messageitem.h"
#include "base/messagemarkup.h"
#include "base/messageoutput.h"
#include "base/settings.h"
#include "base/systemname.h"
#include "shell/shell.h"
#include "base/utils.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QLocale>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QPointer>
#include <QScopeGuard>
#include <QTimer>

#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using ravo::MessageItem;
using ravo::MessageOutput;
using ravo::Settings;

namespace {
using Entry = ravo::MessageEntry;

// A folder tree below a temporary folder.
class Tree
{
public:
    // The QTemporaryDir is removed with its contents when the Tree goes out of scope.
    QString root() const { return m_dir.path(); }
    QString path(const QString &relative) const { return m_dir.filePath(relative); }

    // Fails the running test if the file cannot be opened or fewer bytes are written than were
    // given.
    void write(const QString &relative, const QByteArray &content) const
    {
        QDir().mkpath(QFileInfo(path(relative)).path());
        QFile file(path(relative));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(content), content.size());
    }

    // The link points at `target` exactly as given, and the target need not exist, as the dangling
    // d.txt link in symbolicLinkLoops uses.
    void link(const QString &target, const QString &relative) const
    {
        QDir().mkpath(QFileInfo(path(relative)).path());
        QVERIFY(QFile::link(target, path(relative)));
    }

private:
    QTemporaryDir m_dir;
};

// Each check box is set from its own bit, so a flag not given is switched off, including one left
// on by an earlier search with the same dialog.
void setOptions(SearchInFiles &dialog, int options)
{
    dialog.checkWholeWord->setChecked(options & WholeWord);
    dialog.checkCaseSensetive->setChecked(options & CaseSensitive);
    dialog.checkRegExp->setChecked(options & RegularExpression);
}

QList<Entry> search(SearchInFiles &dialog, const QString &folder, const QString &text,
                    const QString &pattern = QString(), int options = NoOption)
{
    dialog.comboDirectory->setEditText(folder);
    // An empty pattern searches every file.
    dialog.comboPattern->setEditText(pattern);
    dialog.comboSearch->setEditText(text);
    setOptions(dialog, options);
    QList<Entry> entries;
    // Connected only around the click and disconnected after it, so a dialog reused for several
    // searches does not add to an earlier list.
    const QMetaObject::Connection collect = QObject::connect(
        &dialog, &SearchInFiles::newEntries, [&entries](const ravo::MessageEntries &batch) { entries.append(batch); });
    // The click runs the whole search before it returns, so every batch has been collected by the
    // next line.
    dialog.buttonSearch->click();
    QObject::disconnect(collect);
    return entries;
}

// The paths of the files with matches, relative to `root`, in the order of their headers,
// as they show.
QStringList headers(const QList<Entry> &entries, const QString &root)
{
    QStringList files;
    for (const Entry &entry : entries) {
        // Headers start with the grey background tag, while matches start with spaces.
        if (entry.text.startsWith("#bgcolor{")) {
            // The header's path is compared in its displayed form; a name that is not UTF-8 shows
            // with its bytes written out, such as "bad\xFF.txt".
            const QString shown = ravo::SystemName::shownPath(entry.file);
            // A bad header is added as text instead of failing here, so the list comparison in the
            // test shows it.
            files.append(QDir(root).relativeFilePath(shown));
            // The header's line is 1 and its text the path on grey.
            if (entry.line != 1 || entry.text != "#bgcolor{#d0d0d0} " + shown + " ")
                files.append("bad header: " + entry.text);
        }
    }
    return files;
}

// A match entry as "line: before[match]after", the joiners that keep file text from
// acting as markup taken out.
QString marked(const Entry &entry)
{
    QString text = entry.text;
    // The U+2060 joiners put in to break markup-like file text are removed first, so what is left
    // reads as the file's own text.
    text.remove(QChar(0x2060));
    const QString head = "   #color{#909090}" + QString::number(entry.line) + ": #color{black}";
    if (!text.startsWith(head))
        return "bad entry: " + entry.text;
    text = text.mid(head.size());
    const qsizetype open = text.indexOf("#color{blue}");
    // The closing tag is looked for only from the opening tag onward.
    const qsizetype close = text.indexOf("#color{black}", open);
    if (open < 0 || close < 0)
        return "bad entry: " + entry.text;
    // 12 and 13 are the lengths of "#color{blue}" and "#color{black}"; "a
    // #color{blue}foo#color{black} b" becomes "a [foo] b".
    return QString::number(entry.line) + ": " + text.left(open) + "[" + text.mid(open + 12, close - open - 12) + "]"
           + text.mid(close + 13);
}

// Only the match entries, each in marked form, in the order they came.
QStringList matches(const QList<Entry> &entries)
{
    QStringList list;
    for (const Entry &entry : entries) {
        if (!entry.text.startsWith("#bgcolor{"))
            list.append(marked(entry));
    }
    return list;
}
} // namespace

// Runs against the real dialog, shell, pane and settings; message boxes are answered by handlers
// that tests install and cleanup() removes.
class TestSearchInFiles : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs once before the first test, so every test runs with the fake editors of fakeeditor.h in
    // place.
    void initTestCase()
    {
        useFakeEditors();
    }

    // Runs after each test: drops any message box handler a test set, then empties the settings
    // and writes them out so stored lists and folders do not reach the next test.
    void cleanup()
    {
        Utils::setMessageBoxHandler({});
        Settings::self()->clear();
        Settings::flush();
    }

    void nameFilterPatterns_data()
    {
        // NameFilter rules by row: case counts, a pattern must match the whole name, "*" and "?"
        // also cross "/", "[!...]" negates a set, a "]" first in a set is a member, an unclosed
        // "[" is literal, "." and "+" are literal, and patterns are split at semicolons or blanks.
        QTest::addColumn<QString>("patterns");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("matches");
        QTest::newRow("star") << "*.py" << "a.py" << true;
        QTest::newRow("case counts") << "*.py" << "a.PY" << false;
        QTest::newRow("upper case pattern") << "*.PY" << "a.py" << false;
        QTest::newRow("whole name") << "a*" << "ba" << false;
        QTest::newRow("star crosses slash") << "*" << "a/b" << true;
        QTest::newRow("question mark crosses slash") << "a?b" << "a/b" << true;
        QTest::newRow("question mark is one character") << "a?b" << "ab" << false;
        QTest::newRow("set") << "*.[ch]" << "x.c" << true;
        QTest::newRow("negated set") << "*.[!ch]" << "x.c" << false;
        QTest::newRow("bracket first in set") << "[]]" << "]" << true;
        QTest::newRow("unclosed bracket") << "a[b" << "a[b" << true;
        QTest::newRow("dot is a dot") << "a.b" << "aXb" << false;
        QTest::newRow("plus is a plus") << "a+b" << "a+b" << true;
        QTest::newRow("semicolons") << "*.py;*.txt" << "x.txt" << true;
        QTest::newRow("blanks") << "*.py *.txt" << "x.txt" << true;
        QTest::newRow("semicolons and blanks") << " *.py ; *.txt " << "x.txt" << true;
        // With a semicolon in the list, blanks are kept inside a pattern, so "my file" stays one
        // pattern.
        QTest::newRow("blank inside with semicolons") << "my file;*.py" << "my file" << true;
        // An empty list matches nothing here; the dialog treats an empty pattern as every file on
        // its own.
        QTest::newRow("nothing") << "" << "x" << false;
    }

    void nameFilterPatterns()
    {
        QFETCH(QString, patterns);
        QFETCH(QString, name);
        QFETCH(bool, matches);
        QCOMPARE(ravo::NameFilter(patterns).matches(name), matches);
    }

    void filesComeBeforeFoldersInNameOrder()
    {
        Tree tree;
        // Files in the root, then folders, all in character-code order: upper case comes before
        // lower case, and "_" comes before lower-case letters.
        for (const char *name : {"b.txt", "B.txt", "a.txt", "c.txt", "Z/z.txt", "a/x.txt", "a/sub/y.txt", "a/_.txt"})
            tree.write(name, "hit\n");
        SearchInFiles dialog;
        const QList<Entry> entries = search(dialog, tree.root(), "hit");
        QCOMPARE(headers(entries, tree.root()),
                 QStringList({"B.txt", "a.txt", "b.txt", "c.txt", "Z/z.txt", "a/_.txt", "a/x.txt", "a/sub/y.txt"}));
        // The path joins the folder as typed and the name.
        QCOMPARE(entries.first().file, tree.root() + "/B.txt");
    }

    // The line naming the file being searched takes the width the dialog has: a long
    // path is cut in its middle, keeping the file's name, and its markup shows as text.
    void longPathKeepsTheDialogsWidth()
    {
        Tree tree;
        // Five folder levels of 60 x's each, with tag-like text in the names, make a path of over
        // 300 characters.
        const QString relative = QString("<b>%1/%1/%1/%1/%1/<i>name.py").arg(QString(60, 'x'));
        tree.write(relative, "hit\n");
        SearchInFiles dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const int width = dialog.width();
        // Two entries: the header and the one match.
        QCOMPARE(search(dialog, tree.root(), "hit").size(), 2);
        QCOMPARE(dialog.width(), width);
        QVERIFY(dialog.minimumSizeHint().width() <= width);
        const QLabel *label = dialog.labelProcessing;
        // The label keeps the start of the root and the file's name, and U+2026 marks the part cut
        // out of the middle.
        QVERIFY2(label->text().endsWith("/<i>name.py") && label->text().startsWith(tree.root().left(4)),
                 qPrintable(label->text()));
        QVERIFY(label->text().contains(QChar(0x2026)));
        // The tags in the path must show as text, either because the label is plain text or
        // because its text cannot be taken for rich text.
        QVERIFY(label->textFormat() == Qt::PlainText || !Qt::mightBeRichText(label->text()));
    }

    void aRelativeFolderGivesAbsolutePaths()
    {
        Tree tree;
        tree.write("sub/a.txt", "hit\n");
        const QString previous = QDir::currentPath();
        // The current folder becomes the tree's root, so "sub" and "gone" are resolved against it.
        QVERIFY(QDir::setCurrent(tree.root()));
        QStringList boxes;
        // Collects the text of each box and answers Ok without showing anything.
        Utils::setMessageBoxHandler([&boxes](const Utils::MessageBoxRequest &request) {
            boxes.append(request.text);
            return int(QMessageBox::Ok);
        });
        SearchInFiles dialog;
        const QList<Entry> entries = search(dialog, "sub", "hit");
        // "gone" does not exist, and the box names it by its absolute path, built from the current
        // folder.
        search(dialog, "gone", "hit");
        // Set back before any check, since a failing check returns at once and would leave the
        // current folder changed.
        QDir::setCurrent(previous);
        QCOMPARE(entries.size(), 2);
        QCOMPARE(headers(entries, tree.root()), QStringList{"sub/a.txt"});
        // The entry's file is absolute even though the folder was typed as a relative one.
        QCOMPARE(entries.at(1).file, tree.path("sub/a.txt"));
        QCOMPARE(boxes, QStringList{"The directory \n" + tree.path("gone") + "\n dosn't exist."});
    }

    void patternsChooseTheFiles_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QStringList>("files");
        // Every name not hidden, in walk order: root files by character code, then sub.d;
        // "four.py.bak" fails "*.py" because a pattern must match the whole name.
        const QStringList all = {"a1.txt", "ab.txt", "four.py.bak", "one.py", "three.txt", "two.PY", "sub.d/five.py"};
        QTest::newRow("empty is every file") << "" << all;
        QTest::newRow("star") << "*" << all;
        QTest::newRow("lower case") << "*.py" << QStringList({"one.py", "sub.d/five.py"});
        QTest::newRow("upper case") << "*.PY" << QStringList({"two.PY"});
        QTest::newRow("semicolons") << "*.py;*.txt"
                                    << QStringList({"a1.txt", "ab.txt", "one.py", "three.txt", "sub.d/five.py"});
        QTest::newRow("blanks") << "*.txt *.PY" << QStringList({"a1.txt", "ab.txt", "three.txt", "two.PY"});
        QTest::newRow("question mark") << "a?.txt" << QStringList({"a1.txt", "ab.txt"});
        QTest::newRow("set") << "a[0-9].txt" << QStringList({"a1.txt"});
        QTest::newRow("negated set") << "a[!0-9].txt" << QStringList({"ab.txt"});
        QTest::newRow("no match") << "*.cpp" << QStringList();
    }

    void patternsChooseTheFiles()
    {
        QFETCH(QString, pattern);
        QFETCH(QStringList, files);
        Tree tree;
        // Names starting with a dot and files in a hidden folder are never listed, whatever the
        // pattern.
        for (const char *name : {"one.py", "two.PY", "three.txt", "four.py.bak", "a1.txt", "ab.txt", "sub.d/five.py",
                                 ".hidden.py", ".hidden/six.py", "sub.d/.seven.py"})
            tree.write(name, "hit\n");
        SearchInFiles dialog;
        QCOMPARE(headers(search(dialog, tree.root(), "hit", pattern), tree.root()), files);
    }

    void matchesInALine_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("options");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("each match an entry") << QByteArray("foo bar foo\nnone\nfoo") << "foo" << int(NoOption)
                                             << QStringList({"1: [foo] bar foo", "1: foo bar [foo]", "3: [foo]"});
        QTest::newRow("whole word") << QByteArray("foobar foo\n") << "foo" << int(WholeWord)
                                    << QStringList({"1: foobar [foo]"});
        QTest::newRow("not whole word") << QByteArray("foobar foo\n") << "foo" << int(NoOption)
                                        << QStringList({"1: [foo]bar foo", "1: foobar [foo]"});
        // Letters, digits and "_" count as word characters: "_foo" and "foo1" are not whole words,
        // while "(foo)" and "foo-é" are.
        QTest::newRow("whole word: digits, underscore, other") << QByteArray("_foo foo1 (foo) foo-é\n") << "foo"
                                                               << int(WholeWord)
                                                               << QStringList({"1: _foo foo1 ([foo]) foo-é",
                                                                               "1: _foo foo1 (foo) [foo]-é"});
        QTest::newRow("case sensitive") << QByteArray("Foo foo\n") << "foo" << int(CaseSensitive)
                                        << QStringList({"1: Foo [foo]"});
        QTest::newRow("case insensitive") << QByteArray("Foo foo\n") << "foo" << int(NoOption)
                                          << QStringList({"1: [Foo] foo", "1: Foo [foo]"});
        QTest::newRow("literal is literal") << QByteArray("a.b a+b\n") << "a+b" << int(NoOption)
                                            << QStringList({"1: a.b [a+b]"});
        QTest::newRow("regular expression") << QByteArray("ab abb a\n") << "ab+" << int(RegularExpression)
                                            << QStringList({"1: [ab] abb a", "1: ab [abb] a"});
        QTest::newRow("regular expression, case") << QByteArray("AB ab\n") << "ab"
                                                  << int(RegularExpression | CaseSensitive)
                                                  << QStringList({"1: AB [ab]"});
        QTest::newRow("regular expression, no case") << QByteArray("AB\n") << "ab" << int(RegularExpression)
                                                     << QStringList({"1: [AB]"});
        QTest::newRow("empty match ends the line") << QByteArray("xyz aa\naa\n") << "a*" << int(RegularExpression)
                                                   << QStringList({"2: [aa]"});
        // Whole word has no effect together with a regular expression.
        QTest::newRow("no whole words for expressions") << QByteArray("foobar\n") << "foo"
                                                        << int(RegularExpression | WholeWord)
                                                        << QStringList({"1: [foo]bar"});
        // "^" matches only at the line's start, not where the previous match ended.
        QTest::newRow("anchor at line start only") << QByteArray("foo foo\n") << "^foo" << int(RegularExpression)
                                                   << QStringList({"1: [foo] foo"});
        // Each tab shows as four spaces whatever its column, so "x" followed by a tab still gives
        // four spaces after it.
        QTest::newRow("tabs") << QByteArray("\tx\tfoo\tend\n") << "foo" << int(NoOption)
                              << QStringList({"1:     x    [foo]    end"});
        QTest::newRow("tab in the match") << QByteArray("fo\tbar\n") << "o\\tb" << int(RegularExpression)
                                          << QStringList({"1: f[o    b]ar"});
        // The CR of a CRLF is not part of the line.
        QTest::newRow("carriage returns") << QByteArray("foo\r\nbar foo\r\n") << "foo" << int(NoOption)
                                          << QStringList({"1: [foo]", "2: bar [foo]"});
        QTest::newRow("line end at the match") << QByteArray("foo\nfoo") << "foo" << int(WholeWord)
                                               << QStringList({"1: [foo]", "2: [foo]"});
        QTest::newRow("not UTF-8") << QByteArray("caf\xe9 foo\n\xc3\xbcn foo\n") << "foo" << int(NoOption)
                                   << QStringList({"1: café [foo]", "2: ün [foo]"});
        // Without case "grüße" finds "Grüße" but not "GRÜSSE": there is no folding that turns one
        // letter into two.
        QTest::newRow("non-ASCII text") << QByteArray("Grüße, GRÜSSE\n") << "grüße" << int(NoOption)
                                        << QStringList({"1: [Grüße], GRÜSSE"});
    }

    void matchesInALine()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, text);
        QFETCH(int, options);
        QFETCH(QStringList, expected);
        Tree tree;
        tree.write("f.txt", content);
        SearchInFiles dialog;
        const QList<Entry> entries = search(dialog, tree.root(), text, QString(), options);
        QCOMPARE(matches(entries), expected);
        // One header, before the first match; none without matches.
        QCOMPARE(headers(entries, tree.root()), expected.isEmpty() ? QStringList() : QStringList({"f.txt"}));
        // When there are entries, the header comes before every match.
        if (!entries.isEmpty())
            QVERIFY(entries.first().text.startsWith("#bgcolor{"));
    }

    void largeFilesAcrossBlocks()
    {
        // Lines on both sides of the reader's block borders keep their numbers.
        QByteArray content;
        // Every 10000th line carries "needle" and its number; all other lines are filler.
        for (int line = 1; line <= 60000; ++line)
            content += line % 10000 == 0 ? "needle " + QByteArray::number(line) + "\n" : QByteArray("filler text\n");
        content += QByteArray(300 * 1024, 'x') + " needle\nlast needle";
        Tree tree;
        tree.write("big.txt", content);
        SearchInFiles dialog;
        const QList<Entry> entries = search(dialog, tree.root(), "needle");
        QList<int> lines;
        // mid(1) skips the header; the rest are the matches' line numbers.
        for (const Entry &entry : entries.mid(1))
            lines.append(entry.line);
        QCOMPARE(lines, QList<int>({10000, 20000, 30000, 40000, 50000, 60000, 60001, 60002}));
        QCOMPARE(matches(entries).first(), QString("10000: [needle] 10000"));
        QCOMPARE(matches(entries).last(), QString("60002: last [needle]"));
    }

    void paneItemsAndTheCommand()
    {
        Tree tree;
        tree.write("code.py", "first\n\tx foo y\n");
        // The shell registers the actions that Action::find looks up below.
        ravo::Shell shell;
        ravo::Action *command = ravo::Action::find("Search/FindInFiles");
        QVERIFY(command);
        QCOMPARE(command->text(), QString("&Search in files"));
        QCOMPARE(command->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_F));
        QVERIFY(!command->icon().isNull());
        QVERIFY(!ravo::Action::find("Search/toolbar/FindInFiles")->toolButtons.isEmpty());
        QVERIFY(ravo::Action::find("Search/FindInFiles")->popups.last()->title() == QString("&Search"));

        MessageOutput *pane = MessageOutput::self();
        // Old output shows that opening the dialog clears the pane.
        pane->insertItem("old output");
        command->trigger();
        auto *dialog = shell.findChild<SearchInFiles *>();
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        QVERIFY(!dialog->isModal());
        // The pane is empty as soon as the dialog opens, before any search.
        QCOMPARE(pane->count(), 0);

        dialog->comboDirectory->setEditText(tree.root());
        dialog->comboSearch->setEditText("foo");
        dialog->buttonSearch->click();
        QVERIFY(!dialog->isVisible());
        // Three rows: the header, the match and the summary.
        QCOMPARE(pane->count(), 3);
        const QString path = tree.root() + "/code.py";
        const auto *header = static_cast<MessageItem *>(pane->item(0));
        QCOMPARE(header->rawText(), "#bgcolor{#d0d0d0} " + path + " ");
        // text() is the raw text with its markup removed.
        QCOMPARE(header->text(), " " + path + " ");
        QCOMPARE(header->line(), 1);
        QCOMPARE(header->file(), path);
        const auto *match = static_cast<MessageItem *>(pane->item(1));
        // The tab in "\tx foo y" shows as four spaces.
        QCOMPARE(match->rawText(), QString("   #color{#909090}2: #color{black}    x #color{blue}foo#color{black} y"));
        QCOMPARE(match->text(), QString("   2:     x foo y"));
        QCOMPARE(match->line(), 2);
        QCOMPARE(match->file(), path);
        const auto *summary = static_cast<MessageItem *>(pane->item(2));
        QCOMPARE(summary->text(), QString("Search done: 1 match in 1 file."));
        // The summary has line -1 and opens no file.
        QCOMPARE(summary->line(), -1);

        // The same dialog again, with its fields as they were; the pane is cleared.
        command->trigger();
        // Triggering again reuses the one dialog rather than making a second.
        QCOMPARE(shell.findChildren<SearchInFiles *>().size(), 1);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->comboSearch->currentText(), QString("foo"));
        QCOMPARE(pane->count(), 0);
        dialog->hide();
    }

    // Many hits in several files reach the pane in batches: its rows are the newest
    // entries of the search, each with its text, file and line, under the row counting
    // those dropped and above the summary counting every match.
    void paneRowsAfterManyHits()
    {
        Tree tree;
        const QStringList names = {"a.txt", "b.txt", "c.txt"};
        // 3 files of 3000 hits each: 9000 matches plus 3 headers make 9003 entries.
        for (const QString &name : names)
            tree.write(name, QByteArray("x hit y\n").repeated(3000));
        QStringList expected;
        for (const QString &name : names) {
            const QString path = tree.path(name);
            expected.append(ravo::SearchInFilesEntries::header(path) + " | " + path + ":1");
            for (int line = 1; line <= 3000; ++line)
                expected.append(ravo::SearchInFilesEntries::match(line, u"x hit y", 2, 3) + " | " + path + ":"
                                + QString::number(line));
        }
        ravo::Shell shell;
        // Opens the dialog the same way the command does, as a child of the shell.
        ravo::SearchManager::self()->findInFiles();
        auto *dialog = shell.findChild<SearchInFiles *>();
        QVERIFY(dialog);
        QSignalSpy batches(dialog, &SearchInFiles::newEntries);
        dialog->comboDirectory->setEditText(tree.root());
        dialog->comboPattern->setEditText(QString());
        dialog->comboSearch->setEditText("hit");
        setOptions(*dialog, CaseSensitive);
        dialog->buttonSearch->click();
        MessageOutput *pane = MessageOutput::self();
        QStringList rows;
        for (int row = 0; row < pane->count(); ++row) {
            const auto *item = static_cast<MessageItem *>(pane->item(row));
            rows.append(item->rawText() + " | " + item->file() + ":" + QString::number(item->line()));
        }
        // 501 rows: the note about dropped lines, the last 499 entries, and the summary.
        QCOMPARE(rows.size(), 501);
        // 9003 - 499 = 8504 entries are dropped, written with the locale's digit grouping.
        QCOMPARE(rows.first(), "#color{#909090}" + QLocale().toString(expected.size() - 499)
                     + " earlier lines are not shown: the pane keeps the last 500. | :-1");
        QCOMPARE(rows.mid(1, 499), expected.mid(expected.size() - 499));
        QCOMPARE(rows.last(), "Search done: " + QLocale().toString(9000) + " matches in 3 files. | :-1");
        // Fewer signals than entries shows that entries come in batches.
        QVERIFY(batches.size() < expected.size());
    }

    // The summary after a search counts the matches and the files it found: every
    // match of a line, none for a line the engine gave up on.
    void summaryCountsMatchesAndFiles_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("options");
        QTest::addColumn<QString>("summary");
        // With "hit", a.txt gives 3 and c.txt 1, which is 4 in 2 files; d.txt's "hi t" does not
        // match, and e.txt is left out by the pattern.
        QTest::newRow("several files and hits") << "hit" << int(NoOption) << "Search done: 4 matches in 2 files.";
        QTest::newRow("one") << "only" << int(NoOption) << "Search done: 1 match in 1 file.";
        QTest::newRow("none") << "absent" << int(NoOption) << "Search done: 0 matches in 0 files.";
        // a.txt gives 3: the "y" of "only", "xy" and "zz xy". c.txt's only line entry is a line
        // given up on, yet it is one of the 2 files counted.
        QTest::newRow("lines given up on") << "(x|x)*y" << int(CaseSensitive | RegularExpression)
                                           << "Search done: 3 matches in 2 files.";
    }

    void summaryCountsMatchesAndFiles()
    {
        QFETCH(QString, text);
        QFETCH(int, options);
        QFETCH(QString, summary);
        Tree tree;
        const QByteArray hard = QByteArray(40, 'x') + "!y\n";
        tree.write("a.txt", "hit hit only\nnone\nhit\nxy\n" + hard + "zz xy\n");
        tree.write("b/c.txt", "hit\n" + hard);
        tree.write("d.txt", "hi t\n");
        tree.write("e.txt", "hit\n");
        SearchInFiles dialog;
        dialog.show();
        QSignalSpy searched(&dialog, &SearchInFiles::searched);
        // The pattern names three files separated by blanks, so e.txt is never searched.
        search(dialog, tree.root(), text, "a.txt c.txt d.txt", options);
        QCOMPARE(searched.size(), 1);
        QCOMPARE(searched.first().first().toString(), summary);
    }

    // Return runs the search at once: no animated press to wait out first.
    void returnSearchesAtOnce()
    {
        Tree tree;
        tree.write("code.py", "foo\n");
        SearchInFiles dialog;
        dialog.comboDirectory->setEditText(tree.root());
        dialog.comboSearch->setEditText("foo");
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QSignalSpy batches(&dialog, &SearchInFiles::newEntries);
        // The batch count is read right after the key press, so the search must have run within
        // that key event.
        QTest::keyClick(dialog.comboSearch->lineEdit(), Qt::Key_Return);
        QCOMPARE(batches.size(), 1);
        // Two entries: the header and the match.
        QCOMPARE(batches.first().first().value<ravo::MessageEntries>().size(), 2);
    }

    // The dialog opens ready for the text; the first result brings the message page
    // out from behind another bottom page.
    void resultsRaiseTheMessagePage()
    {
        Tree tree;
        tree.write("code.py", "foo\n");
        ravo::Shell shell;
        auto *other = new QWidget;
        ravo::Action *toggle =
            ravo::Action::create("Other", "bottomDock/other", QKeySequence(), nullptr, nullptr);
        ravo::DockPages::add(ravo::DockPages::Bottom, toggle, other);
        // Another bottom page is brought to the front, so the message pane is hidden before the
        // search.
        ravo::DockPages::raise(ravo::DockPages::Bottom, "bottomDock/other", other);
        shell.show();
        QVERIFY(QTest::qWaitForWindowExposed(&shell));
        MessageOutput *pane = MessageOutput::self();
        QVERIFY(!pane->isVisible());

        ravo::SearchManager::self()->findInFiles();
        auto *dialog = shell.findChild<SearchInFiles *>();
        QVERIFY(dialog);
        QWidget *focus = dialog->focusWidget();
        // The focus may sit on the combo box or on its line edit.
        QVERIFY(focus == dialog->comboSearch || focus == static_cast<QWidget *>(dialog->comboSearch->lineEdit()));
        QVERIFY(!pane->isVisible());

        dialog->comboDirectory->setEditText(tree.root());
        dialog->comboSearch->setEditText("foo");
        dialog->buttonSearch->click();
        QCOMPARE(pane->count(), 3);
        QVERIFY(pane->isVisible());
        QVERIFY(!other->isVisible());
    }

    void fileTextIsNeverMarkupNorATraceback()
    {
        // Lines that look like pane markup or traceback lines, one with a tab, to check that the
        // pane shows them as plain text tied to this file.
        const QStringList lines = {
            "foo #color{red}red#bgcolor{yellow}",
            "  File \"/etc/hosts\", line 99, in foo",
            "x foo  File \"/etc/hosts\", line 7",
            "  File \"/etc/hosts\", line 8",
            "\tFile \"/etc/hosts\", line 9 foo",
            "#colo#color{}r{x} foo",
        };
        Tree tree;
        tree.write("evil.txt", lines.join('\n').toUtf8() + "\n");
        ravo::Shell shell;
        ravo::SearchManager::self()->findInFiles();
        auto *dialog = shell.findChild<SearchInFiles *>();
        QVERIFY(dialog);
        dialog->comboDirectory->setEditText(tree.root());
        dialog->comboSearch->setEditText("File|foo|line 8|#co");
        dialog->checkRegExp->setChecked(true);
        dialog->buttonSearch->click();

        MessageOutput *pane = MessageOutput::self();
        pane->insertItem("next output"); // lets the pane look at the last entry too
        const QString path = tree.root() + "/evil.txt";
        QVERIFY(pane->count() > lines.size());
        // Between the header, and the summary and the next output.
        for (int row = 1; row < pane->count() - 2; ++row) {
            const auto *item = static_cast<MessageItem *>(pane->item(row));
            QCOMPARE(item->file(), path);
            const int line = item->line();
            QVERIFY(line >= 1 && line <= lines.size());
            QString shown = item->text();
            shown.remove(QChar(0x2060));
            // The shown text is the file's line with each tab as four spaces once the joiners are
            // removed.
            QCOMPARE(shown, "   " + QString::number(line) + ": " + QString(lines.at(line - 1)).replace('\t', "    "));
        }
        // A press opens the file that matched, at the line that matched.
        QSignalSpy clicked(pane, &MessageOutput::clicked);
        shell.show();
        QVERIFY(QTest::qWaitForWindowExposed(&shell));
        dialog->hide();
        pane->makeVisible();
        QListWidgetItem *traceback = pane->item(3);
        pane->scrollToItem(traceback);
        QTest::mousePress(pane->viewport(), Qt::LeftButton, {}, pane->visualItemRect(traceback).center());
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(clicked.first().at(0).toString(), path);
        QCOMPARE(clicked.first().at(1).toInt(), 2);
        // The click opens the searched file, not the path written in the traceback-like text.
        QCOMPARE(ravo::Editors::self()->currentEditor()->fileName(), path);
        QCOMPARE(ravo::Editors::self()->currentEditor()->cursorLine(), 1);
    }

    void invalidExpressionIsReported()
    {
        Tree tree;
        // The file holds "((", so the plain search later has something to find.
        tree.write("f.txt", "((\n");
        QList<Utils::MessageBoxRequest> asked;
        Utils::setMessageBoxHandler([&](const Utils::MessageBoxRequest &request) {
            asked.append(request);
            return int(QMessageBox::Ok);
        });
        SearchInFiles dialog;
        dialog.show();
        // No entries and one warning box.
        QVERIFY(search(dialog, tree.root(), "((", QString(), RegularExpression).isEmpty());
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().kind, Utils::MessageBoxRequest::Warning);
        QVERIFY2(asked.first().text.startsWith("The regular expression\n((\nis not valid: "),
                 qPrintable(asked.first().text));
        // The error position is given as a count of characters, here 3.
        QVERIFY2(asked.first().text.endsWith("(at character 3)."), qPrintable(asked.first().text));
        // The dialog stays for the expression to be mended; the same text as plain text finds it.
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.buttonSearch->text(), QString("Search"));
        QCOMPARE(matches(search(dialog, tree.root(), "((")), QStringList({"1: [((]"}));
        // The plain search asks nothing more.
        QCOMPARE(asked.size(), 1);
    }

    // The pane holds an excerpt of a long line; the text cut off is marked "...".
    void longLinesShowAnExcerpt_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("shown");
        const QString a80(80, 'a');
        const QString b80(80, 'b');
        const QString m200(200, 'm');
        // Up to 80 characters are kept on each side of the match, and any cut is marked "...".
        QTest::newRow("short line whole") << "x hit y" << 2 << 3 << "x [hit] y";
        QTest::newRow("80 each side whole") << a80 + "hit" + b80 << 80 << 3 << a80 + "[hit]" + b80;
        // 81 characters come before the match, so only the last 80 are kept and "..." stands for
        // the cut one.
        QTest::newRow("long before") << "z" + a80 + "hit" << 81 << 3 << "..." + a80 + "[hit]";
        QTest::newRow("long after") << "hit" + b80 + "z" << 0 << 3 << "[hit]" + b80 + "...";
        // A match longer than 200 characters shows only its first 200, with "..." inside the
        // brackets.
        QTest::newRow("long match") << m200 + "mm" << 0 << 202 << "[" + m200 + "...]";
        // The cut counts characters of the raw line, so the tab, the 81st character before the
        // match, is dropped and never shown as spaces.
        QTest::newRow("tabs shown after the cut") << "\t" + a80 + "hit" << 81 << 3 << "..." + a80 + "[hit]";
        const QString pair = QString::fromUtf8("\xf0\x9f\x98\x80"); // one character, two halves
        // The pair takes 2 of the 81 units before the match; keeping 80 would start inside the
        // pair, so the whole pair goes and 79 "a" are left.
        QTest::newRow("no half pair before") << pair + QString(79, 'a') + "hit" << 81 << 3
                                             << "..." + QString(79, 'a') + "[hit]";
        QTest::newRow("no half pair after") << "hit" + QString(79, 'b') + pair << 0 << 3
                                            << "[hit]" + QString(79, 'b') + "...";
    }

    void longLinesShowAnExcerpt()
    {
        QFETCH(QString, line);
        QFETCH(int, position);
        QFETCH(int, length);
        QFETCH(QString, shown);
        const Entry entry{ravo::SearchInFilesEntries::match(7, line, position, length), 7, "f"};
        QCOMPARE(marked(entry), "7: " + shown);
    }

    // The raw text of entries, markup and joiners included, as the pane has always been given it.
    void entryMarkup_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("raw");
        QTest::newRow("plain") << "#define FOO 1" << 0 << 7 << 12
                               << QString::fromUtf16(u"   #color{#909090}12: #color{black}#color{blue}#define#color{black} FOO 1");
        // Position and length count the raw line before tabs are widened: characters 8 to 10 are "
        // hi".
        QTest::newRow("tabs") << "\tx = 1\t# hit\there" << 8 << 3 << 3
                              << QString::fromUtf16(u"   #color{#909090}3: #color{black}    x = 1    ##color{blue} hi#color{black}t    here");
        // The one-character match is the "#" of "#color{red}", so the closing tag splits that tag
        // apart; the later "#bgcolor{x}" gets a joiner after its "#".
        QTest::newRow("tags in the line")
            << "a #color{red} b #bgcolor{x}" << 2 << 1 << 7
            << QString::fromUtf16(u"   #color{#909090}7: #color{black}a #color{blue}##color{black}color{red} b #\u2060bgcolor{x}");
        // A joiner between the two blanks before "File" keeps the line from reading as a traceback
        // line.
        QTest::newRow("traceback marker across the match")
            << "x  File \"a\", line 2" << 3 << 4 << 1
            << QString::fromUtf16(u"   #color{#909090}1: #color{black}x \u2060 #color{blue}File#color{black} \"a\", line 2");
        // 100 characters on each side are cut to 80; the line number shows without digit grouping.
        QTest::newRow("cut on both sides")
            << QString(100, 'a') + "hit" + QString(100, 'b') << 100 << 3 << 1000000
            << "   #color{#909090}1000000: #color{black}..." + QString(80, 'a') + "#color{blue}hit#color{black}"
                   + QString(80, 'b') + "...";
    }

    void entryMarkup()
    {
        QFETCH(QString, line);
        QFETCH(int, position);
        QFETCH(int, length);
        QFETCH(int, number);
        QFETCH(QString, raw);
        QCOMPARE(ravo::SearchInFilesEntries::match(number, line, position, length), raw);
    }

    void headerMarkup()
    {
        // The path is framed by blanks on grey; markup-like text and the two blanks before "File"
        // get the same joiners as match lines.
        QCOMPARE(ravo::SearchInFilesEntries::header("/tmp/a #color{red}  File x"),
                 QString::fromUtf16(u"#bgcolor{#d0d0d0} /tmp/a #\u2060color{red} \u2060 File x "));
    }

    // One 2 MB line with 100 hits: a hundred short items, each opening the file at its line.
    void hugeLineWithManyHits()
    {
        Tree tree;
        QByteArray line;
        for (int hit = 0; hit < 100; ++hit)
            line += QByteArray(20 * 1024, 'x') + "needle";
        tree.write("huge.txt", "before\n" + line + "\nafter needle\n");
        ravo::Shell shell;
        MessageOutput *pane = MessageOutput::self();
        ravo::Action::find("Search/FindInFiles")->trigger();
        auto *dialog = shell.findChild<SearchInFiles *>();
        for (int options : {int(NoOption), int(RegularExpression)}) {
            pane->clear();
            // The same search as a literal text and as the expression "ne+dle".
            search(*dialog, tree.root(), options ? "ne+dle" : "needle", QString(), options);
            QCOMPARE(pane->count(), 1 + 100 + 1 + 1);
            qsizetype longest = 0;
            for (int row = 1; row <= 100; ++row) {
                const auto *item = static_cast<MessageItem *>(pane->item(row));
                QCOMPARE(item->line(), 2);
                longest = qMax(longest, item->rawText().size());
            }
            // Every row holds a short excerpt rather than the 2 MB line.
            QVERIFY2(longest < 300, qPrintable(QString::number(longest)));
            QCOMPARE(static_cast<MessageItem *>(pane->item(101))->line(), 3);
        }
        // Clicking one of the line-2 rows opens huge.txt.
        QTest::mouseClick(pane->viewport(), Qt::LeftButton, {}, pane->visualItemRect(pane->item(50)).center());
        QCOMPARE(ravo::Editors::self()->currentEditor()->fileName(), tree.path("huge.txt"));
        QCOMPARE(ravo::Editors::self()->currentEditor()->cursorLine(), 1);
    }

    // Stop is taken between the hits of one line, not after the whole line.
    void stopInsideALine_data()
    {
        QTest::addColumn<int>("options");
        QTest::newRow("text") << int(NoOption);
        QTest::newRow("expression") << int(RegularExpression);
    }

    void stopInsideALine()
    {
        QFETCH(int, options);
        const int hits = 400000;
        Tree tree;
        // A single line with 400000 hits.
        tree.write("a.txt", QByteArray("hit ").repeated(hits) + "\n");
        SearchInFiles dialog;
        dialog.show();
        bool pressed = false;
        // On the first batch the Search button, which stops a running search, is clicked once
        // through the event loop.
        connect(&dialog, &SearchInFiles::newEntries, this, [&]() {
            if (pressed)
                return;
            pressed = true;
            QTimer::singleShot(0, &dialog, [&dialog]() { dialog.buttonSearch->click(); });
        });
        const QList<Entry> entries = search(dialog, tree.root(), "hit", QString(), options);
        QVERIFY(entries.size() > 1);
        // Stopping must end the search long before the line's 400000 hits are done.
        QVERIFY2(entries.size() < hits / 2, qPrintable(QString::number(entries.size())));
        QCOMPARE(dialog.buttonSearch->text(), QString("Search"));
    }

    // The dialog deleted while its search runs (its window closed): the search ends,
    // and the command returns without touching it.
    void dialogDeletedDuringTheSearch()
    {
        Tree tree;
        tree.write("a.txt", QByteArray("hit ").repeated(400000) + "\n");
        auto *dialog = new SearchInFiles;
        dialog->show();
        // The QPointer turns null when the dialog is deleted.
        QPointer<SearchInFiles> watched(dialog);
        connect(dialog, &SearchInFiles::newEntries, this, [&]() {
            if (watched)
                QTimer::singleShot(0, this, [&]() { delete watched.data(); });
        });
        // The dialog is deleted through the event loop while the click is still running the
        // search, and the click must still come back.
        search(*dialog, tree.root(), "hit");
        QVERIFY(watched.isNull());
    }

    void missingFolder()
    {
        Utils::MessageBoxRequest asked;
        int boxes = 0;
        Utils::setMessageBoxHandler([&](const Utils::MessageBoxRequest &request) {
            asked = request;
            ++boxes;
            return int(QMessageBox::Ok);
        });
        SearchInFiles dialog;
        dialog.show();
        const QList<Entry> entries = search(dialog, "/no/such/folder", "text", "*.py");
        QVERIFY(entries.isEmpty());
        QCOMPARE(boxes, 1);
        QCOMPARE(asked.kind, Utils::MessageBoxRequest::Warning);
        QCOMPARE(asked.caption, QString("warning"));
        QCOMPARE(asked.text, QString("The directory \n/no/such/folder\n dosn't exist."));
        QCOMPARE(asked.buttonCodes, QList<int>({int(QMessageBox::Ok)}));
        // The dialog hides even though the folder does not exist.
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.buttonSearch->text(), QString("Search"));
        // The settings were written before.
        QCOMPARE(Settings::readEntry("/SearchInFiles/Last Dir"), QString("/no/such/folder"));
    }

    // A folder the system cannot be given by its path, a link to a folder whose name is
    // no UTF-8 or the look-alike of one, gives no silent empty search: a box says why.
    void aFolderThatCannotBeUsedSaysWhy_data()
    {
        QTest::addColumn<QString>("folder");
        // The box's text, the temporary folder written as %1.
        QTest::addColumn<QString>("box");
        // A link to a folder whose name has the byte 0xFF: the box names the link's target with
        // that byte written out.
        QTest::newRow("a link") << "link"
                                << "Can't&nbsp;use&nbsp;<b>'%1/d\\xFF'</b>:<br>its&nbsp;name&nbsp;is&nbsp;not&nbsp;UTF-8,"
                                   "&nbsp;so&nbsp;it&nbsp;would&nbsp;be&nbsp;taken&nbsp;for&nbsp;another&nbsp;name.<br>"
                                   "Rename&nbsp;it&nbsp;with&nbsp;another&nbsp;program.";
        // A folder named with U+FFFD sits beside the one with the 0xFF byte; the box names that
        // other folder as the reason it cannot be used.
        QTest::newRow("the look-alike") << "d\uFFFD"
                                        << "Can't&nbsp;use&nbsp;<b>'%1/d\uFFFD'</b>:<br><b>'%1/d\\xFF'</b>&nbsp;beside"
                                           "&nbsp;it&nbsp;would&nbsp;be&nbsp;taken&nbsp;for&nbsp;it,&nbsp;as&nbsp;that"
                                           "&nbsp;name&nbsp;is&nbsp;not&nbsp;UTF-8.<br>Rename&nbsp;that&nbsp;one&nbsp;"
                                           "with&nbsp;another&nbsp;program.";
    }

    void aFolderThatCannotBeUsedSaysWhy()
    {
        QFETCH(QString, folder);
        QFETCH(QString, box);
        Tree tree;
        // The look-alike folder, made through Qt with its name as a QString.
        tree.write("d\uFFFD/a.txt", "hit\n");
        // The folder with the raw byte, made with POSIX calls on the byte path.
        const QByteArray odd = QFile::encodeName(tree.root()) + "/d\xff";
        QCOMPARE(::mkdir(odd.constData(), 0755), 0);
        const int fd = ::open((odd + "/a.txt").constData(), O_WRONLY | O_CREAT, 0644);
        QVERIFY(fd >= 0);
        QCOMPARE(::write(fd, "hit\n", 4), 4);
        ::close(fd);
        // The names the toolkit's removal leaves.
        const auto removed = qScopeGuard([&odd] {
            ::unlink((odd + "/a.txt").constData());
            ::rmdir(odd.constData());
        });
        // The link's target is relative, naming the raw-byte folder beside it.
        QCOMPARE(::symlink("d\xff", QFile::encodeName(tree.path("link")).constData()), 0);
        QStringList boxes;
        Utils::setMessageBoxHandler([&](const Utils::MessageBoxRequest &request) {
            boxes.append(request.text);
            return int(QMessageBox::Ok);
        });
        SearchInFiles dialog;
        dialog.show();
        QVERIFY(search(dialog, tree.path(folder), "hit").isEmpty());
        // %1 in the expected text becomes the tree's root.
        QCOMPARE(boxes, QStringList(box.arg(tree.root())));
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.buttonSearch->text(), QString("Search"));
    }

    void settingsKeysAndLists()
    {
        {
            SearchInFiles dialog;
            QCOMPARE(dialog.objectName(), QString("SearchInFiles"));
            QCOMPARE(dialog.windowTitle(), QString("Search in files..."));
            // With nothing stored, the folder defaults to the current one.
            QCOMPARE(dialog.comboDirectory->currentText(), QDir::currentPath());
            QCOMPARE(dialog.comboPattern->currentText(), QString());
            QCOMPARE(dialog.comboSearch->currentText(), QString());
            // Search stays disabled until there is text to search for.
            QVERIFY(!dialog.buttonSearch->isEnabled());
            QVERIFY(dialog.checkSearchInProject->isHidden());
            QVERIFY(dialog.comboReplace->isHidden());
            QVERIFY(dialog.replaceLabel->isHidden());
            dialog.comboSearch->setEditText("x");
            QVERIFY(dialog.buttonSearch->isEnabled());

            Tree tree;
            // Fills the lists ahead of the search, to see where the used values end up in the
            // stored lists.
            dialog.comboDirectory->addItems({"/old", tree.root(), "/older"});
            dialog.comboPattern->addItems({"*.py", "*.txt"});
            dialog.comboSearch->addItems({"one", "two"});
            search(dialog, tree.root(), "two", "*.txt");
            QCOMPARE(Settings::readEntry("/SearchInFiles/Last Dir"), tree.root());
            QCOMPARE(Settings::readEntry("/SearchInFiles/Last Pattern"), QString("*.txt"));
            // The value used moves to the front and the others keep their order, with no
            // duplicates: the root was second and becomes first.
            QCOMPARE(Settings::readListEntry("/SearchInFiles/Dirs"), QStringList({tree.root(), "/old", "/older"}));
            QCOMPARE(Settings::readListEntry("/SearchInFiles/Patterns"), QStringList({"*.txt", "*.py"}));
            QCOMPARE(Settings::readListEntry("/SearchInFiles/SearchStrings"), QStringList({"two", "one"}));
            // The combo boxes themselves stay as they were.
            QCOMPARE(dialog.comboDirectory->count(), 3);
        }
        // Written once the first dialog is gone, so the next dialog reads it.
        Settings::writeEntry("/SearchInFiles/Last Dir", QString("/last"));
        SearchInFiles dialog;
        QCOMPARE(dialog.comboDirectory->currentText(), QString("/last"));
        // The combo box list is the stored list, with the used folder first.
        QCOMPARE(dialog.comboDirectory->itemText(0), Settings::readListEntry("/SearchInFiles/Dirs").first());
        QCOMPARE(dialog.comboPattern->currentText(), QString("*.txt"));
        QCOMPARE(dialog.comboPattern->count(), 2);
        QCOMPARE(dialog.comboSearch->currentText(), QString("two"));
        QCOMPARE(dialog.comboSearch->count(), 2);
        QCOMPARE(dialog.comboSearch->insertPolicy(), QComboBox::InsertAtTop);
        QVERIFY(dialog.buttonSearch->isEnabled());
    }

    void symbolicLinkLoops()
    {
        Tree tree;
        tree.write("a/x.txt", "hit\n");
        tree.write("c.txt", "hit\n");
        // a/loop points back to the root, and b points to a, so a is reachable three ways.
        tree.link(tree.root(), "a/loop");
        tree.link(tree.path("a"), "b");
        // A link to a file, which counts as a file of its own.
        tree.link(tree.path("a/x.txt"), "a/y.txt");
        // A link to nothing, which gives no entry.
        tree.link(tree.path("nowhere"), "d.txt");
        SearchInFiles dialog;
        // A walk that went round the links would list a/x.txt without end (5 GB in two
        // minutes): the search is stopped once it lists more than the tree holds, or
        // after ten seconds.
        bool stopped = false;
        const auto stop = [&dialog, &stopped] {
            // std::exchange ensures that the stop click is scheduled only once, whichever trigger
            // comes first.
            if (!std::exchange(stopped, true))
                QTimer::singleShot(0, dialog.buttonSearch, &QPushButton::click);
        };
        qsizetype listed = 0;
        connect(&dialog, &SearchInFiles::newEntries, this, [&listed, &stop](const ravo::MessageEntries &batch) {
            // The whole tree holds 3 hits, so at most 6 entries; more than 20 means the walk is
            // going round the links.
            if ((listed += batch.size()) > 20)
                stop();
        });
        QTimer deadline;
        deadline.setSingleShot(true);
        connect(&deadline, &QTimer::timeout, this, stop);
        deadline.start(10000);
        const QList<Entry> entries = search(dialog, tree.root(), "hit");
        QVERIFY2(!stopped, qPrintable(QString("the walk was stopped after %1 entries").arg(listed)));
        // Each folder once; a link to a file is a file of its own.
        QCOMPARE(headers(entries, tree.root()), QStringList({"c.txt", "a/x.txt", "a/y.txt"}));
    }

    // A name that is not UTF-8 is shown with its odd bytes written out, which the file
    // views show too, and its lines keep the bytes (the pane refuses to open them): its
    // matches are found all the same, in folders as in files, also below the levels
    // opened by their whole path.
    void namesThatAreNotUtf8AreSearched()
    {
        Tree tree;
        // A folder with a 0xFF byte in its name and 70 levels of "d" below it.
        QByteArray folder = QFile::encodeName(tree.root()) + "/dir\xff";
        for (int level = 0; level < 70; ++level)
            folder += "/d";
        // The shell creates the byte path, which has no valid UTF-8 form to go through Qt.
        QCOMPARE(::system(QByteArray("mkdir -p '" + folder + "'").constData()), 0);
        // Two files with odd bytes, one in the root and one at the bottom of the deep folder;
        // O_EXCL fails if either already exists.
        for (const QByteArray &file : {QFile::encodeName(tree.root()) + "/bad\xff.txt", folder + "/deep\xfe.txt"}) {
            const int fd = ::open(file.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
            QVERIFY(fd >= 0);
            QCOMPARE(::write(fd, "hit\n", 4), 4);
            ::close(fd);
        }
        SearchInFiles dialog;
        const QList<Entry> entries = search(dialog, tree.root(), "hit");
        QCOMPARE(headers(entries, tree.root()).size(), 2);
        // The odd byte shows written out as "\xFF".
        QCOMPARE(headers(entries, tree.root()).first(), QString("bad\\xFF.txt"));
        QVERIFY(headers(entries, tree.root()).last().startsWith("dir\\xFF/d/"));
        QVERIFY(headers(entries, tree.root()).last().endsWith("/d/deep\\xFE.txt"));
        QCOMPARE(matches(entries), QStringList({"1: [hit]", "1: [hit]"}));
    }

    void specialFilesAreNeverOpened()
    {
        Tree tree;
        tree.write("ok.txt", "hit\n");
        // A FIFO, and a link to it: opening either for reading would wait for a writer.
        QCOMPARE(::mkfifo(QFile::encodeName(tree.path("pipe.txt")).constData(), 0600), 0);
        tree.link(tree.path("pipe.txt"), "pipelink.txt");
        // A link to /dev/zero, a device that never ends.
        tree.link("/dev/zero", "zero.txt");
        SearchInFiles dialog;
        QCOMPARE(headers(search(dialog, tree.root(), "hit"), tree.root()), QStringList({"ok.txt"}));
    }

    void stopEndsTheSearchInsideALargeFile_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("stop") << false;
        QTest::newRow("cancel") << true;
    }

    void stopEndsTheSearchInsideALargeFile()
    {
        QFETCH(bool, cancel);
        const int lines = 1000000;
        Tree tree;
        // a.txt has a million hits; b.txt comes after it in the walk and must not be reached.
        tree.write("a.txt", QByteArray("hit\n").repeated(lines));
        tree.write("b.txt", "hit\n");
        SearchInFiles dialog;
        dialog.show();
        bool pressed = false;
        QString buttonWhilePressed;
        connect(&dialog, &SearchInFiles::newEntries, this, [&]() {
            if (pressed)
                return;
            pressed = true;
            // While the search runs, the button reads "Stop".
            buttonWhilePressed = dialog.buttonSearch->text();
            // The press arrives through the event loop, as the user's would.
            QTimer::singleShot(0, &dialog, [&dialog, cancel]() {
                (cancel ? dialog.buttonCancel : dialog.buttonSearch)->click();
            });
        });
        QSignalSpy searched(&dialog, &SearchInFiles::searched);
        const QList<Entry> entries = search(dialog, tree.root(), "hit");
        QCOMPARE(buttonWhilePressed, QString("Stop"));
        QVERIFY(entries.size() > 1);
        QVERIFY(entries.size() < lines);
        // The summary counts what reached the pane, and says the search was stopped.
        QCOMPARE(searched.size(), 1);
        // The count leaves out the header: "match" for exactly one, otherwise "matches".
        QCOMPARE(searched.first().first().toString(), "Search stopped: " + QLocale().toString(entries.size() - 1)
                     + (entries.size() == 2 ? " match" : " matches") + " in 1 file found so far.");
        QCOMPARE(headers(entries, tree.root()), QStringList({"a.txt"}));
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.buttonSearch->text(), QString("Search"));

        // The next search runs to its end.
        tree.write("a.txt", "hit\n");
        dialog.show();
        QCOMPARE(headers(search(dialog, tree.root(), "hit"), tree.root()), QStringList({"a.txt", "b.txt"}));
    }
};

NB_TEST_MAIN(TestSearchInFiles)
#include "tst_searchinfiles.moc"
