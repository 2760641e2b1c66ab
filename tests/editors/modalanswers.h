#pragma once
// Answers the message boxes and file dialogs of a test from queues, and keeps what
// each one showed. A box without a queued answer is closed (-1), a dialog cancelled.

#include "base/utils.h"

#include <QList>
#include <QMessageBox>

struct ModalAnswers
{
    QList<Utils::MessageBoxRequest> boxes;
    QList<int> boxAnswers;
    QList<Utils::FileDialogRequest> dialogs;
    QList<Utils::FileDialogAnswer> dialogAnswers;

    void install()
    {
        Utils::setMessageBoxHandler([this](const Utils::MessageBoxRequest &request) {
            boxes.append(request);
            return boxAnswers.isEmpty() ? -1 : boxAnswers.takeFirst();
        });
        Utils::setFileDialogHandler([this](const Utils::FileDialogRequest &request) {
            dialogs.append(request);
            return dialogAnswers.isEmpty() ? Utils::FileDialogAnswer() : dialogAnswers.takeFirst();
        });
    }

    void clear()
    {
        boxes.clear();
        boxAnswers.clear();
        dialogs.clear();
        dialogAnswers.clear();
    }

    void answerSave(const QString &name, const QString &filter)
    {
        dialogAnswers.append({{name}, filter});
    }
};
