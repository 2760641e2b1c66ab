#pragma once
// Answers the message boxes and file dialogs of a test from queues, and keeps what
// each one showed. A box without a queued answer is closed (-1), or, with
// `pressDefault`, answered with its default button as Return would; a dialog cancelled.

#include "base/utils.h"

#include <QList>
#include <QMessageBox>

struct ModalAnswers
{
    QList<Utils::MessageBoxRequest> boxes;
    QList<int> boxAnswers;
    QList<Utils::FileDialogRequest> dialogs;
    QList<Utils::FileDialogAnswer> dialogAnswers;
    bool pressDefault = false;

    void install()
    {
        Utils::setMessageBoxHandler([this](const Utils::MessageBoxRequest &request) {
            boxes.append(request);
            if (!boxAnswers.isEmpty())
                return boxAnswers.takeFirst();
            if (!pressDefault || request.defaultButton < 0)
                return -1;
            return request.buttonCodes.isEmpty() ? request.defaultButton
                                                 : request.buttonCodes.value(request.defaultButton, -1);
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
        pressDefault = false;
    }

    void answerSave(const QString &name, const QString &filter)
    {
        dialogAnswers.append({{name}, filter});
    }
};
