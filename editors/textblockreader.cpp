#include "editors/textblockreader.h"

#include <QStringDecoder>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ravo {

namespace {
const qint64 blockSize = 256 * 1024;

// `bytes` decoded as UTF-8, or as Latin-1 where they are not valid UTF-8.
QString decoded(QByteArrayView bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    // Line by line, so that only the lines that are not UTF-8 read as Latin-1.
    text.clear();
    qsizetype from = 0;
    while (from < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', from);
        end = end < 0 ? bytes.size() : end + 1;
        const QByteArrayView line = bytes.sliced(from, end - from);
        QStringDecoder lineDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString lineText = lineDecoder.decode(line);
        text += lineDecoder.hasError() ? QString::fromLatin1(line) : lineText;
        from = end;
    }
    return text;
}
} // namespace

TextBlockReader::~TextBlockReader() = default;

bool TextBlockReader::open(const QString &path)
{
    // Looked at before it is opened; opened without blocking and looked at again, for a
    // file that was replaced by something else in between.
    const QByteArray name = QFile::encodeName(path);
    struct stat status;
    if (::stat(name.constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)
        || !m_file.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    m_size = status.st_size;
    return true;
}

bool TextBlockReader::readBlock(QString *text)
{
    text->clear();
    qsizetype end = -1;
    while (end < 0 && !(m_atEnd && m_pending.isEmpty())) {
        const qsizetype scanned = m_pending.size();
        if (!m_atEnd) {
            // Sized to the file, so that a small file costs a small buffer.
            const qint64 wanted = qBound(qint64(4096), m_size - m_file.pos(), blockSize);
            m_pending.resize(scanned + wanted);
            const qint64 got = m_file.read(m_pending.data() + scanned, wanted);
            m_pending.resize(scanned + qMax(got, qint64(0)));
            m_atEnd = got <= 0;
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
    *text = decoded(QByteArrayView(m_pending).first(end + 1));
    m_pending.remove(0, end + 1);
    if (text->contains(QLatin1Char('\r')))
        text->replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return true;
}

} // namespace ravo
