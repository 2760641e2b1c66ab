/*
 * Checks the picture lookup `Utils::icon` against a table of every expected picture name, grouped
 * by pixel size. Each name must load at its size with at least one visible pixel, and a second
 * call must return the same pointer. An unknown name must give a non-null pointer to a null pixmap
 * and be logged once. Those log lines are collected by a message handler that is installed only
 * around the lookups and then restored. A last test makes 500 missing lookups and checks that a
 * pixmap handed out earlier keeps its address and cache key.
 */
#include "tests/common/testmain.h"

#include "base/utils.h"

#include <QFile>
#include <QPixmap>

namespace {

// One size with all the names expected at it; each data row takes its size from its group.
struct SizeClass
{
    QSize size;
    QStringList names;
};

// Every picture the programs ask for, by size.
const QList<SizeClass> &pictures()
{
    // Built on the first call only, so the returned reference stays valid for the whole run.
    static const QList<SizeClass> table = {
        {{16, 16},
         {"16x16_Back", "16x16_Bookmark", "16x16_Breakpoint", "16x16_CheckForPlugIns", "16x16_Continue",
          "16x16_Copy", "16x16_Cpp", "16x16_Cut", "16x16_Delete", "16x16_Designer", "16x16_DocFile",
          "16x16_DocFolder", "16x16_DocFolderOpen", "16x16_Down", "16x16_EditorSetup", "16x16_File",
          "16x16_FileExplorer", "16x16_Find", "16x16_FindInFiles", "16x16_FindNext", "16x16_FindTool",
          "16x16_Folder", "16x16_FolderHome", "16x16_FolderLocked", "16x16_FolderOpen", "16x16_FontSetup",
          "16x16_Forward", "16x16_GeneralOptions", "16x16_H", "16x16_HtmlFiles", "16x16_Image", "16x16_Indent",
          "16x16_Java", "16x16_Javascript", "16x16_Left", "16x16_Messages", "16x16_Netscape", "16x16_New",
          "16x16_NewForm", "16x16_Open", "16x16_Paste", "16x16_Php", "16x16_Print", "16x16_Project",
          "16x16_Folian", "16x16_Pyfile", "16x16_PythonConsole", "16x16_Qt3", "16x16_Redo", "16x16_Reload",
          "16x16_RemoveBookmark", "16x16_Replace", "16x16_Right", "16x16_Save", "16x16_ScanForNewFiles",
          "16x16_ShowBottomPanel", "16x16_ShowLeftPanel", "16x16_SortName", "16x16_SortNumber",
          "16x16_Spelling", "16x16_Sql", "16x16_Stack", "16x16_StepInto", "16x16_StepOver", "16x16_Stop",
          "16x16_StopDebug", "16x16_Txt", "16x16_Ui", "16x16_Undo", "16x16_Unindent", "16x16_Up",
          "16x16_Watch", "16x16_Www", "16x16_contentsClass", "16x16_contentsClassCustom",
          "16x16_contentsClassQObject", "16x16_contentsClassQWidget", "16x16_contentsProtectedMethod",
          "16x16_contentsProtectedSlot", "16x16_contentsPublicMethod", "16x16_contentsPublicSlot",
          "16x16_contentsRelatedMethod", "16x16_contentsSignal", "16x16_contentsStaticMethod",
          "16x16_contentsVar", "16x16_disconnect", "16x16_previewSetup", "nimbrel-16", "pyparser_class",
          "pyparser_method", "pyparser_methodPrivate"}},
        {{16, 24}, {"16x24_Run", "16x24_RunProject"}},
        {{22, 22},
         {"22x22_Breakpoint", "22x22_Classes", "22x22_Continue", "22x22_Copy", "22x22_Cut", "22x22_Designer",
          "22x22_Drive", "22x22_FileExplorer", "22x22_Find", "22x22_FindInFiles", "22x22_FindNext",
          "22x22_Folder", "22x22_FolderLocked", "22x22_FolderOpen", "22x22_FolderRed", "22x22_FolderRedOpen",
          "22x22_Home", "22x22_New", "22x22_NewForm", "22x22_NewProject", "22x22_Open", "22x22_Paste",
          "22x22_Preview", "22x22_Project", "22x22_Folian", "22x22_Redo", "22x22_Save", "22x22_StepInto",
          "22x22_StepNext", "22x22_StepOver", "22x22_Stop", "22x22_StopDebug", "22x22_ToEditor", "22x22_Undo",
          "22x22_Watch", "22x22_activatePreview", "nimbrel-22"}},
        {{32, 32}, {"32x32_Clean", "nimbrel-32", "logo32"}},
        {{48, 48},
         {"48x48_console", "48x48_dialog_bot", "48x48_dialog_rht", "48x48_dialog_tab", "48x48_empty",
          "48x48_mdi", "48x48_sdi", "nimbrel-48"}},
        {{64, 64}, {"nimbrel-64"}},
        {{128, 128}, {"nimbrel-128"}},
        {{480, 300}, {"splash"}},
        {{140, 312}, {"about_left"}},
        {{356, 96}, {"about_top"}},
        {{164, 300},
         {"newprojet_wizard_1", "newprojet_wizard_2_1", "newprojet_wizard_2_2", "newprojet_wizard_2_3",
          "newprojet_wizard_2_4"}},
    };
    return table;
}

// Counts the debug lines of the picture lookup.
QStringList *notFoundLines = nullptr;
// The handler that `qInstallMessageHandler` returned; it is put back after the lookups and gets
// every message not collected here.
QtMessageHandler previousHandler = nullptr;

void countNotFound(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Collects a message only while `notFoundLines` is set and the message starts with the
    // lookup's prefix; every other message goes on to the previous handler, so Qt's own output is
    // not swallowed.
    if (notFoundLines && message.startsWith(QLatin1String("Utils::icon: ")))
        notFoundLines->append(message);
    else
        previousHandler(type, context, message);
}

} // namespace

