#pragma once

#include <QFile>
#include <QString>

namespace ravo {

// Reads a text file in blocks of whole lines, so that a search can look at a large
// file piece by piece. Only regular files are opened: never FIFOs, sockets or
// devices, which could block or have effects on being read. A block is decoded as
// UTF-8; a line that is not valid UTF-8 is read as Latin-1, so that every byte shows.
class TextBlockReader
{
public:
    TextBlockReader() = default;
    ~TextBlockReader();
    Q_DISABLE_COPY(TextBlockReader)

    bool open(const QString &path);

    // The next lines, each ending with "\n" (also the file's last line when the file
    // lacks one), with any "\r" before the line end removed; false at the end.
    bool readBlock(QString *text);

private:
    QFile m_file;
    qint64 m_size = 0;
    QByteArray m_pending;
    bool m_atEnd = false;
};

} // namespace ravo
