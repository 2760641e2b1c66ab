#pragma once

#include "debugger/nbpytypes.h"

#include <QListWidget>

namespace ravo {

// The frame-stack page of the bottom panel: one row per frame of the last stop of a
// debugging run, "#0 in main() at app.py:12", file paths shortened below the project
// folder. The row the user moves to or chooses is reported by frameIndex().
class NBFrameStack : public QListWidget
{
    Q_OBJECT
public:
    explicit NBFrameStack(QWidget *parent, const char *name = nullptr);

    // Replaces the rows by the frames and chooses row 0: frameIndex(0), once.
    void setTrace(QList<NBStackTrace> &trace);

Q_SIGNALS:
    void frameIndex(int row);

private:
    bool filling = false;
};

} // namespace ravo
