#pragma once

#include <QObject>
#include <QString>
#include <QStringView>

#include <functional>

class QPixmap;

namespace ravo {

struct Node;

// A parser that turns source text into an outline of classes and functions, and the
// conversions between character offsets and 0-based lines and columns that every user
// of an outline needs. Lines are separated by "\n".
class Parser : public QObject
{
    Q_OBJECT
public:
    // Hands each line of a text, without its line end, to the reader, first to last; a
    // view lives only during its call. An editor's lines come this way, never joined.
    using LineReader = std::function<void(QStringView line)>;
    using LineSource = std::function<void(const LineReader &read)>;

    explicit Parser(QObject *parent);
    ~Parser() override;

    // The outline of `text`, cached under `fileName`.
    virtual Node *parse(QString text, QString fileName) = 0;
    // Reads the file and parses its text under its name.
    virtual Node *parseFile(QString fileName) = 0;
    // "Class", "Function", "FunctionPrivate" or "None".
    virtual QString kindName(const Node *node) const = 0;
    // The node's picture, owned by the parser; null for an unknown kind.
    virtual const QPixmap *pixmap(const Node *node) const = 0;

    // The number of "\n" at offsets 0 to `offset` inclusive (so a "\n" at the offset
    // counts), stopping at the end of the text or at a U+0000.
    static int lineOfOffset(int offset, const QString &text);
    // The offset's distance from the start of its line; 0 on a "\n".
    static int columnOfOffset(int offset, const QString &text);
    // The offset of (line, column); the line is clamped to the text's lines and the
    // column to the length of that line.
    static int offsetOfPosition(int column, int line, const QString &text);
    // The same two for the text the lines make when joined with "\n".
    static int lineOfOffset(int offset, const LineSource &lines);
    static int offsetOfPosition(int column, int line, const LineSource &lines);
    // Hands the lines of `text`, split at "\n", to the reader.
    static void readLines(QStringView text, const LineReader &read);
};

} // namespace ravo
