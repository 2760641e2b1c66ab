#pragma once
// Waiting, in a freeze case, for the outline of a file.

#include "bench/freeze/freezecase.h"

#include "pymodel/pythonparser.h"

// Calls `done` once the parser stores a new outline of the file.
inline void whenReparsed(const QString &path, const FreezeRun::Done &done)
{
    auto *connection = new QMetaObject::Connection;
    *connection = QObject::connect(ravo::PythonParser::self(), &ravo::PythonParser::reparsed,
                                   [connection, path, done](const QString &fileName) {
                                       if (fileName != path)
                                           return;
                                       QObject::disconnect(*connection);
                                       delete connection;
                                       done();
                                   });
}
