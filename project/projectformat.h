#pragma once

#include <QByteArray>
#include <QString>

class QDomDocument;
class QDomElement;
class QDomNode;

namespace ravo {

// The project file on disk: the text of a new project, the removal of what lives only
// in memory, and the writing of a document. A project file is XML with the document
// type "ravoproject"; the root element `ravoproject` holds the `project` element.
namespace ProjectFormat {

// The four lines of a new project named `name` (no line break after the last).
QString skeleton(const QString &name);

// The `project` element of a document read from a project file; null when the root is
// not `ravoproject` with `project` as its first child (any other XML file is not a
// project, whatever its first elements are).
QDomElement projectElement(const QDomDocument &document);

// Removes every "open" attribute below `node` and every element below it whose "type"
// is "temp", with everything under it; `node`'s own attributes stay.
void stripTransientData(QDomNode node);

// The document as it is written: the document type, then the elements indented by four
// blanks, attributes in a fixed order (so a file changes only where the project did),
// UTF-8 without an XML declaration.
QByteArray serialize(const QDomDocument &document);

// Writes through writeFileBytes: the old file stays whole unless the new one is complete.
// False with `error` set to the reason when anything failed.
bool write(const QString &path, const QDomDocument &document, QString *error = nullptr);

} // namespace ProjectFormat
} // namespace ravo
