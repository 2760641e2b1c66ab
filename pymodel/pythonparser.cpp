#include "pymodel/pythonparser.h"

#include "base/mainwindowhook.h"
#include "base/singleton.h"
#include "base/utils.h"
#include "pymodel/node.h"
#include "zwwidgets/texteditorfile.h"
#include "zwwidgets/textlines.h"

#include <QCache>
#include <QMainWindow>
#include <QPixmap>
#include <QRegularExpression>

#include <vector>

namespace ravo {

namespace {

struct Cached
{
    quint64 checksum = 0;
    PythonParser::Outline tree;
};

// The cache's name for a text: its file name, "Untitled" for none.
QString cacheKey(const QString &fileName)
{
    return fileName.isEmpty() ? QStringLiteral("Untitled") : fileName;
}

const QRegularExpression &defLine()
{
    static const QRegularExpression re(QStringLiteral("^\\s*(?:async\\s+)?def\\s+(\\w+)\\s*\\("),
                                       QRegularExpression::UseUnicodePropertiesOption);
    return re;
}

const QRegularExpression &classLine()
{
    static const QRegularExpression re(QStringLiteral("^\\s*class\\s+(\\w+)\\s*([(:])"),
                                       QRegularExpression::UseUnicodePropertiesOption);
    return re;
}

// Blanks count 1, a tab moves to the next multiple of 8.
int indentation(QStringView line)
{
    int width = 0;
    for (const QChar c : line) {
        if (c == QLatin1Char(' '))
            ++width;
        else if (c == QLatin1Char('\t'))
            width = width / 8 * 8 + 8;
        else
            break;
    }
    return width;
}

// Whether the line can match either definition pattern: after white space it must go
// on with "def", "async" or "class". Every other line, also one that merely holds the
// words ("default", "subclass"), is turned away before a regular expression runs.
bool mayDefine(QStringView line)
{
    qsizetype i = 0;
    while (i < line.size() && line.at(i).isSpace())
        ++i;
    const QStringView rest = line.mid(i);
    if (rest.size() < 4)
        return false;
    if (rest.at(0) == u'd')
        return rest.at(1) == u'e' && rest.at(2) == u'f';
    if (rest.at(0) == u'a')
        return rest.startsWith(u"async");
    return rest.at(0) == u'c' && rest.startsWith(u"class");
}

// Which lines start inside a string that spans lines: a triple-quoted one (a
// docstring, an f-string), or a quoted one whose line ends in a backslash. Fed every
// line in turn; it reads quotes, backslashes and comments, nothing else.
class StringTracker
{
public:
    bool inString() const { return m_quote != 0; }

    void read(QStringView line)
    {
        m_carried = false;
        const QChar *c = line.data();
        const QChar *const end = c + line.size();
        while (c < end) {
            if (m_quote) {
                c = closing(c, end);
                continue;
            }
            const char16_t u = c->unicode();
            // Letters, digits and blanks, the most of a line, fall outside '"' to '\''.
            if (u > u'\'' || u < u'"') {
                ++c;
                continue;
            }
            if (u == u'#')
                return;
            if (u == u'"' || u == u'\'') {
                m_quote = u;
                m_triple = end - c >= 3 && c[1] == *c && c[2] == *c;
                c += m_triple ? 3 : 1;
                continue;
            }
            ++c;
        }
        // A quoted string ends with its line unless a backslash carries it on.
        if (m_quote && !m_triple && !m_carried)
            m_quote = 0;
    }

private:
    // Past the closing quote(s) when they are on this line, else the line's end.
    const QChar *closing(const QChar *c, const QChar *end)
    {
        while (c < end) {
            const char16_t u = c->unicode();
            if (u == u'\\') {
                // The backslash escapes the next character, or the line's end.
                if (end - c == 1) {
                    m_carried = true;
                    return end;
                }
                c += 2;
                continue;
            }
            if (u == m_quote && (!m_triple || (end - c >= 3 && c[1] == *c && c[2] == *c))) {
                c += m_triple ? 3 : 1;
                m_quote = 0;
                return c;
            }
            ++c;
        }
        return end;
    }

    char16_t m_quote = 0;
    bool m_triple = false;
    bool m_carried = false;
};

// The running hash of a text fed as parts: the characters go through a buffer hashed
// whenever it is full, so the result depends on the characters only, not on how they
// were cut (a hash per line would cost more than the characters). A part at least a
// buffer long is hashed where it stands.
class Checksum
{
public:
    // The line and a "\n" after it.
    void addLine(QStringView line)
    {
        add(line);
        add(u"\n");
    }

    quint64 result()
    {
        flush();
        return m_hash ^ (m_characters << 40);
    }

private:
    static constexpr qsizetype bufferSize = 4096;

