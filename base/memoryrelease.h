#pragma once

#include <QObject>

class QTimer;

namespace ravo {

// Hands the memory the allocator holds free back to the system once a burst of frees
// is over. Closing many editors frees their memory, but the C library keeps most of it
// mapped (scattered free blocks, the pools of threads that parsed and indexed), so the
// process stayed as large as with the files open.
class MemoryRelease : public QObject
{
    Q_OBJECT

public:
    static MemoryRelease *self();
    // Asks for a release after the last of a burst of calls.
    void releaseSoon();
    // Hands the free memory back at once; callable on any thread.
    static void handBack();

signals:
    void released();

private:
    MemoryRelease();
    void release();

    QTimer *m_timer;
};

} // namespace ravo
