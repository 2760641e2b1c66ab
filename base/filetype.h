#pragma once

#include <QObject>

#include <functional>

class QPixmap;

namespace ravo {

// A kind of file told apart by the end of its name: a name, name endings, an icon, a
// sort order and free attributes for other components. Opening a file of the kind
// hands it to the handler another component connected, or without one to an editor.
// Every kind registers itself with the file-type registry as it is made.
class FileType : public QObject
{
    Q_OBJECT
public:
    // A null `extensions` string gives a kind without endings, which matches nothing.
    FileType(const QString &name, const QString &extensions, const QPixmap &pixmap, int order);
    ~FileType() override;

    QString name() const;
    void setName(const QString &name);
    int order() const;
    void setOrder(int order);
    void setPixmap(const QPixmap &pixmap);

    // Hands the files of this kind to `handler`, called in `receiver`'s thread while the
    // receiver lives. The kind counts as handled only once the connection is made: files
    // of a kind whose handler could not be connected (no receiver, no handler) still
    // open in an editor.
    bool connectOpenFile(QObject *receiver, const std::function<void(const QString &)> &handler);

    void setAttribute(const QString &key, const QString &value);
    bool hasAttribute(const QString &key) const;

    // Lower-cases the string and makes its space-separated pieces the endings.
    virtual void setExtensions(const QString &extensions);
    // A plain, case-sensitive suffix test: callers pass a lower-cased name.
    virtual bool matches(const QString &name) const;
    virtual const QPixmap &pixmap() const;

public Q_SLOTS:
    void open(const QString &path);

Q_SIGNALS:
    void openFile(const QString &path);

private:
    class Private;
    Private *d;
};

} // namespace ravo
