#pragma once
// A main window with its editor manager over fake editors and a temporary folder, made
// anew for every test, with the message boxes and file dialogs answered from `modal`.

#include "tests/editors/fakeeditor.h"
#include "tests/editors/modalanswers.h"

#include "editors/editors.h"
#include "shell/shell.h"

#include <QTemporaryDir>

struct EditorsFixture
{
    ravo::Shell *shell = nullptr;
    ravo::Editors *editors = nullptr;
    QTemporaryDir *dir = nullptr;
    ModalAnswers modal;

    // For initTestCase.
    void setUpOnce()
    {
        useFakeEditors();
        modal.install();
    }

    // For init and cleanup.
    void setUp()
    {
        modal.clear();
        dir = new QTemporaryDir;
        shell = new ravo::Shell(nullptr, "ravo::Shell");
        editors = ravo::Editors::self();
    }

    void tearDown()
    {
        delete shell;
        delete dir;
    }
};
