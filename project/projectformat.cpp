#include "project/projectformat.h"

#include "base/filewriting.h"

#include <QDomDocument>
#include <QStringList>

#include <algorithm>
#include <cerrno>

namespace ravo {
namespace ProjectFormat {

namespace {
// The attributes in the order the project's own writers set them; any other follows
// in alphabetical order.
const QStringList &attributeOrder()
{
    static const QStringList order = {
        QStringLiteral("version"),  QStringLiteral("name"), QStringLiteral("type"),   QStringLiteral("url"),
        QStringLiteral("container"), QStringLiteral("target"), QStringLiteral("line"), QStringLiteral("filename"),
        QStringLiteral("column"),   QStringLiteral("open"),
    };
    return order;
}

// At most this many levels are indented: a project nested thousands of folders deep
// must not be written as megabytes of blanks.
constexpr int indentedLevels = 16;

bool forbiddenAt(const QString &text, qsizetype i)
{
    const char16_t c = text.at(i).unicode();
    if (QChar::isHighSurrogate(c))
        return i + 1 == text.size() || !QChar::isLowSurrogate(text.at(i + 1).unicode());
    if (QChar::isLowSurrogate(c))
        return i == 0 || !QChar::isHighSurrogate(text.at(i - 1).unicode());
    return (c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0xfffe || c == 0xffff;
}

QString escaped(const QString &text, bool attribute)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '"': out += attribute ? QLatin1String("&quot;") : QLatin1String("\""); break;
        // Line breaks and tabs in an attribute would be read back as blanks.
        case '\n': out += attribute ? QLatin1String("&#xa;") : QLatin1String("\n"); break;
        case '\r': out += QLatin1String("&#xd;"); break;
        case '\t': out += attribute ? QLatin1String("&#x9;") : QLatin1String("\t"); break;
        default: out += c;
        }
    }
    return out;
}

QStringList sortedAttributes(const QDomNamedNodeMap &attributes)
{
    QStringList names;
    for (int i = 0; i < attributes.count(); ++i)
        names.append(attributes.item(i).nodeName());
    const QStringList &order = attributeOrder();
    std::sort(names.begin(), names.end(), [&order](const QString &a, const QString &b) {
        const qsizetype ra = order.indexOf(a) < 0 ? order.size() : order.indexOf(a);
        const qsizetype rb = order.indexOf(b) < 0 ? order.size() : order.indexOf(b);
        return ra != rb ? ra < rb : a < b;
    });
    return names;
}

// A text the reader drops: white space alone between elements.
bool blank(const QDomNode &node)
{
    if (!node.isText() || node.isCDATASection())
        return false;
    const QString text = node.nodeValue();
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) {
        return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r');
    });
}

// An element holding text: its contents are written as they are, without line breaks
// or indentation, which would be read back as part of the text.
bool holdsText(const QDomElement &element)
{
    for (QDomNode child = element.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.isText() && !blank(child))
            return true;
    }
    return false;
}

class Writer
{
public:
    explicit Writer(const QDomNode &project)
        : project(project)
    {
    }

    // `inLine` for the contents of an element holding text: no line breaks, no indentation.
    void node(const QDomNode &node, int depth, bool inProject, bool inLine);

    const QDomNode project;
    QString out;
    // The first text met that a project file cannot hold.
    QString fault;

private:
    QString checked(const QString &text)
    {
        if (fault.isEmpty())
            fault = unwritable(text);
        return text;
    }
    // Nor is a path longer than the reader takes written.
    QString checkedAttribute(const QString &name, const QString &value)
    {
        const QString tooLong = overlong(name, value);
        if (fault.isEmpty() && !tooLong.isEmpty())
            fault = QStringLiteral("The project holds %1.").arg(tooLong);
        return checked(value);
    }
    void indent(int depth, bool inLine)
    {
        if (!inLine)
            out += QString(std::min(depth, indentedLevels) * 4, QLatin1Char(' '));
    }
    void lineEnd(bool inLine)
    {
        if (!inLine)
            out += QLatin1Char('\n');
    }
};

