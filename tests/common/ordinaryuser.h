#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QPair>
#include <QString>

#include <sys/stat.h>
#include <unistd.h>

// Run as root, the process acts as the ordinary user "nobody" for the life of this
// object, so that permissions keep it out as they keep a user out (for root, a file
// without permissions stays readable). The folders above `path` are opened for passing
// through meanwhile, so the user reaches it as its owner would. Elsewhere it does nothing.
class OrdinaryUser
{
public:
    explicit OrdinaryUser(const QString &path)
    {
        if (::geteuid() != 0)
            return;
        for (QString folder = QFileInfo(path).absolutePath(); folder != QDir::rootPath();
             folder = QFileInfo(folder).absolutePath()) {
            struct stat status;
            const QByteArray name = QFile::encodeName(folder);
            // Its group stays root's: the group's bit counts for it too.
            const mode_t pass = S_IXGRP | S_IXOTH;
            if (::stat(name.constData(), &status) == 0 && (status.st_mode & pass) != pass) {
                ::chmod(name.constData(), (status.st_mode & 07777) | pass);
                m_opened.append({name, status.st_mode & 07777});
            }
        }
        // Real and effective (access() checks the real one); the saved user stays root,
        // so the destructor can come back.
        m_switched = ::setresuid(65534, 65534, 0) == 0;
    }
    ~OrdinaryUser()
    {
        if (m_switched)
            (void)::setresuid(0, 0, 0);
        for (const auto &folder : std::as_const(m_opened))
            ::chmod(folder.first.constData(), folder.second);
    }
    OrdinaryUser(const OrdinaryUser &) = delete;
    OrdinaryUser &operator=(const OrdinaryUser &) = delete;

private:
    QList<QPair<QByteArray, mode_t>> m_opened;
    bool m_switched = false;
};
