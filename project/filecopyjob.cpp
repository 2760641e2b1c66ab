#include "project/filecopyjob.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QThread>
#include <QTimer>

#include <memory>

namespace ravo {

namespace {
// What one turn of the event loop copies.
const qint64 pieceSize = 1 << 20;
} // namespace

class FileCopyJob::Private
{
public:
    QStringList sources;
    QString folder;
    int current = -1;
    std::unique_ptr<QFile> in;
    std::unique_ptr<QSaveFile> out;
};

FileCopyJob::FileCopyJob(const QStringList &sources, const QString &folder, QObject *parent)
    : QObject(parent)
    , d(new Private)
{
    d->sources = sources;
    d->folder = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

FileCopyJob::~FileCopyJob()
{
    delete d;
}

void FileCopyJob::start()
{
    QTimer::singleShot(0, this, &FileCopyJob::step);
}

QString FileCopyJob::destination(const QString &source) const
{
    return d->folder + QFileInfo(source).fileName();
}

void FileCopyJob::step()
{
    if (!d->in) {
        if (++d->current >= d->sources.size()) {
            Q_EMIT finished();
            deleteLater();
            return;
        }
        const QString source = d->sources.at(d->current);
        d->in = std::make_unique<QFile>(source);
        d->out = std::make_unique<QSaveFile>(destination(source));
        if (!d->in->open(QIODevice::ReadOnly) || !d->out->open(QIODevice::WriteOnly)) {
            const QString error = d->in->isOpen() ? d->out->errorString() : d->in->errorString();
            Q_EMIT failed(source, destination(source), error);
            d->in.reset();
            d->out.reset();
        }
    } else {
        const QByteArray piece = d->in->read(pieceSize);
        const QString source = d->sources.at(d->current);
        const bool readOk = d->in->error() == QFileDevice::NoError;
        if (!readOk || d->out->write(piece) != piece.size()) {
            const QString error = readOk ? d->out->errorString() : d->in->errorString();
            d->out->cancelWriting();
            Q_EMIT failed(source, destination(source), error);
            d->in.reset();
            d->out.reset();
        } else if (d->in->atEnd()) {
            const QFileDevice::Permissions permissions = d->in->permissions();
            if (d->out->commit()) {
                QFile::setPermissions(destination(source), permissions);
                Q_EMIT copied(source, destination(source));
            } else {
                Q_EMIT failed(source, destination(source), d->out->errorString());
            }
            d->in.reset();
            d->out.reset();
        }
    }
    QTimer::singleShot(0, this, &FileCopyJob::step);
}

bool FileCopyJob::waitForFile(const QString &path, int steps)
{
    for (int i = 0; i < steps; ++i) {
        if (QFileInfo::exists(path))
            return true;
        QCoreApplication::processEvents();
        QThread::msleep(10);
    }
    return QFileInfo::exists(path);
}

} // namespace ravo
