#pragma once

#include "base/pythoncoding.h"

namespace zwwidgets {
class TextDocument;
}

namespace ravo {

// The coding declaration of an editor's text where Python reads one (see
// CodingDeclaration), as the text stands now: saving reads it so that the bytes written
// are the text Python reads.
struct CodingLine
{
    static CodingDeclaration of(const zwwidgets::TextDocument *document, bool byteOrderMark);
};

} // namespace ravo
