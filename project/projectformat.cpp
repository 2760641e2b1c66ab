#include "project/projectformat.h"

#include "base/filewriting.h"

#include <QDomDocument>
#include <QStringList>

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

// The text without the XML white space around it: the indentation written around a
// text is read back as part of it, and must not pile up with every save.
QString withoutOuterSpace(const QString &text)
{
    const auto isSpace = [](QChar c) {
        return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r');
    };
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && isSpace(text.at(from)))
        ++from;
    while (to > from && isSpace(text.at(to - 1)))
        --to;
    return text.mid(from, to - from);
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

// `project` is the project element: what lives only in memory is left out below it.
void writeNode(const QDomNode &node, int depth, const QDomNode &project, bool inProject, QString &out)
{
    const QString indent(depth * 4, QLatin1Char(' '));
    if (node.isElement()) {
        const QDomElement element = node.toElement();
        if (inProject && !keptOnDisk(element))
            return;
        out += indent + QLatin1Char('<') + element.tagName();
        const QDomNamedNodeMap attributes = element.attributes();
        for (const QString &name : sortedAttributes(attributes)) {
            if (inProject && !keptOnDisk(name))
                continue;
            out += QLatin1Char(' ') + name + QLatin1String("=\"") + escaped(element.attribute(name), true)
                + QLatin1Char('"');
        }
        const bool childrenInProject = inProject || node == project;
        // An element whose children all live only in memory is written empty, as it
        // reads back: the next save must give the same bytes.
        QDomNode written = element.firstChild();
        while (!written.isNull() && childrenInProject && written.isElement() && !keptOnDisk(written.toElement()))
            written = written.nextSibling();
        if (written.isNull()) {
            out += QLatin1String("/>\n");
            return;
        }
        out += QLatin1String(">\n");
        for (QDomNode child = element.firstChild(); !child.isNull(); child = child.nextSibling())
            writeNode(child, depth + 1, project, childrenInProject, out);
        out += indent + QLatin1String("</") + element.tagName() + QLatin1String(">\n");
    } else if (node.isCDATASection()) {
        out += indent + QLatin1String("<![CDATA[") + node.nodeValue() + QLatin1String("]]>\n");
    } else if (node.isText()) {
        out += indent + escaped(withoutOuterSpace(node.nodeValue()), false) + QLatin1Char('\n');
    } else if (node.isComment()) {
        out += indent + QLatin1String("<!--") + node.nodeValue() + QLatin1String("-->\n");
    } else if (node.isProcessingInstruction()) {
        const QDomProcessingInstruction instruction = node.toProcessingInstruction();
        out += indent + QLatin1String("<?") + instruction.target() + QLatin1Char(' ') + instruction.data()
            + QLatin1String("?>\n");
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
    const QDomNode root = document.firstChild();
    const QDomNode projectNode = root.firstChild();
    if (!root.isElement() || root.toElement().tagName() != QLatin1String("ravoproject") || !projectNode.isElement()
        || projectNode.toElement().tagName() != QLatin1String("project"))
        return QDomElement();
    return projectNode.toElement();
}

bool keptOnDisk(const QDomElement &element)
{
    return element.attribute(QStringLiteral("type")) != QLatin1String("temp");
}

bool keptOnDisk(const QString &attribute)
{
    return attribute != QLatin1String("open");
}

QByteArray serialize(const QDomDocument &document)
{
    QString out = QStringLiteral("<!DOCTYPE ravoproject>\n");
    const QDomElement project = projectElement(document);
    for (QDomNode child = document.firstChild(); !child.isNull(); child = child.nextSibling())
        writeNode(child, 0, project, false, out);
    return out.toUtf8();
}

bool write(const QString &path, const QDomDocument &document, QString *error)
{
    const FileWriteResult written = writeFileBytes(path, serialize(document));
    if (!written.ok() && error)
        *error = written.message();
    return written.ok();
}

} // namespace ProjectFormat
} // namespace ravo
