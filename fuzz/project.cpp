// Project files: read and checked as the project reads them, written as it saves them;
// what is read is no longer than the input (no expansion makes more of it), what is
// written must read back to the same elements and attributes, less what lives only in
// memory, and writing that again must give the same bytes. Inputs that start
// with a NUL byte build a document instead, with names and texts of any code unit (a file read never
// holds what XML cannot): the writer refuses exactly the texts a project file cannot
// hold, and everything else reads back as it was.
#include "fuzz/fuzzsupport.h"
#include "base/pathlength.h"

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

// The code units of every text a document holds that a reader takes from its file: tag
// names, attributes, texts, comments, instructions and the document type.
qsizetype readUnits(const QDomNode &node)
{
    qsizetype units = 0;
    if (node.isElement()) {
        const QDomNamedNodeMap attributes = node.attributes();
        for (int i = 0; i < attributes.count(); ++i)
            units += attributes.item(i).nodeName().size() + attributes.item(i).nodeValue().size();
        units += node.nodeName().size();
    } else if (node.isProcessingInstruction()) {
        units += node.nodeName().size() + node.nodeValue().size();
    } else if (node.isDocumentType()) {
        const QDomDocumentType type = node.toDocumentType();
        units += type.name().size() + type.internalSubset().size() + type.publicId().size() + type.systemId().size();
    } else if (!node.isDocument()) {
        units += node.nodeValue().size();
    }
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling())
        units += readUnits(child);
    return units;
}

// Builds a project document from the input read as UTF-16 code units (by pairs of bytes): "/" ends a name
// and opens an element below the last one, "|" ends a name and goes a level up, and
// ";" ends a name and makes it a text instead; a "/" as deep as a path can go, where
// the reader stops, stays on its level. `texts` takes every name and text, in document
// order, each with whether it is a name.
using Texts = QList<std::pair<QString, bool>>;
QDomDocument built(const QString &units, Texts *texts)
{
    QDomDocument document;
    document.setContent(ravo::ProjectFormat::skeleton(QStringLiteral("p")));
    QDomElement parent = ravo::ProjectFormat::projectElement(document);
    int depth = 0;
    QString name;
    for (const QChar unit : units) {
        if (unit != QLatin1Char('/') && unit != QLatin1Char('|') && unit != QLatin1Char(';')) {
            name += unit;
            continue;
        }
        if (unit == QLatin1Char(';')) {
            // White space alone between elements is not read back: the reader drops it.
            if (!name.trimmed().isEmpty()) {
                parent.appendChild(document.createTextNode(name));
                texts->append({name, false});
            }
        } else {
            QDomElement element = document.createElement(QStringLiteral("file"));
            element.setAttribute(QStringLiteral("name"), name);
            texts->append({name, true});
            parent.appendChild(element);
            // The document's own two levels stand above the project's first.
            if (unit == QLatin1Char('/') && depth + 3 < int(ravo::PathLength::maxBytes / 2)) {
                parent = element;
                ++depth;
            } else if (unit == QLatin1Char('|') && depth > 0) {
                parent = parent.parentNode().toElement();
                --depth;
            }
        }
        name.clear();
    }
    return document;
}

// The names and texts of `node`'s elements in document order, as `built` lists them;
// texts side by side are one.
void readBack(const QDomNode &node, QStringList *texts)
{
    bool afterText = false;
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.isText()) {
            if (afterText)
                texts->last() += child.nodeValue();
            else
                texts->append(child.nodeValue());
            afterText = true;
            continue;
        }
        afterText = false;
        if (child.isElement()) {
            texts->append(child.toElement().attribute(QStringLiteral("name")));
            readBack(child, texts);
        }
    }
}

void checkBuilt(const uint8_t *data, size_t size)
{
    const QString units(reinterpret_cast<const QChar *>(data), qsizetype(size / 2));
    Texts texts;
    const QDomDocument document = built(units, &texts);
    QString fault;
    const QByteArray written = ravo::ProjectFormat::serialize(document, &fault);
    QString unwritable;
    for (const auto &[text, isName] : std::as_const(texts)) {
        const QString tooLong = isName ? ravo::ProjectFormat::overlong(u"name", text) : QString();
        if (unwritable.isEmpty())
            unwritable = tooLong.isEmpty() ? ravo::ProjectFormat::unwritable(text)
                                           : QStringLiteral("The project holds %1.").arg(tooLong);
    }
    if (fault != unwritable)
        FuzzSupport::fail("the writer refuses other texts than a project file cannot hold", unwritable, fault);
    if (!fault.isEmpty())
        return;
    const QString check = ravo::ProjectFormat::readBackFault(written, document);
    if (!check.isEmpty())
        FuzzSupport::fail("the writer's own check refuses a project that reads back", QString(), check);
    QDomDocument reread;
    QString error;
    if (!reread.setContent(written, &error))
        FuzzSupport::fail("a written project does not read back", error, QString::fromUtf8(written));
    QStringList found;
    readBack(ravo::ProjectFormat::projectElement(reread), &found);
    // Texts side by side in the document read back as one.
    QStringList expected;
    readBack(ravo::ProjectFormat::projectElement(document), &expected);
    FuzzSupport::expectEqual("a written project reads back with other names", expected, found);
    if (ravo::ProjectFormat::serialize(reread) != written)
        FuzzSupport::fail("a project written twice changes", QString::fromUtf8(written),
                          QString::fromUtf8(ravo::ProjectFormat::serialize(reread)));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::startApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 0 && data[0] == 0) {
        checkBuilt(data + 1, size - 1);
        return 0;
    }
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    QDomDocument document;
    if (!ravo::ProjectFormat::read(input, &document))
        return 0;
    if (readUnits(document) > qsizetype(size))
        FuzzSupport::fail("a project file reads as more than it holds", QString::number(size),
                          QString::number(readUnits(document)));
    const QDomElement projectNode = ravo::ProjectFormat::projectElement(document);
    if (projectNode.isNull())
        return 0;
    const QByteArray written = ravo::ProjectFormat::serialize(document);
    const QString check = ravo::ProjectFormat::readBackFault(written, document);
    if (!check.isEmpty())
        FuzzSupport::fail("the writer's own check refuses a project read from a file", QString(), check);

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
