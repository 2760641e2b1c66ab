#pragma once

#include <QString>
#include <QStringConverter>

namespace zwwidgets {

class TextDocument;

// How an editor's text is stored as bytes. Files are read as UTF-8; a file that is not
// valid UTF-8 is read as Latin-1, which gives one character per byte, and written back
// as Latin-1, so its bytes survive. A UTF-8 byte order mark is kept.
struct TextFileFormat
{
    QStringConverter::Encoding encoding = QStringConverter::Utf8;
    bool byteOrderMark = false;
};

// Reads the whole file and decodes it; false, with text and format untouched, when the
// file cannot be opened or read.
bool readTextFile(const QString &path, QString *text, TextFileFormat *format);

// Saves the document into the file through a temporary file that replaces the file only
// once it is complete. A read-only document writes nothing. Text that Latin-1 cannot
// hold is written as UTF-8, and the format follows. False when nothing was written;
// the document then stays modified.
bool writeTextFile(const QString &path, TextDocument *document, TextFileFormat *format);

} // namespace zwwidgets