    void add(QStringView part)
    {
        m_characters += quint64(part.size());
        while (!part.isEmpty()) {
            if (m_used == 0 && part.size() >= bufferSize) {
                mix(part.left(bufferSize));
                part = part.mid(bufferSize);
                continue;
            }
            const qsizetype take = std::min(part.size(), bufferSize - m_used);
            std::copy_n(part.data(), take, m_buffer + m_used);
            m_used += take;
            part = part.mid(take);
            if (m_used == bufferSize)
                flush();
        }
    }

    void flush()
    {
        if (m_used > 0)
            mix(QStringView(m_buffer, m_used));
        m_used = 0;
    }

    void mix(QStringView block)
    {
        m_hash = (m_hash ^ quint64(qHash(block, size_t(0x5d1b4c3a)))) * 0x100000001b3ULL;
        m_hash ^= m_hash >> 29;
    }

    QChar m_buffer[bufferSize];
    qsizetype m_used = 0;
    quint64 m_characters = 0;
    quint64 m_hash = 0x5d1b4c3a;
};

// One walk over the lines of a text, first to last, building the outline as it goes:
// a definition belongs to the nearest open definition before it that is less indented.
class Walk
{
public:
    Walk() = default;
    Walk(const Walk &) = delete;
    Walk &operator=(const Walk &) = delete;
    ~Walk() { delete m_first; }

    // One line of the text, without its "\n". Python ends a line at every CR too, as
    // the editor does: a CR inside it ends one of Python's lines, and one at its end is
    // that of a CRLF, read with the line.
    void read(QStringView line)
    {
        const bool crlf = line.endsWith(u'\r');
        const QStringView rest = zwwidgets::forEachEndedLine(
            crlf ? line.chopped(1) : line,
            [this](QStringView pythonLine, zwwidgets::TextLine::End) { readPythonLine(pythonLine); });
        readPythonLine(crlf ? QStringView(rest.data(), rest.size() + 1) : rest);
    }

    // The outline read so far, which the caller owns from now on.
    Node *take()
    {
        Node *first = m_first;
        m_first = nullptr;
        return first;
    }

private:
    // One of Python's lines, followed by one character of line end.
    void readPythonLine(QStringView line)
    {
        const qsizetype start = m_offset;
        const int number = m_line;
        m_offset += line.size() + 1;
        ++m_line;
        // A definition inside a string is text, not a definition.
        const bool inString = m_strings.inString();
        m_strings.read(line);
        if (inString || !mayDefine(line))
            return;
        QRegularExpressionMatch match = defLine().match(line);
        int kind = Node::Function;
        if (!match.hasMatch()) {
            match = classLine().match(line);
            if (!match.hasMatch())
                return;
            kind = Node::Class;
        }
        const int indent = indentation(line);
        while (!m_open.empty() && m_open.back().indent >= indent)
            m_open.pop_back();
        Node *parentNode = m_open.empty() ? nullptr : m_open.back().node;
        auto *node = new Node(parentNode);
        node->kind = kind;
        node->start = int(start);
        node->line = number;
        node->name = match.captured(1);
        if (kind == Node::Class && match.capturedView(2) == QLatin1String("(")) {
            const QStringView rest = line.mid(match.capturedEnd(2));
            const qsizetype close = rest.indexOf(QLatin1Char(')'));
            if (close >= 0)
                node->bases = rest.left(close).trimmed().toString();
        }
        Node *&last = m_open.empty() ? m_lastTop : m_open.back().lastChild;
        if (last) {
            last->next = node;
            node->prev = last;
        } else if (parentNode) {
            parentNode->firstChild = node;
        } else {
            m_first = node;
        }
        last = node;
        m_open.push_back({indent, node, nullptr});
    }

    // A definition whose block is still open, with its indentation and the last
    // definition nested in it so far.
    struct Open
    {
        int indent;
        Node *node;
        Node *lastChild;
    };

