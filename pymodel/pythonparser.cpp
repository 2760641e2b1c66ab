#include "pymodel/pythonparser.h"

#include "base/mainwindowhook.h"
#include "base/singleton.h"
#include "base/utils.h"
#include "pymodel/node.h"
#include "zwwidgets/texteditorfile.h"

#include <QCache>
#include <QMainWindow>
#include <QPixmap>
#include <QRegularExpression>
#include <QTextStream>

namespace ravo {

namespace {

struct Cached
{
    quint64 checksum = 0;
    PythonParser::Outline tree;
};

const QRegularExpression &defLine()
{
    static const QRegularExpression re(QStringLiteral("^\\s*def\\s+(\\w+)\\s*\\("),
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
// on with "def" or "class". Every other line, also one that merely holds the words
// ("default", "subclass"), is turned away before a regular expression runs.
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
    return rest.at(0) == u'c' && rest.startsWith(u"class");
}

// A definition line as the patterns read it.
struct Header
{
    qsizetype start = -1; // offset of the line
    qsizetype end = 0;    // offset after the line and its "\n"
    int kind = 0;
    int indent = 0;
    QString name;
    QString bases;        // null when the line gives none
};

// One walk over a text, building the outline block by block.
class Walk
{
public:
    explicit Walk(QStringView text)
        : m_text(text)
    {
    }

    Node *parseBlock(int parentIndent, Node *parentNode)
    {
        Node *first = nullptr;
        Node *last = nullptr;
        Header header;
        while (nextHeader(&header)) {
            if (header.indent <= parentIndent) {
                // The line belongs to an enclosing block, which takes it from here
                // rather than matching it again.
                m_pending = std::move(header);
                m_pos = m_pending.start;
                return first;
            }
            auto *node = new Node(parentNode);
            node->kind = header.kind;
            node->start = int(header.start);
            node->name = header.name;
            if (!header.bases.isNull())
                node->setAttribute(QStringLiteral("parent"), header.bases);
            node->firstChild = parseBlock(header.indent, node);
            if (last) {
                last->next = node;
                node->prev = last;
            } else {
                first = node;
            }
            last = node;
        }
        return first;
    }

private:
    // The next definition line from the read position on, which is passed over; false
    // at the end of the text.
    bool nextHeader(Header *header)
    {
        if (m_pending.start == m_pos && m_pos < m_text.size()) {
            *header = std::move(m_pending);
            m_pending.start = -1;
            m_pos = header->end;
            return true;
        }
        while (m_pos < m_text.size()) {
            const qsizetype lineStart = m_pos;
            const QStringView line = nextLine();
            if (!mayDefine(line))
                continue;
            QRegularExpressionMatch match = defLine().match(line);
            int kind = Node::Function;
            if (!match.hasMatch()) {
                match = classLine().match(line);
                if (!match.hasMatch())
                    continue;
                kind = Node::Class;
            }
            header->start = lineStart;
            header->end = m_pos;
            header->kind = kind;
            header->indent = indentation(line);
            header->name = match.captured(1);
            header->bases = QString();
            if (kind == Node::Class && match.capturedView(2) == QLatin1String("(")) {
                const QStringView rest = line.mid(match.capturedEnd(2));
                const qsizetype close = rest.indexOf(QLatin1Char(')'));
                if (close >= 0)
                    header->bases = rest.left(close).trimmed().toString();
            }
            return true;
        }
        return false;
    }

    // The line from the read position up to its "\n", which is passed over.
    QStringView nextLine()
    {
        qsizetype end = m_text.indexOf(QLatin1Char('\n'), m_pos);
        if (end < 0)
            end = m_text.size();
        const QStringView line = m_text.mid(m_pos, end - m_pos);
        m_pos = std::min(end + 1, m_text.size());
        return line;
    }

    QStringView m_text;
    qsizetype m_pos = 0;
    // The line that ended the last block, kept for the block that takes it.
    Header m_pending;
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
    return quint64(qHash(text, size_t(0x5d1b4c3a))) ^ (quint64(text.size()) << 40);
}

PythonParser::Outline PythonParser::parseShared(const QString &text, const QString &fileName)
{
    const quint64 checksum = textChecksum(text);
    const QString key = fileName.isEmpty() ? QStringLiteral("Untitled") : fileName;
    if (Cached *cached = d->cache.object(key)) {
        if (cached->checksum == checksum)
            return cached->tree;
    }
    Walk walk(text);
    Outline tree(walk.parseBlock(-1, nullptr));
    d->cache.insert(key, new Cached{checksum, tree});
    emit reparsed(text, key);
    return tree;
}

Node *PythonParser::parse(QString text, QString fileName)
{
    return parseShared(text, fileName).data();
}

PythonParser::Outline PythonParser::parseFileShared(const QString &fileName)
{
    return parseShared(readSource(fileName), fileName);
}

Node *PythonParser::parseFile(QString fileName)
{
    return parseFileShared(fileName).data();
}

QString PythonParser::readSource(const QString &fileName)
{
    QString raw;
    zwwidgets::TextFileFormat format;
    if (!zwwidgets::readTextFile(fileName, &raw, &format))
        return QString();
    // Split and joined the way an editor loads a file.
    QString text;
    text.reserve(raw.size());
    QTextStream stream(&raw, QIODevice::ReadOnly);
    QString line;
    bool first = true;
    while (stream.readLineInto(&line)) {
        if (!first)
            text += QLatin1Char('\n');
        text += line;
        first = false;
    }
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
