/*
 * Reads this process's resident memory, in megabytes, from Linux's /proc/self/statm.
 */
#pragma once
// The resident memory of the benchmark's process.

#include <QFile>
#include <QList>

#include <unistd.h>

inline qint64 residentMegabytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    // Field 1 counts resident pages; for example, 25600 pages of 4096 bytes give 100.
    return fields.value(1).toLongLong() * sysconf(_SC_PAGESIZE) / (1024 * 1024);
}
