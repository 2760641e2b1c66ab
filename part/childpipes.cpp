#include "part/childpipes.h"

#include <QSocketNotifier>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace ravo {

namespace {
// What one turn of the event loop takes from a stream, so that a program writing
// without end leaves the window time to paint between turns.
constexpr qsizetype readPerTurn = 1 << 20;

// A descriptor above the standard three, so that handing the writing ends to 1 and 2
// in the child can never close one of them before it is copied.
int aboveStandard(int fd)
{
    if (fd < 0 || fd > 2)
        return fd;
    const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
    ::close(fd);
    return moved;
}
} // namespace

ChildPipes::ChildPipes(QProcess *process)
    : QObject(process)
{
}

ChildPipes::~ChildPipes()
{
    for (Stream &stream : m_streams) {
        closeEnd(stream.readEnd);
        closeEnd(stream.writeEnd);
    }
}

ChildPipes *ChildPipes::attach(QProcess *process, QString *reason)
{
    auto *pipes = new ChildPipes(process);
    for (const QProcess::ProcessChannel channel : {QProcess::StandardOutput, QProcess::StandardError}) {
        Stream &stream = pipes->m_streams[channel];
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0) {
            *reason = qt_error_string(errno);
            delete pipes;
            return nullptr;
        }
        stream.readEnd = ends[0];
        stream.writeEnd = aboveStandard(ends[1]);
        if (stream.writeEnd < 0) {
            *reason = qt_error_string(errno);
            delete pipes;
            return nullptr;
        }
        ::fcntl(stream.readEnd, F_SETFL, ::fcntl(stream.readEnd, F_GETFL) | O_NONBLOCK);
        stream.notifier = new QSocketNotifier(stream.readEnd, QSocketNotifier::Read, pipes);
        connect(stream.notifier, &QSocketNotifier::activated, pipes, [pipes, channel] { pipes->readFrom(channel); });
    }
    // The process object opens no channels of its own for the two streams; in the
    // child, after its fork, the writing ends become 1 and 2 (dup2 leaves them open
    // across the exec, the originals close there).
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    const int out = pipes->m_streams[QProcess::StandardOutput].writeEnd;
    const int err = pipes->m_streams[QProcess::StandardError].writeEnd;
    process->setChildProcessModifier([out, err] {
        ::dup2(out, STDOUT_FILENO);
        ::dup2(err, STDERR_FILENO);
    });
    return pipes;
}

ChildPipes *ChildPipes::of(const QObject *process)
{
    return process ? process->findChild<ChildPipes *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void ChildPipes::started()
{
    for (Stream &stream : m_streams)
        closeEnd(stream.writeEnd);
}

QByteArray ChildPipes::readAll(QProcess::ProcessChannel channel)
{
    return std::exchange(m_streams[channel].read, QByteArray());
}

bool ChildPipes::atEnd() const
{
    return m_streams[0].readEnd < 0 && m_streams[1].readEnd < 0;
}

void ChildPipes::readFrom(QProcess::ProcessChannel channel)
{
    Stream &stream = m_streams[channel];
    if (stream.readEnd < 0)
        return;
    char buffer[65536];
    qsizetype taken = 0;
    bool ended = false;
    while (taken < readPerTurn) {
        const ssize_t count = ::read(stream.readEnd, buffer, sizeof buffer);
        if (count > 0) {
            stream.read.append(buffer, count);
            taken += count;
        } else if (count < 0 && errno == EINTR) {
            continue;
        } else {
            // Nothing more for now, or the end: no writer is left (or the pipe failed,
            // which ends it as well).
            ended = count == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
            break;
        }
    }
    if (ended) {
        stream.notifier->setEnabled(false);
        stream.notifier->deleteLater();
        stream.notifier = nullptr;
        closeEnd(stream.readEnd);
    }
    if (taken > 0) {
        if (channel == QProcess::StandardOutput)
            Q_EMIT readyReadStandardOutput();
        else
            Q_EMIT readyReadStandardError();
    }
    if (ended)
        Q_EMIT closed(channel);
}

void ChildPipes::closeEnd(int &fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

} // namespace ravo
