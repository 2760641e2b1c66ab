// The project tree's sort mode is restored from "/project/sortMode" when the part is
// made and written back when it goes.
#include "tests/common/mainwindow.h"
#include "tests/editors/modalanswers.h"
#include "tests/part/partfixture.h"

#include "base/action.h"
#include "base/settings.h"
#include "project/domlistview.h"
#include "project/project.h"
#include "shell/shell.h"

using ravo::Action;
using ravo::Settings;

class TestSortMode : public QObject
{
    Q_OBJECT

    ModalAnswers m_answers;

private Q_SLOTS:
    void restoredAtStartAndWrittenAtExit()
    {
        m_answers.install();
        // Written before the shell is made, so the value is read when the part is made; 1 is read
        // as sorting by name.
        Settings::writeEntry(QStringLiteral("/project/sortMode"), 1);
        ravo::Shell *shell = NbTest::mainWindow();
        QCOMPARE(ravo::Project::self()->view()->sortAttribute(), QString("name"));
        // Sorting by name is checked for both classes and functions, and sorting by line number is
        // left unchecked.
        QVERIFY(Action::find("Project/pyclass/sortByName")->isChecked());
        QVERIFY(Action::find("Project/pyfunction/sortByName")->isChecked());
        QVERIFY(!Action::find("Project/pyfunction/sortByLineNumber")->isChecked());

        // Choosing line-number order and then deleting the shell must write 0 back.
        Action::find("Project/pyclass/sortByLineNumber")->trigger();
        delete shell;
        QCOMPARE(Settings::readNumEntry(QStringLiteral("/project/sortMode"), -1), 0);
    }
};

NB_TEST_MAIN(TestSortMode)
#include "tst_sortmode.moc"
