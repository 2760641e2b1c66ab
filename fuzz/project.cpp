// Project files: read and checked as the project reads them, written as it saves them;
// what is written must read back to the same elements and attributes, less what lives
// only in memory, and writing that again must give the same bytes.
#include "fuzz/fuzzsupport.h"

#include "project/projectformat.h"

#include <QDomDocument>
#include <QRegularExpression>
#include <QStringList>

namespace {

// The elements and attributes below `node`, one per line, and the text of each element
// without white space (the writer indents text, and a removed element may leave two
// texts side by side that read back as one): what a project keeps of its file. Below
// the project element `project`, what lives only in memory is left out.
void describe(const QDomNode &node, const QDomNode &project, bool inProject, int depth, QString &out)
{
    const QString indent(depth, QLatin1Char(' '));
    QString text;
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.isElement()) {
            const QDomElement element = child.toElement();
            if (inProject && !ravo::ProjectFormat::keptOnDisk(element))
                continue;
            out += indent + element.tagName();
            const QDomNamedNodeMap attributes = element.attributes();
            QStringList pairs;
            for (int i = 0; i < attributes.count(); ++i) {
                const QString name = attributes.item(i).nodeName();
                if (!inProject || ravo::ProjectFormat::keptOnDisk(name))
                    pairs.append(name + QLatin1Char('=') + attributes.item(i).nodeValue());
            }
            pairs.sort();
            out += QLatin1Char(' ') + pairs.join(QLatin1Char(' ')) + QLatin1Char('\n');
            describe(child, project, inProject || child == project, depth + 1, out);
        } else if (child.isCharacterData() && !child.isComment()) {
            text += child.nodeValue();
        }
    }
    text.remove(QRegularExpression(QStringLiteral("[ \t\r\n]")));
    if (!text.isEmpty())
        out += indent + QStringLiteral("text ") + text + QLatin1Char('\n');
}

QString description(const QDomDocument &document)
{
    QString out;
    describe(document, ravo::ProjectFormat::projectElement(document), false, 0, out);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::startApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QDomDocument document;
    if (!document.setContent(QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size))))
        return 0;
    const QDomElement projectNode = ravo::ProjectFormat::projectElement(document);
    if (projectNode.isNull())
        return 0;
    const QByteArray written = ravo::ProjectFormat::serialize(document);

    QDomDocument reread;
    QString error;
    if (!reread.setContent(written, &error))
        FuzzSupport::fail("a written project does not read back", error, QString::fromUtf8(written));
    if (ravo::ProjectFormat::projectElement(reread).isNull())
        FuzzSupport::fail("a written project is no project", QString(), QString::fromUtf8(written));
    if (description(reread) != description(document))
        FuzzSupport::fail("a written project reads back otherwise", description(document), description(reread));
    const QByteArray again = ravo::ProjectFormat::serialize(reread);
    if (again != written)
        FuzzSupport::fail("a project written twice changes", QString::fromUtf8(written), QString::fromUtf8(again));
    return 0;
}
