#include "editors/textblockreader.h"

#include "base/pathgate.h"
#include "base/readablefile.h"

#include <QFile>

#include <cerrno>
#include <unistd.h>

namespace ravo {

namespace {
const qint64 blockSize = 256 * 1024;
} // namespace

TextBlockReader::~TextBlockReader()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool TextBlockReader::open(const QString &path)
{
    const QByteArray name = PathGate::nameOf(path);
    return !name.isEmpty() && open(name);
}

bool TextBlockReader::open(const QByteArray &name)
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_left = 0;
    m_pending.resize(0);
    m_atEnd = false;
    qint64 size = 0;
    const int fd = ReadableFile::openDescriptor(name, nullptr, &size);
    if (fd < 0)
        return false;
    m_fd = fd;
    m_left = size;
    return true;
}

bool TextBlockReader::readBlock(QByteArray *bytes)
{
    bytes->resize(0);
    qsizetype end = -1;
    while (end < 0 && !(m_atEnd && m_pending.isEmpty())) {
        const qsizetype scanned = m_pending.size();
        if (!m_atEnd) {
            // Sized to the file, so that a small file costs a small buffer; one byte
            // more than the size left, so that the end shows without another call.
            const qint64 wanted = qBound(qint64(4096), m_left + 1, blockSize);
            m_pending.resize(scanned + wanted);
            qint64 got;
            do
                got = m_fd < 0 ? 0 : ::read(m_fd, m_pending.data() + scanned, size_t(wanted));
            while (got < 0 && errno == EINTR);
            m_pending.resize(scanned + qMax(got, qint64(0)));
            m_left -= qMax(got, qint64(0));
            m_atEnd = got <= 0 || got < wanted;
        }
        // Only the new bytes can hold a line end: the rest is one unfinished line.
        end = QByteArrayView(m_pending).sliced(scanned).lastIndexOf('\n');
        if (end >= 0)
            end += scanned;
        else if (m_atEnd && !m_pending.isEmpty()) {
            // The last line lacks its line end.
            m_pending += '\n';
            end = m_pending.size() - 1;
        }
    }
    if (end < 0)
        return false;
    // The buffers change places; only the unfinished line after the block is copied.
    bytes->swap(m_pending);
    m_pending.append(bytes->constData() + end + 1, bytes->size() - end - 1);
    bytes->truncate(end + 1);
    return true;
}

} // namespace ravo
