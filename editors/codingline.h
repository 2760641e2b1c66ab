#pragma once

#include <QStringConverter>

#include <optional>

namespace zwwidgets {
class TextDocument;
}

namespace ravo {

// A Python coding declaration (PEP 263, and the Emacs and vim forms it allows) where
// Python reads one: on the first line, or on the second when the first is blank or only
// a comment. Where its encoding name stands, and the encoding the name means when it is
// one the editors write (UTF-8 or Latin-1, by Python's names for them). Saving reads it
// so that the bytes written agree with what the line declares.
struct CodingLine
{
    int line = -1; // -1: the text declares no encoding
    qsizetype nameStart = 0;
    qsizetype nameLength = 0;
    // None for a name the editors do not write, and for any but UTF-8 in a text that
    // starts with a UTF-8 byte order mark (which Python refuses).
    std::optional<QStringConverter::Encoding> encoding;

    static CodingLine of(const zwwidgets::TextDocument *document, bool byteOrderMark);
};

} // namespace ravo
