#pragma once

#include <QByteArray>

namespace ravo {

// A small file in the cache folder that names a file this program is making (the new
// file of a save, a kept copy), written before that file exists and locked while the
// work on it goes on. A crash drops the lock, so what a crashed save left can be told
// from what a running save of any process is making, and from anyone else's files.
class HeldRecord
{
public:
    HeldRecord() = default;
    ~HeldRecord();
    HeldRecord(const HeldRecord &) = delete;
    HeldRecord &operator=(const HeldRecord &) = delete;

    // Makes the record at `path`, which must not exist yet, and holds it; false with
    // errno set (EEXIST when the name is taken).
    bool create(const QByteArray &path);
    // Holds an existing record that nobody holds; false, with errno set, when it is in
    // use (EWOULDBLOCK) or gone (ENOENT, also when another came under its name).
    bool take(const QByteArray &path);

    // Replaces the text; with `durable`, also flushed to the disk. False with errno set.
    bool write(const QByteArray &text, bool durable = false);
    // Adds to the end of the text, so a failure leaves the text there was.
    bool append(const QByteArray &text, bool durable = false);
    QByteArray read() const;
    // Seconds since it was last written.
    qint64 age() const;

    // Lets go of it; the file stays.
    void release();
    // Removes the file and lets go of it.
    void remove();

private:
    bool writeFrom(qint64 offset, const QByteArray &text, bool durable);

    QByteArray m_path;
    int m_fd = -1;
};

} // namespace ravo
