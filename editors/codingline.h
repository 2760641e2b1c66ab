#pragma once

#include <QStringConverter>

#include <optional>

namespace zwwidgets {
class TextDocument;
}

namespace ravo {

// A Python coding declaration (PEP 263, and the Emacs and vim forms it allows) in the
// first two lines of a text: where its encoding name stands, and the encoding the name
// means when it is one the editors write (UTF-8 or Latin-1, by Python's names for them).
// Saving reads it so that the bytes written agree with what the line declares; only
// the first two lines are looked at.
struct CodingLine
{
    int line = -1; // -1: the text declares no encoding
    qsizetype nameStart = 0;
    qsizetype nameLength = 0;
    std::optional<QStringConverter::Encoding> encoding;

    static CodingLine of(const zwwidgets::TextDocument *document);
};

} // namespace ravo
