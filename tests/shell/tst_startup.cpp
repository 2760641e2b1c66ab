/*
 * Checks the start-up steps run around the main window: QTDIR set to the install prefix, the
 * plugin folder added to the library paths, settings opened below a key root, and the application
 * font taken from them. The slots run in declaration order and share the settings store, so the
 * default-font check relies on the earlier test removing its entry.
 */
#include "tests/common/testmain.h"

#include "base/installpaths.h"
#include "base/settings.h"
#include "base/startup.h"

#include <QFont>

using ravo::Settings;

// The steps of start-up around the main window.
class TestStartup : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void qtdirIsReplacedByThePrefix()
    {
        qputenv("QTDIR", "/opt/elsewhere");
        ravo::Startup::setInstallEnvironment();
        QCOMPARE(qEnvironmentVariable("QTDIR"), ravo::InstallPaths::prefix());
    }

    void pluginFolderComesFirstAndTheToolkitsPathsStay()
    {
        const QStringList before = QCoreApplication::libraryPaths();
        // Called twice: the count checked below must stay 1, so a repeated call may not add the
        // folder again.
        ravo::Startup::addPluginPath();
        ravo::Startup::addPluginPath();
        const QStringList after = QCoreApplication::libraryPaths();
        QCOMPARE(after.first(), ravo::InstallPaths::prefix() + "/plugins");
        QCOMPARE(after.count(after.first()), 1);
        for (const QString &path : before)
            QVERIFY2(after.contains(path), qPrintable(path));
    }

    void settingsOpenBelowTheKeyRoot()
    {
        ravo::Startup::openSettings();
        QCOMPARE(Settings::keyRoot(), QString("/nb"));
        Settings::writeEntry("/fonts/Application", "Sans,9,-1,5,50,0,0,0,0,0");
        // The store's key is the root without its slash plus the entry's key, so "/nb" and
        // "/fonts/Application" give "nb/fonts/Application".
        QCOMPARE(Settings::self()->value("nb/fonts/Application").toString(), QString("Sans,9,-1,5,50,0,0,0,0,0"));
        Settings::self()->remove("nb/fonts/Application");
    }

    void defaultApplicationFontIsUnifontOfNormalWeight()
    {
        const QFont font = ravo::Startup::applicationFont();
        QCOMPARE(font.family(), QString("Unifont"));
        QCOMPARE(font.pointSize(), 14);
        QCOMPARE(font.weight(), QFont::Normal);
        QVERIFY(!font.italic());
    }

    void storedApplicationFontIsUsed()
    {
        ravo::Startup::openSettings();
        // In Qt's font string, the weight field 75 reads back as QFont::Bold, and the next field,
        // 1, reads back as italic.
        Settings::writeEntry("/fonts/Application", "Sans Serif,11,-1,5,75,1,0,0,0,0");
        const QFont font = ravo::Startup::applicationFont();
        QCOMPARE(font.family(), QString("Sans Serif"));
        QCOMPARE(font.pointSize(), 11);
        QCOMPARE(font.weight(), QFont::Bold);
        QVERIFY(font.italic());
    }
};

NB_TEST_MAIN(TestStartup)
#include "tst_startup.moc"
