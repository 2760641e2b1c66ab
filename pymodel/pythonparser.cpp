#include "pymodel/pythonparser.h"

#include "pymodel/node.h"
#include "shell/mainwindowhook.h"
#include "shell/singleton.h"
#include "shell/utils.h"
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

// One walk over a text; lines that hold neither "def" nor "class" are passed over
// by jumping to the next occurrence of either word.
class Walk
{
public:
    explicit Walk(QStringView text)
        : m_text(text)
        , m_nextDef(text.indexOf(u"def"))
        , m_nextClass(text.indexOf(u"class"))
    {
    }

    Node *parseBlock(int parentIndent, Node *parentNode)
    {
        Node *first = nullptr;
        Node *last = nullptr;
        while (m_pos < m_text.size()) {
            const qsizetype lineStart = nextCandidateLine();
            if (lineStart < 0) {
                m_pos = m_text.size();
                break;
            }
            m_pos = lineStart;
            const QStringView line = nextLine();
            QRegularExpressionMatch match = defLine().match(line);
            int kind = Node::Function;
            if (!match.hasMatch()) {
                match = classLine().match(line);
                if (!match.hasMatch())
                    continue;
                kind = Node::Class;
            }
            const int indent = indentation(line);
            if (indent <= parentIndent) {
                m_pos = lineStart;
                return first;
            }
            auto *node = new Node(parentNode);
            node->kind = kind;
            node->start = int(lineStart);
            node->name = match.captured(1);
            if (kind == Node::Class && match.capturedView(2) == QLatin1String("(")) {
                const QStringView rest = line.mid(match.capturedEnd(2));
                const qsizetype close = rest.indexOf(QLatin1Char(')'));
                if (close >= 0)
                    node->setAttribute(QStringLiteral("parent"), rest.left(close).trimmed().toString());
            }
            node->firstChild = parseBlock(indent, node);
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
    // The start of the first line at or after the read position that holds "def" or
    // "class", -1 when there is none.
    qsizetype nextCandidateLine()
    {
        if (m_nextDef >= 0 && m_nextDef < m_pos)
            m_nextDef = m_text.indexOf(u"def", m_pos);
        if (m_nextClass >= 0 && m_nextClass < m_pos)
            m_nextClass = m_text.indexOf(u"class", m_pos);
        qsizetype found = m_nextDef;
        if (found < 0 || (m_nextClass >= 0 && m_nextClass < found))
            found = m_nextClass;
        if (found < 0)
            return -1;
        if (found == m_pos)
            return m_pos;
        const qsizetype newline = m_text.lastIndexOf(QLatin1Char('\n'), found - 1);
        return std::max(m_pos, newline + 1);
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
    // Where the next "def" and "class" stand (-1: nowhere further); found anew once
    // the read position has passed them.
    qsizetype m_nextDef;
    qsizetype m_nextClass;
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
