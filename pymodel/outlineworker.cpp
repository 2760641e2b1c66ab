/*
 * Runs one outline parse at a time on a thread, with at most one request waiting. parse() either
 * starts a thread, passing the checksum the cache already holds for the name, or stores the
 * request as the waiting one. When the thread ends, finished() either starts the waiting request
 * and drops the result, or stores the result in the cache and emits it.
 */
#include "pymodel/outlineworker.h"

#include <QThread>

#include <optional>

namespace ravo {

namespace {

struct Request
{
    Parser::LineSource lines;
    QString fileName;
};

} // namespace

class OutlineWorker::Private
{
public:
    // `unless`: the checksum of a text that needs no parse.
    void start(OutlineWorker *q, const Request &request, quint64 unless);
    void finished(OutlineWorker *q);

    QThread *thread = nullptr;
    Request running;
    quint64 runningUnless = 0;
    std::optional<Request> waiting;
    PythonParser::Parsed result;
};

OutlineWorker::OutlineWorker(QObject *parent)
    : QObject(parent)
    , d(new Private)
{
}

OutlineWorker::~OutlineWorker()
{
    if (d->thread) {
        d->thread->wait();
        delete d->thread;
    }
    delete d;
}

bool OutlineWorker::isRunning() const
{
    return d->thread != nullptr;
}

void OutlineWorker::parse(const Parser::LineSource &lines, const QString &fileName)
{
    const Request request{lines, fileName};
    if (d->thread)
        d->waiting = request;
    else
        d->start(this, request, PythonParser::self()->storedChecksum(fileName));
}

void OutlineWorker::Private::start(OutlineWorker *q, const Request &request, quint64 unless)
{
    running = request;
    runningUnless = unless;
    // While the thread runs, only the thread touches result and running; parse() writes nothing
    // but waiting.
    thread = QThread::create([this, unless] { result = PythonParser::parseApart(running.lines, running.fileName, unless); });
    connect(thread, &QThread::finished, q, [this, q] { finished(q); });
    thread->start();
}

void OutlineWorker::Private::finished(OutlineWorker *q)
{
    thread->wait();
    delete thread;
    thread = nullptr;
    PythonParser *parser = PythonParser::self();
    if (waiting) {
        const Request next = *waiting;
        waiting.reset();
        start(q, next, parser->storedChecksum(next.fileName));
        return;
    }
    // Left unparsed as known, but the cache took another text meanwhile.
    if (result.checksum == runningUnless && parser->storedChecksum(result.fileName) != result.checksum) {
        start(q, running, 0);
        return;
    }
    emit q->parsed(result.fileName, parser->store(result));
}

} // namespace ravo
