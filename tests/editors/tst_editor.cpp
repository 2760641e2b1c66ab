// The editor base class: breakpoints and the close request.

#include "tests/common/testmain.h"
#include "tests/editors/fakeeditor.h"

#include <QSignalSpy>

// TestEditor drives the editor base class through FakeEditor, whose calls list records each marker
// call it makes, so every case can check both the stored breakpoints and the calls that produced
// them.
class TestEditor : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void toggleSetsAndRemovesTheCursorLinesBreakpoint()
    {
        FakeEditor editor(nullptr);
        // Only the cursor's line, 4, reaches the breakpoint list; the column plays no part.
        editor.setCursorPosition(4, 0);
        // Each toggle flips the line's state: set, cleared, then set again, with one marker call
        // per change, in that order.
        editor.toggleBreakpoint();
        QCOMPARE(editor.breakpoints(), QList<int>{4});
        editor.toggleBreakpoint();
        QCOMPARE(editor.breakpoints(), QList<int>());
        editor.toggleBreakpoint();
        QCOMPARE(editor.breakpoints(), QList<int>{4});
        QCOMPARE(editor.calls, QStringList({"setMarker 4", "clearMarker 4", "setMarker 4"}));
    }

    void setBreakpointNeverStoresALineTwice()
    {
        FakeEditor editor(nullptr);
        editor.setBreakpoint(7);
        editor.setBreakpoint(2);
        // Setting 7 again neither adds a second 7 nor moves it behind 2, and it makes no second
        // setMarker call.
        editor.setBreakpoint(7);
        QCOMPARE(editor.breakpoints(), QList<int>({7, 2}));
        QCOMPARE(editor.calls, QStringList({"setMarker 7", "setMarker 2"}));

        // A copy: changing it leaves the editor's list alone.
        QList<int> copy = editor.breakpoints();
        copy.append(9);
        QCOMPARE(editor.breakpoints(), QList<int>({7, 2}));

        // Calls is emptied so the comparison sees only what clearBreakpoints does: one clearMarker
        // per stored line, in the order the lines were added.
        editor.calls.clear();
        editor.clearBreakpoints();
        QCOMPARE(editor.calls, QStringList({"clearMarker 7", "clearMarker 2"}));
        QVERIFY(editor.breakpoints().isEmpty());

        // Clearing an empty list makes no marker calls at all.
        editor.calls.clear();
        editor.clearBreakpoints();
        QVERIFY(editor.calls.isEmpty());
    }

    void closeRequestsOnlyAnnounceClosing()
    {
        FakeEditor editor(nullptr);
        editor.show();
        QSignalSpy closing(&editor, &ravo::Editor::closing);
        // Each close() returns false and only emits closing. The widget stays visible after both
        // calls.
        QVERIFY(!editor.close());
        QVERIFY(!editor.close());
        QCOMPARE(closing.count(), 2);
        QVERIFY(editor.isVisible());
    }

    void labelIsTheNameWithoutFolderOrUntitled()
    {
        FakeEditor editor(nullptr);
        // With no file name the label is "Untitled". Otherwise it is the part after the last
        // slash, and a name with no slash is used whole.
        QCOMPARE(editor.label(), QString("Untitled"));
        editor.setFileName("/some/where/a.py");
        QCOMPARE(editor.label(), QString("a.py"));
        editor.setFileName("plain");
        QCOMPARE(editor.label(), QString("plain"));
    }
};

NB_TEST_MAIN(TestEditor)
#include "tst_editor.moc"
