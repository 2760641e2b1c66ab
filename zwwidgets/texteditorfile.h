#pragma once

#include "base/pythoncoding.h"

#include <QString>
#include <QStringConverter>

namespace ravo {
struct FileVersion;
struct FileWriteResult;
}

namespace zwwidgets {

class TextDocument;

// How an editor's text is stored as bytes, taken from the file when it is read and
// kept when it is written, so that saving changes only what was edited.
//
// Files are read as UTF-8; a file that is not valid UTF-8 is read as Latin-1, which
// gives one character per byte, and written back as Latin-1, so its bytes survive. A
// Python coding line that declares a single-byte or converted coding the bytes are in
// is followed instead, so that the text is the text Python reads; a file whose line
// declares a coding the editor cannot read as Python does is not read. A UTF-8 byte
// order mark is kept, and kept off the text.
// A file that starts with a UTF-16 byte order mark, or whose NUL bytes fall into
// UTF-16's pattern (every other byte of ASCII text), is read and written as UTF-16,
// with or without the mark as it came.
struct TextFileFormat
{
    QStringConverter::Encoding encoding = QStringConverter::Utf8;
    // A coding other than Latin-1 that the text is read and written in, single-byte
    // (cp1252, koi8-r, ascii) or converted (euc_jp, gbk), `encoding` being Latin1; none
    // for the encodings themselves.
    ravo::PythonCoding coding;
    // The coding line declares a coding the bytes are not in (Python refuses them): the
    // text was read by the rules above instead.
    bool outsideDeclared = false;
    bool byteOrderMark = false;
    // The last line of the file ends with a line end (the document keeps each line's).
    bool finalLineBreak = false;
    // The file holds NUL bytes that are not UTF-16 text: it looks like a binary file.
    bool binary = false;

    bool isUtf16() const;
    // The text is now stored in `declared`, which holds UTF-8, a single-byte or
    // converted coding, or an ASCII-only one while the text is ASCII (whose bytes stay as
    // they are).
    void follow(const ravo::PythonCoding &declared);
    // How the text is stored, by the names a coding line would give it ("UTF-8").
    QString name() const;
};

// Reads the whole file and decodes it; false, with text and format untouched and
// `error` saying why, when the file cannot be opened or read, or kept changing while it
// was read (ravo::readWholeFile), or its coding line declares a coding the editor cannot
// show its text in as Python reads it. The text keeps the file's line ends. `version`,
// when given, is the version of the file the text is.
bool readTextFile(const QString &path, QString *text, TextFileFormat *format,
                  ravo::FileVersion *version = nullptr, QString *error = nullptr);

// True when the file's first 64 KiB show it binary, as readTextFile would find it; read
// before the whole file, so that a large one is told of at once. A file with NULs only
// further on is found binary by readTextFile alone.
bool startLooksBinary(const QString &path);

// True when the format's encoding can hold every character of the document (Latin-1
// holds only the first 256, another coding the characters PythonCoding::holds).
bool formatHoldsText(const TextDocument *document, const TextFileFormat &format);
// True when `coding` can hold every character of the document.
bool codingHoldsText(const TextDocument *document, const ravo::PythonCoding &coding);

// Saves the document into the file in the given format (see ravo::writeFileBytes),
// unless the file no longer has the version `expected` (none: any version) when it is
// to be replaced. Writes nothing, and gives false, for a read-only document and for
// text that the encoding cannot hold: the caller decides about another encoding. False
// when the file was not written, with `result` saying why; the document then stays
// modified. When written, `result` holds the version written.
bool writeTextFile(const QString &path, TextDocument *document, const TextFileFormat &format,
                   ravo::FileWriteResult *result, const ravo::FileVersion &expected);

} // namespace zwwidgets
