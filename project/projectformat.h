#pragma once

#include <QByteArray>
#include <QString>

class QDomDocument;
class QDomElement;
class QDomNode;
class QIODevice;

namespace ravo {

// The project file on disk: the text of a new project, what of a document lives only in
// memory, and the writing of a document. A project file is XML with the document
// type "ravoproject"; the root element `ravoproject` holds the `project` element.
namespace ProjectFormat {

// The four lines of a new project named `name` (no line break after the last).
QString skeleton(const QString &name);

// The `project` element of a document read from a project file; null when the root is
// not `ravoproject` with `project` as its first child (comments and processing
// instructions aside; any other XML file is not a project, whatever its first
// elements are).
QDomElement projectElement(const QDomDocument &document);

// Why a project file cannot hold `text` (a name, an attribute, a text), naming the
// first character XML cannot hold even as a reference (most controls, U+FFFE, U+FFFF,
// half a surrogate pair); empty when it can.
QString unwritable(const QString &text);

// Why the attribute `attribute` cannot hold `value`: "name", "url" and "target" hold a
// path or a part of one, which is never longer than PathLength::maxBytes. A phrase like
// "a name of 5000 bytes, longer than a path can be (4096 bytes)"; empty when it fits.
QString overlong(QStringView attribute, QStringView value);

// Reads the project file open in `device` into `document`: false, with `reason` set to
// the file's first fault with its line (a file that ends too soon aside), for a file that
// is no well-formed XML (an undefined entity, a reference to a control character), that
// reads as more than it holds, or that holds what no project file does. Refused are the
// declarations of entities (named by the line of the first) and of attributes' defaults
// in the document type (a project file never holds them; expanded, a few kilobytes make
// gigabytes), a name, url or target longer than a path, elements nested deeper than a
// path of one-character names could be (PathLength::maxBytes / 2, which keeps the walks
// over the document within the stack), and any start tag (its names and values), text,
// CDATA, comment, processing instruction or document type holding more than pieceBound
// bytes in UTF-8, or spread over more than four times that in the file (the file is
// read in pieces, so a longer one costs no more). What is read is then no longer than
// the file.
constexpr qint64 pieceBound = 1024 * 1024;
bool read(QIODevice *device, QDomDocument *document, QString *reason = nullptr);

// What lives only in memory below the project element and is never written: the
// elements whose "type" is "temp" (the outline), with everything under them, and every
// element's "open" attribute (the tree's expanded branches). The project element's own
// attributes are all written.
bool keptOnDisk(const QDomElement &element);
bool keptOnDisk(const QString &attribute);

// The document as it is written: the document type, then the elements indented by four
// blanks (at most sixteen levels deep), the contents of an element holding text as they
// are, attributes in a fixed order (so a file changes only where the project did),
// UTF-8 without an XML declaration, without what lives only in memory. The document
// is only read, so a thread may write it while the GUI thread shows it. `fault` takes
// the first text that a project file cannot hold (see unwritable() and overlong()).
QByteArray serialize(const QDomDocument &document, QString *fault = nullptr);

// Why `written` does not read back as `document` (the nodes and their text as a reader
// keeps them, without what lives only in memory), or empty.
QString readBackFault(const QByteArray &written, const QDomDocument &document);

// Writes through writeFileBytes: the old file stays whole unless the new one is complete,
// and stays as it is when the document cannot be written or what is written would not
// read back as it. False with `error` set to the reason when anything failed.
bool write(const QString &path, const QDomDocument &document, QString *error = nullptr);

} // namespace ProjectFormat
} // namespace ravo