// What lives only in memory below the project element is left out.
void Writer::node(const QDomNode &node, int depth, bool inProject, bool inLine)
{
    if (node.isElement()) {
        const QDomElement element = node.toElement();
        if (inProject && !keptOnDisk(element))
            return;
        indent(depth, inLine);
        out += QLatin1Char('<') + element.tagName();
        const QDomNamedNodeMap attributes = element.attributes();
        for (const QString &name : sortedAttributes(attributes)) {
            if (inProject && !keptOnDisk(name))
                continue;
            out += QLatin1Char(' ') + name + QLatin1String("=\"")
                + escaped(checkedAttribute(name, element.attribute(name)), true) + QLatin1Char('"');
        }
        const bool childrenInProject = inProject || node == project;
        // An element whose children all live only in memory is written empty, as it
        // reads back: the next save must give the same bytes.
        QDomNode written = element.firstChild();
        while (!written.isNull()
               && (blank(written)
                   || (childrenInProject && written.isElement() && !keptOnDisk(written.toElement()))))
            written = written.nextSibling();
        if (written.isNull()) {
            out += QLatin1String("/>");
            lineEnd(inLine);
            return;
        }
        const bool childrenInLine = inLine || holdsText(element);
        out += QLatin1Char('>');
        lineEnd(childrenInLine);
        for (QDomNode child = element.firstChild(); !child.isNull(); child = child.nextSibling())
            this->node(child, depth + 1, childrenInProject, childrenInLine);
        indent(depth, childrenInLine);
        out += QLatin1String("</") + element.tagName() + QLatin1Char('>');
        lineEnd(inLine);
    } else if (node.isCDATASection()) {
        indent(depth, inLine);
        out += QLatin1String("<![CDATA[") + checked(node.nodeValue()) + QLatin1String("]]>");
        lineEnd(inLine);
    } else if (node.isText()) {
        if (!blank(node))
            out += escaped(checked(node.nodeValue()), false);
    } else if (node.isComment()) {
        indent(depth, inLine);
        out += QLatin1String("<!--") + checked(node.nodeValue()) + QLatin1String("-->");
        lineEnd(inLine);
    } else if (node.isProcessingInstruction()) {
        const QDomProcessingInstruction instruction = node.toProcessingInstruction();
        // The declaration read from the file: the file is written as UTF-8 without one.
        if (depth == 0 && instruction.target().compare(QLatin1String("xml"), Qt::CaseInsensitive) == 0)
            return;
        indent(depth, inLine);
        out += QLatin1String("<?") + instruction.target() + QLatin1Char(' ') + checked(instruction.data())
            + QLatin1String("?>");
        lineEnd(inLine);
    }
}
} // namespace

QString skeleton(const QString &name)
{
    return QStringLiteral("<!DOCTYPE ravoproject>\n<ravoproject>\n    <project version=\"8.0\" name=\"")
        + escaped(name, true) + QStringLiteral("\" />\n</ravoproject>");
}

QDomElement projectElement(const QDomDocument &document)
{
    const QDomElement root = document.documentElement();
    // Comments and processing instructions may stand before it, as anywhere in XML.
    QDomNode projectNode = root.firstChild();
    while (projectNode.isComment() || projectNode.isProcessingInstruction())
        projectNode = projectNode.nextSibling();
    if (root.tagName() != QLatin1String("ravoproject") || !projectNode.isElement()
        || projectNode.toElement().tagName() != QLatin1String("project"))
        return QDomElement();
    return projectNode.toElement();
}

QString unwritable(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!forbiddenAt(text, i))
            continue;
        QString shown = text;
        for (qsizetype j = 0; j < shown.size(); ++j) {
            if (forbiddenAt(text, j))
                shown[j] = QChar::ReplacementCharacter;
        }
        const QString code = QStringLiteral("%1").arg(uint(text.at(i).unicode()), 4, 16, QLatin1Char('0')).toUpper();
        return QStringLiteral("\"%1\" holds the character U+%2, which a project file cannot hold.").arg(shown, code);
    }
    return QString();
}

bool keptOnDisk(const QDomElement &element)
{
    return element.attribute(QStringLiteral("type")) != QLatin1String("temp");
}

bool keptOnDisk(const QString &attribute)
{
    return attribute != QLatin1String("open");
}

QByteArray serialize(const QDomDocument &document, QString *fault)
{
    Writer writer(projectElement(document));
    writer.out = QStringLiteral("<!DOCTYPE ravoproject>\n");
    for (QDomNode child = document.firstChild(); !child.isNull(); child = child.nextSibling())
        writer.node(child, 0, false, false);
    if (fault)
        *fault = writer.fault;
    return writer.out.toUtf8();
}

Written write(const QString &path, const QDomDocument &document, const FileVersion &expected)
{
    // The old file stays when the new one would not open again.
    Written outcome;
    const QByteArray bytes = serialize(document, &outcome.error);
    if (outcome.error.isEmpty())
        outcome.error = readBackFault(bytes, document);
    if (!outcome.error.isEmpty())
        return outcome;
    const FileWriteResult result = expected.isNull() ? writeNewFile(path, bytes) : writeFileBytes(path, bytes, expected);
    if (!result.ok()) {
        outcome.error = result.message();
        outcome.changedOnDisk = result.error == fileChangedMeanwhile || (expected.isNull() && result.error == EEXIST);
        outcome.keptCopy = result.keptCopy;
    }
    outcome.version = result.written;
    return outcome;
}

} // namespace ProjectFormat
} // namespace ravo
