#pragma once

#include <QByteArray>
#include <QString>

namespace ravo {

// Reads a file in blocks of whole lines, so that a search can look at a large file
// piece by piece, on any thread. Only regular files are opened: never FIFOs, sockets
// or devices, which could block or have effects on being read. The bytes are handed
// over as they are; decoding is left to the caller, which decodes only what it shows.
// One reader reads one file after the other, keeping its buffers: a search reads
// thousands of files, and fresh memory costs more than the reading.
class TextBlockReader
{
public:
    TextBlockReader() = default;
    ~TextBlockReader();
    Q_DISABLE_COPY(TextBlockReader)

    // Opens `path`, closing the file read before.
    bool open(const QString &path);
    // Opens the file of that name as the system has it (which need not be UTF-8).
    bool open(const QByteArray &name);

    // The next lines, each ending with "\n" (also the file's last line when the file
    // lacks one); false at the end. `bytes` keeps its buffer for the next call.
    bool readBlock(QByteArray *bytes);

private:
    int m_fd = -1;
    qint64 m_left = 0;
    QByteArray m_pending;
    bool m_atEnd = false;
};

} // namespace ravo