class TestPictures : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The collection is registered at start-up, for the forms that name pictures by path.
    void collectionIsThereFromTheStart()
    {
        QVERIFY(QFile::exists(QStringLiteral(":/pictures/16x16_Find.png")));
        // 140x312 is the size the table gives `about_left`, read here straight from the resource
        // path without going through the lookup.
        QCOMPARE(QImage(QStringLiteral(":/pictures/about_left.png")).size(), QSize(140, 312));
    }

    void everyPictureHasItsSize_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        int count = 0;
        for (const SizeClass &sizeClass : pictures()) {
            for (const QString &name : sizeClass.names) {
                QTest::newRow(qPrintable(name)) << name << sizeClass.size;
                ++count;
            }
        }
        // The table must list exactly 151 names, so adding or dropping a picture without changing
        // this count fails the test.
        QCOMPARE(count, 151); // the collection's 148 and the file tree's three
    }

    void everyPictureHasItsSize()
    {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        const QPixmap *pixmap = Utils::icon(name);
        QVERIFY(pixmap);
        QVERIFY(!pixmap->isNull());
        QCOMPARE(pixmap->size(), size);
        // Not a blank canvas.
        const QImage image = pixmap->toImage();
        bool painted = false;
        // Stops at the first pixel with alpha above zero, so an image that is fully transparent
        // fails.
        for (int y = 0; y < image.height() && !painted; ++y) {
            for (int x = 0; x < image.width() && !painted; ++x)
                painted = qAlpha(image.pixel(x, y)) > 0;
        }
        QVERIFY(painted);
        // Pointer equality shows that the second call was served from the cache rather than
        // loading again.
        QCOMPARE(Utils::icon(name), pixmap); // the same pixmap from the cache
    }

    void missingPictureIsReportedOnce_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("unknown") << "16x16_NoSuchPicture";
        // The match is exact, so a different letter case counts as missing.
        QTest::newRow("other letter case") << "16x16_find";
        // The lookup appends ".png" itself, so this is reported as "16x16_Find.png.png not found".
        QTest::newRow("with extension") << "16x16_Find.png";
        // An empty name is looked up as ".png" and reported like any other missing name.
        QTest::newRow("empty") << "";
    }

    void missingPictureIsReportedOnce()
    {
        QFETCH(QString, name);
        QStringList lines;
        notFoundLines = &lines;
        // The handler is installed just before the two lookups and restored right after, so only
        // their messages are counted.
        previousHandler = qInstallMessageHandler(countNotFound);
        const QPixmap *first = Utils::icon(name);
        const QPixmap *second = Utils::icon(name);
        qInstallMessageHandler(previousHandler);
        notFoundLines = nullptr;
        QVERIFY(first);
        // A missing name still gives a pointer the caller can dereference, to a null pixmap.
        QVERIFY(first->isNull());
        QCOMPARE(second, first);
        // Two calls but one line: the second call finds the failed name in the cache and does not
        // report it again.
        QCOMPARE(lines, QStringList{QStringLiteral("Utils::icon: ") + name + QStringLiteral(".png not found")});
    }

    void pixmapsKeepTheirAddresses()
    {
        // Many later lookups must not move a pixmap handed out before.
        const QPixmap *find = Utils::icon(QStringLiteral("16x16_Find"));
        const qint64 key = find->cacheKey();
        QStringList lines;
        notFoundLines = &lines;
        previousHandler = qInstallMessageHandler(countNotFound);
        // 500 distinct missing names each add an entry and a log line, so 500 lines show that each
        // one was new.
        for (int i = 0; i < 500; ++i)
            Utils::icon(QStringLiteral("missing-%1").arg(i));
        qInstallMessageHandler(previousHandler);
        notFoundLines = nullptr;
        QCOMPARE(lines.size(), 500);
        QCOMPARE(Utils::icon(QStringLiteral("16x16_Find")), find);
        // The same cache key shows that the pixmap at that address was not replaced while the
        // cache grew.
        QCOMPARE(find->cacheKey(), key);
        QCOMPARE(find->size(), QSize(16, 16));
    }
};

NB_TEST_MAIN(TestPictures)
#include "tst_pictures.moc"
