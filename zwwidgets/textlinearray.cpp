#include "zwwidgets/textlinearray.h"

#include "zwwidgets/textline.h"

#include <QtGlobal>

#include <algorithm>
#include <cstdlib>
#include <new>

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#endif

namespace zwwidgets {

namespace {

// Chunks grow with the document, up to this many lines: a file typed line by line
// leaves at most one such chunk unused.
constexpr int LargestChunk = 4096;

// A chunk this large (a file of some 65,000 lines read at once) asks for huge pages:
// first touching fresh memory page by page cost more than everything else a load does
// past a million lines.
constexpr size_t HugePage = size_t(2) << 20;

} // namespace

void TextLineArray::ChunkFree::operator()(Slot *chunk) const
{
    std::free(chunk);
}

TextLineArray::Slot *TextLineArray::allocateChunk(int count)
{
    const size_t bytes = size_t(count) * sizeof(Slot);
    const bool huge = bytes >= HugePage;
    const size_t rounded = huge ? (bytes + HugePage - 1) / HugePage * HugePage : bytes;
    void *memory = huge ? std::aligned_alloc(HugePage, rounded) : std::malloc(bytes);
    if (!memory)
        throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
    if (huge)
        madvise(memory, rounded, MADV_HUGEPAGE);
#endif
    return static_cast<Slot *>(memory);
}

TextLineArray::~TextLineArray()
{
    clear();
}

TextLine *TextLineArray::at(int i) const
{
    // An index out of range is the caller's fault: debug builds (the sanitizer build
    // among them) stop on it, a release build warns and goes on with a line that exists.
    Q_ASSERT_X(i >= 0 && i < size(), "TextLineArray::at", "index out of range");
    if (i < 0 || i >= size()) {
        qWarning("TextLineArray::at: index %d out of range 0..%d", i, size() - 1);
        if (size() == 0)
            return nullptr;
        i = 0;
    }
    return m_buffer[size_t(i < m_gapStart ? i : i + gapLength())];
}

// A free slot for a line going in at i, with the gap moved there.
void *TextLineArray::takeSlot(int i)
{
    static_assert(sizeof(TextLine) <= sizeof(Slot) && alignof(TextLine) <= alignof(Slot),
                  "a line must fit its slot");
    if (gapLength() == 0)
        growGap(std::max(16, int(m_buffer.size())));
    if (!m_free && m_fresh == m_freshEnd)
        addChunk(qBound(64, m_slotCount, LargestChunk));
    Slot *slot = m_free ? m_free : m_fresh++;
    if (slot == m_free)
        m_free = slot->next;
    --m_freeCount;
    moveGap(i);
    return slot->storage;
}

void TextLineArray::changing(int i, int after)
{
    m_changed.first = qMin(m_changed.first, qMax(0, i));
    m_changed.tail = qMin(m_changed.tail, qMax(0, after));
}

TextLine *TextLineArray::insert(int i, QStringView text)
{
    ++m_revision;
    i = qBound(0, i, size());
    changing(i, size() - i);
    auto *line = new (takeSlot(i)) TextLine(text);
    m_buffer[size_t(m_gapStart++)] = line;
    if (m_words)
        m_words->addLine(text);
    dropSpentWords();
    return line;
}

void TextLineArray::keep(const QString &text)
{
    m_kept = text;
}

TextLine *TextLineArray::insertBorrowed(int i, QStringView text)
{
    ++m_revision;
    i = qBound(0, i, size());
    changing(i, size() - i);
    auto *line = new (takeSlot(i)) TextLine(text, TextLine::Borrowed());
    m_buffer[size_t(m_gapStart++)] = line;
    if (line->borrows())
        ++m_borrowers;
    if (m_words)
        m_words->addLine(text);
    dropSpentWords();
    return line;
}

void TextLineArray::replace(int i, int column, int length, QStringView text)
{
    ++m_revision;
    TextLine *line = at(i);
    changing(i, size() - i - 1);
    const bool borrowed = line->borrows();
    const WordIndex::Span span = m_words ? m_words->wordsChanging(line->text(), column, length) : WordIndex::Span();
    line->replace(column, length, text);
    if (m_words)
        m_words->wordsChanged(line->text(), span);
    dropSpentWords();
    stoppedBorrowing(line, borrowed);
}

void TextLineArray::setText(int i, QStringView text)
{
    ++m_revision;
    TextLine *line = at(i);
    changing(i, size() - i - 1);
    const bool borrowed = line->borrows();
    if (m_words)
        m_words->removeLine(line->text());
    line->setText(text);
    if (m_words)
        m_words->addLine(line->text());
    dropSpentWords();
    stoppedBorrowing(line, borrowed);
}

// Counts a line that borrowed before a change and no longer does.
void TextLineArray::stoppedBorrowing(const TextLine *line, bool borrowed)
{
    if (!borrowed || line->borrows())
        return;
    if (--m_borrowers == 0)
        m_kept = QString();
}

void TextLineArray::remove(int i)
{
    if (i < 0 || i >= size())
        return;
    ++m_revision;
    changing(i, size() - i - 1);
    moveGap(i);
    TextLine *line = m_buffer[size_t(m_gapEnd)];
    m_buffer[size_t(m_gapEnd++)] = nullptr;
    if (m_words)
        m_words->removeLine(line->text());
    dropSpentWords();
    const bool borrowed = line->borrows();
    line->~TextLine();
    if (borrowed && --m_borrowers == 0)
        m_kept = QString();
    auto *slot = reinterpret_cast<Slot *>(line);
    slot->next = m_free;
    m_free = slot;
    ++m_freeCount;
}

void TextLineArray::removingCharacters(qsizetype characters)
{
    if (m_words && m_words->outspentBy(characters))
        m_words.reset();
}

void TextLineArray::clear()
{
    ++m_revision;
    m_changed = Changed();
    for (int i = 0; i < int(m_buffer.size()); ++i) {
        if (i < m_gapStart || i >= m_gapEnd)
            m_buffer[size_t(i)]->~TextLine();
    }
    m_buffer.clear();
    m_buffer.shrink_to_fit();
    m_gapStart = m_gapEnd = 0;
    m_chunks.clear();
    m_free = m_fresh = m_freshEnd = nullptr;
    m_freeCount = m_slotCount = 0;
    m_kept = QString();
    m_borrowers = 0;
    m_words.reset();
}

void TextLineArray::dropSpentWords()
{
    if (m_words && m_words->overBudget())
        m_words.reset();
}

quint64 TextLineArray::startWords(qsizetype characters)
{
    m_words = std::make_unique<WordIndex>();
    m_words->setBudget(characters / 8 + 65536);
    m_wordsReady = false;
    return ++m_wordsRequest;
}

bool TextLineArray::finishWords(quint64 request, WordIndex &&counted)
{
    if (!m_words || m_wordsReady || request != m_wordsRequest)
        return false;
    m_words->add(std::move(counted));
    m_wordsReady = true;
    return true;
}

void TextLineArray::reserve(int count)
{
    const int missing = count - size();
    if (missing <= 0)
        return;
    if (gapLength() < missing)
        growGap(missing - gapLength());
    if (m_freeCount < missing)
        addChunk(missing - m_freeCount);
}

// Moves the gap so that it starts at logical index i.
void TextLineArray::moveGap(int i)
{
    if (i < m_gapStart) {
        const int n = m_gapStart - i;
        std::move_backward(m_buffer.begin() + i, m_buffer.begin() + m_gapStart,
                           m_buffer.begin() + m_gapEnd);
        m_gapStart -= n;
        m_gapEnd -= n;
    } else if (i > m_gapStart) {
        const int n = i - m_gapStart;
        std::move(m_buffer.begin() + m_gapEnd, m_buffer.begin() + m_gapEnd + n,
                  m_buffer.begin() + m_gapStart);
        m_gapStart += n;
        m_gapEnd += n;
    }
}

// Widens the gap by `extra` places, kept where it was.
void TextLineArray::growGap(int extra)
{
    const int oldSize = int(m_buffer.size());
    const int tail = oldSize - m_gapEnd;
    m_buffer.resize(size_t(oldSize + extra), nullptr);
    std::move_backward(m_buffer.begin() + m_gapEnd, m_buffer.begin() + oldSize, m_buffer.end());
    m_gapEnd = int(m_buffer.size()) - tail;
}

// A chunk of `count` free lines, handed out first to last. Its slots are first written
// when lines go in them: linking a chunk of a million lines into the free list up front
// walked 32 MB of fresh memory once more, and cost more than all the rest of a load.
void TextLineArray::addChunk(int count)
{
    // What is left of the previous chunk goes on the free list.
    while (m_fresh != m_freshEnd) {
        m_fresh->next = m_free;
        m_free = m_fresh++;
    }
    Chunk chunk(allocateChunk(count));
    m_fresh = chunk.get();
    m_freshEnd = m_fresh + count;
    m_chunks.push_back(std::move(chunk));
    m_freeCount += count;
    m_slotCount += count;
}

} // namespace zwwidgets
