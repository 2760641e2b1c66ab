#pragma once

#include "zwwidgets/wordindex.h"

#include <QString>

#include <memory>
#include <vector>

namespace zwwidgets {

class TextLine;

// The lines of a document in order, owning them. A gap buffer: inserting or removing
// near the previous edit costs the same whatever the number of lines, so typing
// Return or pasting many lines in a long file never shifts every later line.
// The lines themselves live in chunks the array holds, not in an allocation each, and
// lines read from a file borrow their characters from the text read, which the array
// keeps until it is cleared: a short line then costs little beyond its characters. A
// line stays where it is until it is removed.
class TextLineArray
{
public:
    TextLineArray() = default;
    ~TextLineArray();
    TextLineArray(const TextLineArray &) = delete;
    TextLineArray &operator=(const TextLineArray &) = delete;

    int size() const { return int(m_buffer.size()) - gapLength(); }
    // The line at i; an index outside the array warns and yields line 0 (null when empty).
    TextLine *at(int i) const;
    TextLine *append(QStringView text = {}) { return insert(size(), text); }
    // A new line with a copy of `text` at i; the lines from i up move one place on.
    TextLine *insert(int i, QStringView text = {});
    // Keeps `text` until the array is cleared, for lines that borrow their text from it.
    void keep(const QString &text);
    // A new line at i reading its text in what keep() holds, until it changes.
    TextLine *insertBorrowed(int i, QStringView text);
    // Change line i as TextLine::replace() and setText() do; the text kept is given back
    // once no line borrows from it any more.
    void replace(int i, int column, int length, QStringView text);
    void setText(int i, QStringView text);
    // Whether a text read is still kept for lines borrowing from it.
    bool keepsText() const { return !m_kept.isNull(); }
    const QString &keptText() const { return m_kept; }
    // A number that every change of the lines makes grow.
    quint64 revision() const { return m_revision; }
    // The lines changed since markUnchanged(): from `first` on, all but the last `tail`,
    // which stand as they stood then, moved only. Before any mark, all of them.
    struct Changed
    {
        int first = 0;
        int tail = 0;
    };
    Changed changedSinceMark() const { return m_changed; }
    void markUnchanged() { m_changed = Changed{size(), size()}; }
    // Deletes the line at i.
    void remove(int i);
    // Lines of so many characters in all are about to go: an index of words they would
    // put over its budget goes now, not after it was kept in step with most of them.
    void removingCharacters(qsizetype characters);
    // Deletes every line, and the index of their words.
    void clear();
    // The index of the lines' words, null until one is made. Once made it is kept in
    // step with every change of the lines, until changes have cost about as much as
    // making it did (most of a long text deleted), when it goes until made again.
    const WordIndex *words() const { return m_wordsReady ? m_words.get() : nullptr; }
    // Starts an index whose words are counted elsewhere, in a snapshot of the lines taken
    // now that holds `characters`: from here on the changes are counted apart. The
    // number returned goes to finishWords() with the count.
    quint64 startWords(qsizetype characters);
    // Makes the index of the count of startWords(`request`)'s snapshot and the changes
    // since; false, and the count dropped, when that index went meanwhile (changed past
    // its budget, the lines cleared, or started again).
    bool finishWords(quint64 request, WordIndex &&counted);
    // Makes room for `count` lines in all, so that filling the array up to that size
    // allocates nothing more and leaves no spare room.
    void reserve(int count);

private:
    int gapLength() const { return m_gapEnd - m_gapStart; }
    void moveGap(int i);
    void growGap(int extra);
    void *takeSlot(int i);
    void stoppedBorrowing(const TextLine *line, bool borrowed);
    // Line `i` changed, came or went, and the `after` lines after it did not.
    void changing(int i, int after);
    void dropSpentWords();

    // Room for one line, linked to the next free one while unused.
    union Slot {
        Slot *next;
        alignas(8) unsigned char storage[32];
    };
    void addChunk(int count);
    struct ChunkFree
    {
        void operator()(Slot *chunk) const;
    };
    using Chunk = std::unique_ptr<Slot, ChunkFree>;
    static Slot *allocateChunk(int count);

    std::vector<TextLine *> m_buffer;
    int m_gapStart = 0;
    int m_gapEnd = 0;
    std::vector<Chunk> m_chunks;
    // Lines removed leave their slot on this list, taken before the chunk's unused tail.
    Slot *m_free = nullptr;
    // The slots of the last chunk that no line has used yet.
    Slot *m_fresh = nullptr;
    Slot *m_freshEnd = nullptr;
    int m_freeCount = 0;
    int m_slotCount = 0;
    QString m_kept;
    int m_borrowers = 0;
    std::unique_ptr<WordIndex> m_words;
    quint64 m_revision = 0;
    Changed m_changed;
    // Until ready, m_words holds the changes since the snapshot of m_wordsRequest.
    bool m_wordsReady = false;
    quint64 m_wordsRequest = 0;
};

} // namespace zwwidgets