    std::vector<Open> m_open;
    StringTracker m_strings;
    Node *m_first = nullptr;
    Node *m_lastTop = nullptr;
    qsizetype m_offset = 0;
    int m_line = 0;
};

} // namespace

class PythonParser::Private
{
public:
    QPixmap method;
    QPixmap methodPrivate;
    QPixmap classPicture;
    QCache<QString, Cached> cache{cacheNames};
};

PythonParser::PythonParser(QObject *parent)
    : Parser(parent)
    , d(new Private)
{
    Singleton<PythonParser>::set(this);
    d->method = *Utils::icon(QStringLiteral("pyparser_method"));
    d->methodPrivate = *Utils::icon(QStringLiteral("pyparser_methodPrivate"));
    d->classPicture = *Utils::icon(QStringLiteral("pyparser_class"));
}

PythonParser::~PythonParser()
{
    Singleton<PythonParser>::release(this);
    delete d;
}

PythonParser *PythonParser::self()
{
    if (PythonParser *parser = Singleton<PythonParser>::instance())
        return parser;
    return new PythonParser(mainWindowInstance());
}

quint64 PythonParser::textChecksum(QStringView text)
{
    Checksum checksum;
    checksum.addLine(text);
    return checksum.result();
}

quint64 PythonParser::linesChecksum(const LineSource &lines)
{
    Checksum checksum;
    lines([&checksum](QStringView line) { checksum.addLine(line); });
    return checksum.result();
}

PythonParser::Outline PythonParser::parseShared(const QString &text, const QString &fileName)
{
    // The checksum of the whole text equals that of its lines and costs no splitting.
    return parseChecked(textChecksum(text), [&text](const LineReader &read) { readLines(text, read); }, fileName);
}

PythonParser::Outline PythonParser::parseLines(const LineSource &lines, const QString &fileName)
{
    return parseChecked(linesChecksum(lines), lines, fileName);
}

PythonParser::Outline PythonParser::parseChecked(quint64 checksum, const LineSource &lines, const QString &fileName)
{
    const QString key = cacheKey(fileName);
    if (Cached *cached = d->cache.object(key)) {
        if (cached->checksum == checksum)
            return cached->tree;
    }
    const Outline tree = build(lines);
    cache(key, checksum, tree);
    return tree;
}

PythonParser::Outline PythonParser::build(const LineSource &lines)
{
    Walk walk;
    lines([&walk](QStringView line) { walk.read(line); });
    return Outline(walk.take());
}

void PythonParser::cache(const QString &key, quint64 checksum, const Outline &tree)
{
    d->cache.insert(key, new Cached{checksum, tree});
    emit reparsed(key);
}

PythonParser::Parsed PythonParser::parseApart(const QString &fileName)
{
    const QString text = readSource(fileName);
    return Parsed{fileName, textChecksum(text), build([&text](const LineReader &read) { readLines(text, read); })};
}

PythonParser::Parsed PythonParser::parseApart(const LineSource &lines, const QString &fileName, quint64 unless)
{
    const quint64 checksum = linesChecksum(lines);
    return Parsed{fileName, checksum, checksum == unless ? Outline() : build(lines)};
}

quint64 PythonParser::storedChecksum(const QString &fileName)
{
    const Cached *cached = d->cache.object(cacheKey(fileName));
    return cached ? cached->checksum : 0;
}

PythonParser::Outline PythonParser::store(const Parsed &parsed)
{
    const QString key = cacheKey(parsed.fileName);
    if (Cached *cached = d->cache.object(key)) {
        if (cached->checksum == parsed.checksum)
            return cached->tree;
    }
    cache(key, parsed.checksum, parsed.tree);
    return parsed.tree;
}

PythonParser::Outline PythonParser::stored(const QString &fileName)
{
    const Cached *cached = d->cache.object(cacheKey(fileName));
    return cached ? cached->tree : Outline();
}

Node *PythonParser::parse(QString text, QString fileName)
{
    return parseShared(text, fileName).data();
}

PythonParser::Outline PythonParser::parseFileShared(const QString &fileName, QString *error)
{
    return parseShared(readSource(fileName, error), fileName);
}

Node *PythonParser::parseFile(QString fileName)
{
    return parseFileShared(fileName).data();
}

QString PythonParser::readSource(const QString &fileName, QString *error)
{
    QString raw;
    zwwidgets::TextFileFormat format;
    if (!zwwidgets::readTextFile(fileName, &raw, &format, nullptr, error))
        return QString();
    return editorText(raw);
}

QString PythonParser::editorText(const QString &raw)
{
    QString text;
    text.reserve(raw.size());
    bool first = true;
    zwwidgets::forEachLine(raw, [&text, &first](QStringView line) {
        if (!first)
            text += QLatin1Char('\n');
        text += line;
        first = false;
    });
    return text;
}

QString PythonParser::kindName(const Node *node) const
{
    if (!node)
        return QStringLiteral("None");
    if (node->kind == Node::Class)
        return QStringLiteral("Class");
    if (node->kind == Node::Function)
        return node->name.startsWith(QLatin1String("__")) ? QStringLiteral("FunctionPrivate")
                                                            : QStringLiteral("Function");
    return QStringLiteral("None");
}

const QPixmap *PythonParser::pixmap(const Node *node) const
{
    if (!node)
        return nullptr;
    if (node->kind == Node::Class)
        return &d->classPicture;
    if (node->kind == Node::Function)
        return node->name.startsWith(QLatin1String("__")) ? &d->methodPrivate : &d->method;
    return nullptr;
}

} // namespace ravo
