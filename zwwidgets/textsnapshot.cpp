#include "zwwidgets/textsnapshot.h"

#include "zwwidgets/textline.h"
#include "zwwidgets/textlinearray.h"

#include <algorithm>

namespace zwwidgets {

TextSnapshot::TextSnapshot(const TextLineArray &lines)
    : m_kept(lines.keptText())
{
    const int count = lines.size();
    qsizetype copied = 0;
    for (int i = 0; i < count; ++i) {
        const TextLine *line = lines.at(i);
        m_characters += line->length();
        if (!line->borrows())
            copied += line->length();
    }
    // Sized once: the views into it stay valid.
    m_copied = QString(copied, Qt::Uninitialized);
    char16_t *next = reinterpret_cast<char16_t *>(m_copied.data());
    m_lines.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        const TextLine *line = lines.at(i);
        const QStringView text = line->text();
        if (line->borrows()) {
            m_lines.push_back(text);
            continue;
        }
        std::copy_n(text.utf16(), text.size(), next);
        m_lines.emplace_back(next, text.size());
        next += text.size();
    }
}

} // namespace zwwidgets
