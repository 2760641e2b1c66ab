#pragma once

#include "zwwidgets/wordindex.h"

#include <QObject>

class QThread;

namespace zwwidgets {

class TextLineArray;

// The index of a document's words for completion, made when first asked for: a short
// text is counted on the spot, a long one on a thread from a snapshot of its lines, while
// the lines count the changes made meanwhile apart (see TextLineArray::startWords).
class DocumentWords : public QObject
{
    Q_OBJECT
public:
    explicit DocumentWords(TextLineArray &lines);
    // Stops a count under way and waits for it.
    ~DocumentWords() override;

    // True when the index is ready; else starts making it, and ready() follows.
    bool prepare();
    // The index, made first if need be, waiting for a count under way.
    const WordIndex &index();

Q_SIGNALS:
    void ready();

private:
    void start();
    void take();

    TextLineArray &m_lines;
    QThread *m_thread = nullptr;
    quint64 m_request = 0;
    WordIndex m_counted;
};

} // namespace zwwidgets
