#pragma once

#include "pymodel/pythonparser.h"

#include <QObject>

namespace ravo {

// The outline of an editor's text, parsed on a thread of its own from a snapshot of its
// lines, so that a long text keeps the window answering. One parse runs at a time; a
// request made meanwhile waits and replaces any request waiting before it, and the
// parse it waited for is dropped: a result that arrives is always that of the newest
// text asked for, never an older one after it. A text whose checksum is that of the
// outline the parser holds for the name is not parsed again. Results are taken into
// the parser's cache on the GUI thread (announced there when new).
class OutlineWorker : public QObject
{
    Q_OBJECT
public:
    explicit OutlineWorker(QObject *parent = nullptr);
    // Waits for a parse under way.
    ~OutlineWorker() override;

    // `lines` is read on the worker's thread (an editor's linesSnapshot()).
    void parse(const Parser::LineSource &lines, const QString &fileName);
    bool isRunning() const;

Q_SIGNALS:
    // The outline of the newest text asked for, as the parser's cache holds it.
    void parsed(const QString &fileName, const ravo::PythonParser::Outline &tree);

private:
    class Private;
    Private *d;
};

} // namespace ravo
