#pragma once
// A file system without hard links and without a rename that leaves what is there: a
// small FAT image (mkfs.vfat) mounted through FUSE by fusefat, both of which
// scripts/deps installs. `reason` says why there is none; `forbidden` that the machine
// gives no FUSE device (a container may withhold it), as against a tool that failed.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <unistd.h>

namespace NbTest {

struct FatFileSystem
{
    FatFileSystem()
    {
        if (::access("/dev/fuse", R_OK | W_OK) != 0) {
            forbidden = true;
            reason = QStringLiteral("this machine gives no FUSE device (/dev/fuse)");
            return;
        }
        const QString image = dir.filePath(QStringLiteral("fat.img"));
        QFile file(image);
        if (!file.open(QIODevice::WriteOnly) || !file.resize(4 << 20) || !QDir().mkpath(mountPoint())) {
            reason = QStringLiteral("no image could be made");
            return;
        }
        file.close();
        if (!run(QStringLiteral("mkfs.vfat"), {image}))
            return;
        mounted = run(QStringLiteral("fusefat"), {QStringLiteral("-o"), QStringLiteral("rw+"), image, mountPoint()});
    }
    ~FatFileSystem()
    {
        if (mounted)
            run(QStringLiteral("fusermount"), {QStringLiteral("-u"), mountPoint()});
    }
    FatFileSystem(const FatFileSystem &) = delete;
    FatFileSystem &operator=(const FatFileSystem &) = delete;

    QString mountPoint() const { return dir.filePath(QStringLiteral("mnt")); }
    QString path(const QString &name) const { return mountPoint() + QLatin1Char('/') + name; }

    QTemporaryDir dir;
    bool mounted = false;
    bool forbidden = false;
    QString reason;

private:
    bool run(const QString &program, const QStringList &arguments)
    {
        QProcess process;
        // The file system's own process stays behind with no pipe of ours.
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
        process.start(program, arguments);
        if (process.waitForFinished(20000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
            return true;
        reason = program + QStringLiteral(" failed: ") + process.errorString();
        return false;
    }
};

} // namespace NbTest
