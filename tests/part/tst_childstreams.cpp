// A child's streams: UTF-8 split between reads, NUL bytes, and "NBKEYWORD:" requests
// that count only as whole lines, however the blocks cut them.
#include "tests/common/testmain.h"

#include "part/childstreams.h"

using ravo::ChildStreams;

class TestChildStreams : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each byte goes in alone, so the two-byte ö and ß and the three-byte € arrive split across
    // calls; the joined results still equal the whole text, so incomplete bytes must be held until
    // their character is complete.
    void characterSplitBetweenReadsArrivesWhole()
    {
        QObject process;
        ChildStreams streams(&process);
        const QByteArray text = QString::fromUtf8("größe €\n").toUtf8();
        QString shown;
        for (char byte : text)
            shown += streams.standardOutput(QByteArray(1, byte));
        QCOMPARE(shown, QString::fromUtf8("größe €\n"));

        QStringList requests;
        shown.clear();
        for (char byte : text)
            shown += streams.standardError(QByteArray(1, byte), &requests);
        QCOMPARE(shown, QString::fromUtf8("größe €\n"));
        QVERIFY(requests.isEmpty());
    }

    void nothingIsDroppedAtANulByte()
    {
        QObject process;
        ChildStreams streams(&process);
        // The length 4 is needed: without it the constructor stops at the NUL and the block would
        // be just "a".
        const QByteArray block("a\0b\n", 4);
        // The expected string adds QChar(0) separately because a literal would end at the NUL.
        QCOMPARE(streams.standardOutput(block), QString(QStringLiteral("a") + QChar(0) + QStringLiteral("b\n")));
        QStringList requests;
        // A size of 4 shows that standard error keeps the NUL as well.
        QCOMPARE(streams.standardError(block, &requests).size(), 4);
    }

    void eachProcessKeepsItsOwnState()
    {
        QObject first;
        QObject second;
        // of() gives the same object for one process and a different one for another, so each
        // process keeps its own half-read bytes.
        QCOMPARE(ChildStreams::of(&first), ChildStreams::of(&first));
        QVERIFY(ChildStreams::of(&first) != ChildStreams::of(&second));
        // Half a character in one process does not spoil the other's.
        const QByteArray euro = QString::fromUtf8("€").toUtf8();
        // Only the first of the €'s three bytes is given, so nothing can be shown yet.
        QCOMPARE(ChildStreams::of(&first)->standardOutput(euro.left(1)), QString());
        QCOMPARE(ChildStreams::of(&second)->standardOutput("x"), QString("x"));
        // The other two bytes complete the character that this process held back.
        QCOMPARE(ChildStreams::of(&first)->standardOutput(euro.mid(1)), QString::fromUtf8("€"));
    }

    void requestLines_data()
    {
        // Blocks are fed in order: "shown" is the text they return together, "requests" the lines
        // collected, and "atEnd" what finishError gives back.
        QTest::addColumn<QByteArrayList>("blocks");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QStringList>("requests");
        QTest::addColumn<QString>("atEnd");

        // The request line is withheld from the text; the list keeps its trailing blank but drops
        // the newline.
        QTest::newRow("whole line") << QByteArrayList{"NBKEYWORD:save: /home/u/p/x.py \n"} << QString()
                                    << QStringList{"NBKEYWORD:save: /home/u/p/x.py "} << QString();
        QTest::newRow("split in the keyword")
            << QByteArrayList{"NBKEY", "WORD:save:/p/a.py\nafter\n"} << "after\n"
            << QStringList{"NBKEYWORD:save:/p/a.py"} << QString();
        QTest::newRow("split in the path") << QByteArrayList{"out\nNBKEYWORD:save:/p/", "a.py\n"} << "out\n"
                                           << QStringList{"NBKEYWORD:save:/p/a.py"} << QString();
        QTest::newRow("middle of a line") << QByteArrayList{"see NBKEYWORD:save:/p/a.py\n"}
                                          << "see NBKEYWORD:save:/p/a.py\n" << QStringList() << QString();
        QTest::newRow("middle after a split line") << QByteArrayList{"see ", "NBKEYWORD:save:/p/a.py\n"}
                                                   << "see NBKEYWORD:save:/p/a.py\n" << QStringList() << QString();
        QTest::newRow("other commands are requests too")
            << QByteArrayList{"NBKEYWORD:load:/x\nNBKEYWORD:save\n"} << QString()
            << QStringList{"NBKEYWORD:load:/x", "NBKEYWORD:save"} << QString();
        // "NBK" could still begin a request, so it is held; "EY!" rules that out, and the held
        // bytes are then shown before it.
        QTest::newRow("a start that stops being one") << QByteArrayList{"NBK", "EY!\n"} << "NBKEY!\n"
                                                       << QStringList() << QString();
        // Without a final newline, the request is only known at finishError, which adds it to the
        // list and returns no text.
        QTest::newRow("request at the end of the stream")
            << QByteArrayList{"NBKEYWORD:save:/p/a.py"} << QString() << QStringList{"NBKEYWORD:save:/p/a.py"}
            << QString();
        // finishError gives back a start that was held but never completed.
        QTest::newRow("unfinished start at the end of the stream")
            << QByteArrayList{"x\nNBKEY"} << "x\n" << QStringList() << "NBKEY";
        // Text that cannot begin a request shows at once, even without a newline.
        QTest::newRow("text without a newline shows at once") << QByteArrayList{"prompt: "} << "prompt: "
                                                              << QStringList() << QString();
    }

    void requestLines()
    {
        QFETCH(QByteArrayList, blocks);
        QFETCH(QString, shown);
        QFETCH(QStringList, requests);
        QFETCH(QString, atEnd);

        QObject process;
        ChildStreams streams(&process);
        QString text;
        QStringList found;
        for (const QByteArray &block : blocks)
            text += streams.standardError(block, &found);
        QCOMPARE(text, shown);
        // finishError must run before the list is compared, because it may add the last request.
        QCOMPARE(streams.finishError(&found), atEnd);
        QCOMPARE(found, requests);
    }

    void savedPath_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("path");
        // savedPath gives a path only when the line starts with "NBKEYWORD:" and the command is
        // exactly "save". It skips empty pieces, trims blanks and a carriage return, and cuts the
        // path at the next colon.
        QTest::newRow("save") << "NBKEYWORD:save:/home/u/proj/form.ui" << "/home/u/proj/form.ui";
        QTest::newRow("blanks around the path") << "NBKEYWORD:save: /home/u/p/x.py \r" << "/home/u/p/x.py";
        QTest::newRow("empty pieces dropped") << "NBKEYWORD::save::/p/x.py" << "/p/x.py";
        QTest::newRow("a colon ends the path") << "NBKEYWORD:save:/p/x.py:junk" << "/p/x.py";
        QTest::newRow("no path") << "NBKEYWORD:save" << QString();
        QTest::newRow("other command") << "NBKEYWORD:load:/x" << QString();
        QTest::newRow("command case") << "NBKEYWORD:Save:/x" << QString();
        QTest::newRow("not a request") << "xNBKEYWORD:save:/x" << QString();
    }

    void savedPath()
    {
        QFETCH(QString, line);
        QFETCH(QString, path);
        QCOMPARE(ChildStreams::savedPath(line), path);
    }
};

NB_TEST_MAIN(TestChildStreams)
#include "tst_childstreams.moc"
