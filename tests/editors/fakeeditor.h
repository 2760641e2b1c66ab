/*
 * FakeEditorFactory hands these editors to the manager once useFakeEditors has installed it, and
 * tests reach each one through fake() to read its call log and counters or to set changedOnDisk,
 * declined and failure. An edit raises the text revision and marks the editor modified. A
 * successful load or write clears both the modified flag and changedOnDisk. Both save and saveAs
 * go through one private write, which refuses before touching the disk while a decline or failure
 * is set.
 */
#pragma once
// An editor over a plain string for the manager's tests: it reads and writes real
// files, notes the calls that reach it and can be told that its file changed on disk.

#include "editors/editor.h"
#include "editors/editorfactory.h"
#include "editors/editors.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

class FakeEditor : public ravo::Editor
{
public:
    explicit FakeEditor(QWidget *parent)
        : Editor(parent, "FakeEditor")
    {
    }

    QString text() const override { return m_text; }
    // Every call raises the revision and marks the editor modified, even when the new text equals
    // the old, so textRevision changes on each setText.
    void setText(const QString &text) override
    {
        m_text = text;
        ++m_revision;
        setModified(true);
    }
    QString textLine(int line) const override { return m_text.split(QLatin1Char('\n')).value(line); }
    void readLines(const std::function<void(QStringView line)> &read) const override { linesSnapshot()(read); }
    quint64 textRevision() const override { return m_revision; }
    // The lambda captures a copy of the text at this call, so a later setText does not change what
    // an earlier snapshot reads. A trailing newline yields a final empty line: "a\n" calls read
    // twice.
    LineSource linesSnapshot() const override
    {
        return [text = m_text](const std::function<void(QStringView line)> &read) {
            for (const QString &line : text.split(QLatin1Char('\n')))
                read(line);
        };
    }

    bool load(const QString &path) override
    {
        // Counted before any check, so a load that fails still raises loads.
        ++loads;
        if (!checkReadable(path))
            return false;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        m_text = QString::fromUtf8(file.readAll());
        ++m_revision;
        setModified(false);
        changedOnDisk = false;
        // The absolute path is set before fileLoaded is emitted, so handlers of that signal
        // already see the new name.
        setFileName(QFileInfo(path).absoluteFilePath());
        emit fileLoaded();
        return true;
    }
    bool save() override { return write(m_fileName); }
    bool saveAs(const QString &path) override
    {
        if (!write(path))
            return false;
        // The name changes only after the write succeeds; a failed saveAs keeps the old name and
        // modified state.
        setFileName(QFileInfo(path).absoluteFilePath());
        return true;
    }

    void undo() override { calls << QStringLiteral("undo"); }
    void redo() override { calls << QStringLiteral("redo"); }
    void cut() override { calls << QStringLiteral("cut"); }
    void copy() override { calls << QStringLiteral("copy"); }
    void paste() override { calls << QStringLiteral("paste"); }
    // Only the wrap flag reaches the log, so tests can tell searches apart by it alone.
    void find(const QString &, bool, bool, bool, bool, bool wrap) override
    {
        calls << QStringLiteral("find wrap=%1").arg(wrap);
    }
    void findRegexp(const QString &, bool, bool, bool fromCursor, bool) override
    {
        calls << QStringLiteral("findRegexp fromCursor=%1").arg(fromCursor);
    }
    void replaceFound(const QString &text) override { calls << QStringLiteral("replaceFound ") + text; }
    void findOccurrences(const QString &, bool, bool, bool, bool, bool, bool) override
    {
        calls << QStringLiteral("findOccurrences");
    }
    bool findingOccurrences(int) override { return false; }
    bool markOccurrence() override { return false; }
    bool replaceOccurrence(const QString &text) override
    {
        calls << QStringLiteral("replaceOccurrence ") + text;
        return false;
    }
    void skipOccurrence() override {}
    int replaceLaterOccurrences(const QString &, int) override { return 0; }
    bool occurrencesOutdated() const override { return false; }
    void setWrap(bool on) override { m_wrap = on; }
    bool getWrap() const override { return m_wrap; }
    bool hasFound() const override { return false; }
    void selectAll() override { calls << QStringLiteral("selectAll"); }
    void indent() override { calls << QStringLiteral("indent"); }
    void unindent() override { calls << QStringLiteral("unindent"); }
    void configure() override { calls << QStringLiteral("configure"); }

    QString fileName() const override { return m_fileName; }
    void setFileName(const QString &path) override
    {
        m_fileName = path;
        emit filenameChanged(path);
    }
    bool isModified() const override { return m_modified; }
    bool fileChangedOnDisk() const override { return changedOnDisk; }

    int cursorLine() const override { return m_line; }
    int cursorColumn() const override { return m_column; }
    void setCursorPosition(int line, int column) override
    {
        m_line = line;
        m_column = column;
    }

    void setMarker(int line, const QPixmap *) override { calls << QStringLiteral("setMarker %1").arg(line); }
    void clearMarker(int line) override { calls << QStringLiteral("clearMarker %1").arg(line); }
    const QPixmap *marker(int) const override { return nullptr; }
    void markLine(int) override {}
    void clearMarkedLine() override {}
    bool replaceTabs() const override { return true; }
    int tabWidth() const override { return 4; }
    void completeWordNext() override { calls << QStringLiteral("completeWordNext"); }
    void completeWordPrev() override { calls << QStringLiteral("completeWordPrev"); }

    // Emits modificationStatusChanged only when the flag actually changes, so setting the same
    // value twice yields one signal.
    void setModified(bool modified)
    {
        if (m_modified == modified)
            return;
        m_modified = modified;
        emit modificationStatusChanged(modified);
    }

    // Each forwarded action appends one entry in call order; tests compare the whole list.
    QStringList calls;
    int loads = 0;
    // Raised only after a committed write, unlike loads.
    int writes = 0;
    bool changedOnDisk = false;
    // A save that the user declines, or that fails for this reason.
    bool declined = false;
    // A non-empty failure makes every save fail and is what saveError reports.
    QString failure;
    QString saveError() const override { return failure; }
    bool saveDeclined() const override { return declined; }

private:
    bool write(const QString &path)
    {
        // A decline or failure stops the save before any file is opened, so the file on disk keeps
        // its bytes.
        if (declined || !failure.isEmpty())
            return false;
        QSaveFile file(path);
        // QSaveFile replaces the target only on commit, so a failed write leaves the existing file
        // as it was.
        if (!file.open(QIODevice::WriteOnly) || file.write(m_text.toUtf8()) < 0 || !file.commit())
            return false;
        ++writes;
        changedOnDisk = false;
        setModified(false);
        return true;
    }

    QString m_text;
    quint64 m_revision = 0;
    QString m_fileName;
    bool m_modified = false;
    bool m_wrap = true;
    int m_line = 0;
    int m_column = 0;
};

class FakeEditorFactory : public ravo::EditorFactory
{
public:
    QString name() const override { return QStringLiteral("Fake"); }
    ravo::Editor *create(QWidget *parent) override { return new FakeEditor(parent); }
};

// Every editor manager made from here on makes fake editors, its first one included.
inline void useFakeEditors()
{
    // The maker builds a fresh factory on each call, so every manager created afterwards gets its
    // own.
    ravo::Editors::setFactoryMaker([] { return new FakeEditorFactory; });
}

// Valid only for editors that FakeEditorFactory created, since the cast is not checked.
inline FakeEditor *fake(ravo::Editor *editor)
{
    return static_cast<FakeEditor *>(editor);
}
