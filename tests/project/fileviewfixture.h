#pragma once
// A temporary folder to build small file trees in, with the message boxes of the file
// views answered from `modal`, and a way to wait for the file jobs a view started.

#include "tests/editors/modalanswers.h"

#include "base/utils.h"
#include "project/filecopyjob.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTextOption>
#include <QTreeWidget>
#include <QTreeWidgetItem>
#include <QUrl>

struct FileViewFixture
{
    QTemporaryDir *dir = nullptr;
    ModalAnswers modal;

    void setUp()
    {
        modal.install();
        modal.clear();
        dir = new QTemporaryDir;
    }

    void tearDown()
    {
        delete dir;
        dir = nullptr;
    }

    // The absolute path of `relative` below the temporary folder.
    QString path(const QString &relative = QString()) const
    {
        return relative.isEmpty() ? dir->path() : dir->path() + QLatin1Char('/') + relative;
    }

    // Makes a file (and its folders) holding `text`.
    QString file(const QString &relative, const QByteArray &text = "x")
    {
        const QString full = path(relative);
        QDir().mkpath(QFileInfo(full).absolutePath());
        QFile out(full);
        if (out.open(QIODevice::WriteOnly))
            out.write(text);
        return full;
    }

    QString folder(const QString &relative)
    {
        QDir().mkpath(path(relative));
        return path(relative);
    }

    static QByteArray contents(const QString &path)
    {
        QFile in(path);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("<missing>");
    }

    // Waits until every job that `owner` started has ended, been handled and gone; a job
    // still there after `timeout` ms fails the test, so that no later check of files
    // "left unchanged" passes while it runs on.
    static void waitForJobs(QObject *owner, int timeout = 10000)
    {
        QTRY_VERIFY2_WITH_TIMEOUT(owner->findChildren<ravo::FileCopyJob *>().isEmpty(),
                                  "a file job was still running after the wait", timeout);
    }

    // Drags the local paths (or raw URLs) onto `target` of `view` with `action`, as a
    // drop from this or another program arrives; true when the drop was accepted.
    static bool drop(QTreeWidget *view, const QList<QUrl> &urls, QTreeWidgetItem *target, Qt::DropAction action)
    {
        QMimeData data;
        data.setUrls(urls);
        const QPoint pos = view->visualItemRect(target).center();
        QDragEnterEvent enter(pos, action, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(view->viewport(), &enter);
        QDragMoveEvent move(pos, action, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(view->viewport(), &move);
        QDropEvent dropped(pos, action, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(view->viewport(), &dropped);
        waitForJobs(view);
        return dropped.isAccepted();
    }

    // The texts of the children of `parent` (the top level when null), in order.
    static QStringList texts(QTreeWidget *view, QTreeWidgetItem *parent = nullptr)
    {
        QStringList list;
        const int count = parent ? parent->childCount() : view->topLevelItemCount();
        for (int i = 0; i < count; ++i)
            list.append((parent ? parent->child(i) : view->topLevelItem(i))->text(0));
        return list;
    }

    // Whether the rich text of a box shows whole in a box as wide as boxes always are:
    // it wraps, as the box's label wraps, at blanks and the places a long name may
    // break, into lines that all fit.
    static bool fitsInABox(const QString &html)
    {
        QTextDocument document;
        document.setDefaultFont(QApplication::font("QMessageBox"));
        QTextOption wrapping = document.defaultTextOption();
        wrapping.setWrapMode(QTextOption::WordWrap);
        document.setDefaultTextOption(wrapping);
        document.setHtml(html);
        document.setTextWidth(Utils::widestWordInBox());
        return document.idealWidth() <= Utils::widestWordInBox();
    }

    // The words a rich box text shows, blanks as blanks.
    static QString shownText(const QString &html)
    {
        QTextDocument document;
        document.setHtml(html);
        return document.toPlainText().remove(QChar(0x200B)).replace(QChar::Nbsp, QLatin1Char(' '));
    }

    static QTreeWidgetItem *child(QTreeWidget *view, QTreeWidgetItem *parent, const QString &text)
    {
        const int count = parent ? parent->childCount() : view->topLevelItemCount();
        for (int i = 0; i < count; ++i) {
            QTreeWidgetItem *item = parent ? parent->child(i) : view->topLevelItem(i);
            if (item->text(0) == text)
                return item;
        }
        return nullptr;
    }
};
