#pragma once

#include "base/fileversion.h"

#include <QByteArray>
#include <QDomDocument>
#include <QString>

class QDomElement;
class QDomNode;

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

// Reads the bytes of a project file into `document`: false, with `reason` set to the
// file's first fault with its line (a file that ends too soon aside), for a file that
// is no well-formed XML (an undefined entity, a reference to a control character), that
// reads as more than it holds, or that holds what no project file does. The bytes are
// checked before they are parsed, the same bytes: the caller reads the file once
// (readWholeFile), so that what another program writes meanwhile is never parsed
// unchecked. Refused are the declarations of entities (named by the line of the first)
// and of attributes' defaults in the document type (a project file never holds them;
// expanded, a few kilobytes make gigabytes), a name, url or target longer than a path,
// elements nested deeper than a path of one-character names could be
// (PathLength::maxBytes / 2, which keeps the walks over the document within the stack),
// an element of more than attributeBound attributes (the toolkit's reader checks each
// against all before it, and its document reaches them by index, walking them from the
// first each time, so a tag of thousands of them took minutes to read and to write; they
// are counted before the reader parses the tag, AttributeCount), and any start tag (its names and values), text,
// CDATA, comment, processing instruction or document type holding more than pieceBound
// bytes in UTF-8, or spread over more than four times that in the file (the bytes are
// given to the checking reader in pieces, so a longer one costs no more). What is read
// is then no longer than the file.
constexpr qint64 pieceBound = 1024 * 1024;
constexpr int attributeBound = 64;
bool read(const QByteArray &bytes, QDomDocument *document, QString *reason = nullptr);

// A project file read from disk.
struct Read
{
    bool ok = false;
    QDomDocument document;
    // The version of the file the document was read from.
    FileVersion version;
    // Why the file could not be read whole (it could not be opened, or kept changing).
    QString unreadable;
    // Why its contents are no project file, as read() says; empty for a file that is no
    // well-formed XML or ends too soon.
    QString fault;
};

// Reads the project file `path` as read() reads its bytes, in one settled read
// (readWholeFile): the bytes are checked as they are read, so a file refused early is
// never read whole, and the document is parsed from the bytes checked. A file another
// program changes meanwhile is read again, never taken torn.
Read readFile(const QString &path);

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

// What became of a write of a project file.
struct Written
{
    // Why nothing was written; empty when the file was.
    QString error;
    // Another program changed the file (or made it) since the version the write was
    // given: its file was left as it is.
    bool changedOnDisk = false;
    // The version of the file as written.
    FileVersion version;
    // The copy of the old contents, when the file was found changed while it was
    // rewritten in place (writeFileBytes): `error` then names it too.
    QString keptCopy;

    bool ok() const { return error.isEmpty(); }
};

// Writes through writeFileBytes: the old file stays whole unless the new one is complete,
// and stays as it is when the document cannot be written or what is written would not
// read back as it. `expected` is the version of the file the write replaces, which must
// still be there (writeFileBytes' look just before the rename); a null one stands for
// no file, which the write makes without ever replacing one (writeNewFile).
Written write(const QString &path, const QDomDocument &document, const FileVersion &expected);

} // namespace ProjectFormat
} // namespace ravo
