/*
 * Reads the first line, and the second line when the document has one, and passes them with the
 * byte-order-mark flag to CodingDeclaration::in.
 */
#include "editors/codingline.h"

#include "zwwidgets/textdocument.h"
#include "zwwidgets/textline.h"

namespace ravo {

CodingDeclaration CodingLine::of(const zwwidgets::TextDocument *document, bool byteOrderMark)
{
    const QStringView first = document->line(0)->text();
    if (document->lastLine() < 1)
        return CodingDeclaration::in(first, std::nullopt, byteOrderMark);
    return CodingDeclaration::in(first, document->line(1)->text(), byteOrderMark);
}

} // namespace ravo
