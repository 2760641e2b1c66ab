#pragma once
// A named pipe that no one writes to, watched: a reader that opens it waits until a
// writer comes, so the watch opens it for writing every 100 ms, which frees such a
// reader at once and tells the test that someone opened it. Code that must never wait
// on a FIFO thus fails its test in time instead of hanging it.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <atomic>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace NbTest {

class UnwrittenFifo
{
public:
    explicit UnwrittenFifo(const QString &path)
        : m_path(QFile::encodeName(path))
        , m_made(::mkfifo(m_path.constData(), 0644) == 0)
    {
        if (m_made)
            m_watch = std::thread([this] { watch(); });
    }
    ~UnwrittenFifo()
    {
        m_stop = true;
        if (m_watch.joinable())
            m_watch.join();
    }
    UnwrittenFifo(const UnwrittenFifo &) = delete;
    UnwrittenFifo &operator=(const UnwrittenFifo &) = delete;

    bool made() const { return m_made; }
    // Whether anyone had it open for reading.
    bool wasOpened() const { return m_opened; }

private:
    void watch()
    {
        while (!m_stop) {
            // Without a reader a writer that does not wait is refused (ENXIO).
            const int fd = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                m_opened = true;
                ::close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }

    QByteArray m_path;
    bool m_made = false;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_opened{false};
    std::thread m_watch;
};

} // namespace NbTest
