#pragma once

#include "editors/editor.h"

#include <QStringList>

namespace zwwidgets {
struct TextFileFormat;
}

namespace ravo {

// The IDE's text editor: one editor widget of the widget library on one document.
// Every editor shares one text editor manager, made by the first editor and kept to the
// end of the process, which carries the "/zweditor/" options, the font and the PyQt
// completion words. While it has the keyboard focus the editor offers to reload its
// file when someone else changes it on disk.
class ZWEditor : public Editor
{
    Q_OBJECT
public:
    explicit ZWEditor(QWidget *parent = nullptr, const char *name = nullptr);
    ~ZWEditor() override;

    QString text() const override;
    void setText(const QString &text) override;
    QString textLine(int line) const override;
    void readLines(const std::function<void(QStringView line)> &read) const override;
    LineSource linesSnapshot() const override;
    quint64 textRevision() const override;

    bool load(const QString &path) override;
    // A file of so many bytes or more is read and decoded on a thread.
    static constexpr qint64 ReadOnThread = 8 << 20;
    bool save() override;
    bool saveAs(const QString &path) override;
    QString saveError() const override;
    bool saveDeclined() const override;
    bool saveFoundChange() const override;
    void allowOverwrite() override;

    void undo() override;
    void redo() override;
    void cut() override;
    void copy() override;
    void paste() override;

    void find(const QString &text, bool caseSensitive, bool wholeWords, bool fromCursor, bool inSelection,
              bool wrap) override;
    void findRegexp(const QString &pattern, bool caseSensitive, bool wildcard, bool fromCursor,
                    bool inSelection) override;
    int searchGaveUpLine() const override;
    void replaceFound(const QString &text) override;
    void findOccurrences(const QString &text, bool caseSensitive, bool wholeWords, bool regExp, bool fromCursor,
                         bool inSelection, bool wrap) override;
    bool findingOccurrences(int milliseconds) override;
    bool markOccurrence() override;
    bool replaceOccurrence(const QString &replacement) override;
    void skipOccurrence() override;
    int replaceLaterOccurrences(const QString &replacement, int milliseconds) override;
    bool occurrencesOutdated() const override;
    void holdUpdates(bool hold) override;
    void setWrap(bool on) override;
    bool getWrap() const override;
    bool hasFound() const override;
    void selectAll() override;
    void indent() override;
    void unindent() override;
    void configure() override;

    QString fileName() const override;
    void setFileName(const QString &path) override;
    void fileMoved(const QString &path, const MovedPath::CopiedVersion *copied) override;
    bool isModified() const override;
    bool fileChangedOnDisk() const override;

    int cursorLine() const override;
    int cursorColumn() const override;
    void setCursorPosition(int line, int column) override;

    void setMarker(int line, const QPixmap *pixmap) override;
    void clearMarker(int line) override;
    const QPixmap *marker(int line) const override;
    void markLine(int line) override;
    void clearMarkedLine() override;

    bool replaceTabs() const override;
    int tabWidth() const override;
    void completeWordNext() override;
    void completeWordPrev() override;

    // Reads the "/zweditor/" settings into the shared text editor manager, so every
    // editor follows at once (word wrap only in documents made afterwards).
    static void applySettings();

    // Where the first editor takes the words every editor completes besides its own
    // text's: the toolkit's class and method names. The catalogue sits above the
    // editors, so the program registers it.
    struct CatalogueWords
    {
        QStringList classes;
        QStringList methods;
    };
    using CatalogueSource = CatalogueWords (*)();
    static void setCatalogueSource(CatalogueSource source);

public Q_SLOTS:
    // Relays the widget's modified-flag notification (code 1) as
    // modificationStatusChanged().
    void changedStatus(int code);

protected Q_SLOTS:
    // The file check of the timer: asks about reloading a file changed on disk.
    void updateFileInfo();

private:
    void watch(const QString &path);
    // Around a load: a warning box when the file looks binary or is UTF-16.
    void warnAboutFormat(const QString &path, const zwwidgets::TextFileFormat &format);
    void warnAboutPartialFile();
    // Before a write to path: takes the encoding the coding line declares when the
    // text fits it; false when the text or the line wants UTF-8 and the user declines.
    bool confirmEncoding(const QString &path);

    class Private;
    Private *d;
};

} // namespace ravo
