#include "zwwidgets/documentwords.h"

#include "zwwidgets/textlinearray.h"
#include "zwwidgets/textsnapshot.h"

#include <QThread>

#include <memory>

namespace zwwidgets {

namespace {

// A text up to this many characters is counted on the spot (some 20 ms).
constexpr qsizetype countedOnTheSpot = 1 << 19;

void countWords(const TextSnapshot &snapshot, WordIndex *counted)
{
    int lines = 0;
    bool stopped = false;
    snapshot.readLines([&](QStringView line) {
        if (++lines % 4096 == 0)
            stopped = stopped || QThread::currentThread()->isInterruptionRequested();
        if (!stopped)
            counted->addLine(line);
    });
}

} // namespace

DocumentWords::DocumentWords(TextLineArray &lines)
    : m_lines(lines)
{
}

DocumentWords::~DocumentWords()
{
    if (m_thread) {
        m_thread->requestInterruption();
        m_thread->wait();
        delete m_thread;
    }
}

bool DocumentWords::prepare()
{
    if (!m_lines.words() && !m_thread)
        start();
    return m_lines.words() != nullptr;
}

const WordIndex &DocumentWords::index()
{
    // A count dropped by a change starts again; none comes while this waits.
    while (!m_lines.words()) {
        if (!m_thread)
            start();
        if (m_thread)
            take();
    }
    return *m_lines.words();
}

void DocumentWords::start()
{
    const auto snapshot = std::make_shared<const TextSnapshot>(m_lines);
    m_request = m_lines.startWords(snapshot->characters());
    m_counted = WordIndex();
    if (snapshot->characters() <= countedOnTheSpot) {
        countWords(*snapshot, &m_counted);
        m_lines.finishWords(m_request, std::move(m_counted));
        return;
    }
    m_thread = QThread::create([this, snapshot] { countWords(*snapshot, &m_counted); });
    // Once taken (index() waits for it), a later count may run when this arrives.
    connect(m_thread, &QThread::finished, this, [this, request = m_request] {
        if (m_thread && m_request == request)
            take();
    });
    m_thread->start();
}

void DocumentWords::take()
{
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    if (!m_lines.finishWords(m_request, std::move(m_counted)))
        start();
    if (m_lines.words())
        emit ready();
}

} // namespace zwwidgets
