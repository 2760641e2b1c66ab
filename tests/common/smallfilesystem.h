#pragma once
// A full disk for tests: a small tmpfs mounted on a temporary folder, filled up to its
// last block. Mounting needs root; `reason` says why there is none otherwise.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <sys/mount.h>
#include <unistd.h>

namespace NbTest {

struct SmallFileSystem
{
    SmallFileSystem()
    {
        if (geteuid() != 0) {
            reason = QStringLiteral("mounting a small file system needs root");
            return;
        }
        const QByteArray where = QFile::encodeName(dir.path());
        if (::mount("tmpfs", where.constData(), "tmpfs", 0, "size=256k,mode=0777") != 0) {
            reason = QStringLiteral("tmpfs cannot be mounted here");
            return;
        }
        mounted = true;
    }
    ~SmallFileSystem()
    {
        if (mounted)
            ::umount2(QFile::encodeName(dir.path()).constData(), MNT_DETACH);
    }
    QString path(const QString &name) const { return dir.path() + QLatin1Char('/') + name; }
    // Takes every free block; the files written before keep theirs.
    void fill() const
    {
        QFile filler(path(QStringLiteral(".filler")));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return;
        const QByteArray block(4096, 'f');
        while (filler.write(block) == block.size()) {
        }
    }

    // Mounts it again read-only, as a disk whose errors made the system stop writing.
    bool makeReadOnly() const
    {
        return ::mount(nullptr, QFile::encodeName(dir.path()).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

    QTemporaryDir dir;
    bool mounted = false;
    QString reason;
};

} // namespace NbTest
