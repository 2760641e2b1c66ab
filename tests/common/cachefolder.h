#pragma once
// The user's cache folder moved elsewhere for the life of an object, as a test of what
// happens when it takes no file needs it.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtGlobal>

namespace NbTest {

class CacheFolder
{
public:
    explicit CacheFolder(const QString &folder)
        : m_saved(qgetenv("XDG_CACHE_HOME"))
        , m_wasSet(qEnvironmentVariableIsSet("XDG_CACHE_HOME"))
    {
        qputenv("XDG_CACHE_HOME", QFile::encodeName(folder));
    }
    ~CacheFolder()
    {
        if (m_wasSet)
            qputenv("XDG_CACHE_HOME", m_saved);
        else
            qunsetenv("XDG_CACHE_HOME");
    }
    CacheFolder(const CacheFolder &) = delete;
    CacheFolder &operator=(const CacheFolder &) = delete;

private:
    QByteArray m_saved;
    bool m_wasSet;
};

} // namespace NbTest
