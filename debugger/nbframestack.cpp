#include "debugger/nbframestack.h"

#include "debugger/projectlink.h"

#include "base/systemname.h"

namespace ravo {

NBFrameStack::NBFrameStack(QWidget *parent, const char *name)
    : QListWidget(parent)
{
    setObjectName(QString::fromUtf8(name));
    setLineWidth(1);
    // Emptying the list makes no row current: that is no choice.
    connect(this, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && !filling)
            emit frameIndex(row);
    });
    connect(this, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) { emit frameIndex(row(item)); });
}

void NBFrameStack::setTrace(QList<NBStackTrace> &trace)
{
    // A stop chooses its row once: each choice asks the interpreter for the frame's values.
    filling = true;
    clear();
    const QString folder = ProjectLink::isOpen() ? ProjectLink::projectDir() : QString();
    for (int i = 0; i < trace.size(); ++i) {
        const NBStackTrace &frame = trace.at(i);
        QString file = SystemName::shownPath(frame.file);
        if (!folder.isEmpty() && file.startsWith(folder))
            file.remove(0, folder.size() + 1);
        const QString place = QStringLiteral(" at %1:%2").arg(file).arg(frame.line);
        QString text = QLatin1Char('#') + QString::number(i);
        if (!frame.function.isEmpty())
            text += QStringLiteral(" in ") + frame.function + QStringLiteral("()");
        addItem(text + place);
    }
    setCurrentRow(0);
    filling = false;
    emit frameIndex(0);
}

} // namespace ravo
