#include "base/pathgate.h"

#include "base/filewriting.h"
#include "base/systemname.h"
#include "base/utils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileSystemWatcher>
#include <QProcess>

#include <cstdlib>

#include <sys/stat.h>
#include <unistd.h>

namespace ravo::PathGate {

namespace {

// What realpath() makes of `path`; empty when it fails.
QByteArray systemRealPath(const QByteArray &path)
{
    char *resolved = ::realpath(path.constData(), nullptr);
    if (!resolved)
        return {};
    QByteArray real(resolved);
    ::free(resolved);
    return real;
}

// `path` as realpath() resolves it, the part of its end that does not exist yet kept as
// it is; empty when nothing on it can be resolved. `*whole`: all of it was resolved,
// as realpath() of `path` itself gives it.
QByteArray resolvedName(const QByteArray &path, bool *whole = nullptr)
{
    QByteArray head = path;
    QByteArray tail;
    if (whole)
        *whole = false;
    for (;;) {
        if (const QByteArray real = systemRealPath(head); !real.isEmpty()) {
            if (whole)
                *whole = tail.isEmpty();
            return tail.isEmpty() ? real : (real.endsWith('/') ? real : real + '/') + tail;
        }
        if (errno != ENOENT && errno != ENOTDIR)
            return {};
        const QByteArray folder = folderOf(head);
        if (folder == head)
            return {};
        const QByteArray name = head.mid(folder.size() + (folder.endsWith('/') ? 0 : 1));
        tail = tail.isEmpty() ? name : name + '/' + tail;
        head = folder;
    }
}

// `text` with each U+0000 written out as the byte it is ("\\x00").
QString withNulShown(const QString &text)
{
    return QString(text).replace(QChar(0), QLatin1String("\\x00"));
}

// The bytes of `path` when they are its own and lead through no link to a name that is
// no UTF-8; else empty, with why in `*refused`. `*canonical`: the path passed with its
// links, "." and ".." resolved, empty when it names nothing.
QByteArray passedName(const QString &path, SystemName::Refusal *refused, QByteArray *canonical = nullptr)
{
    SystemName::Refusal refusal;
    if (!SystemName::usable(path))
        refusal.name = SystemName::shownPath(path);
    else if (path.contains(QChar(0)))
        refusal.name = withNulShown(path);
    else if (const QString other = SystemName::hiddenBehind(path); !other.isEmpty())
        refusal = {path, other};
    QByteArray bytes;
    if (refusal.isEmpty()) {
        bytes = QFile::encodeName(path);
        // The system follows the links on the way by their bytes; the real name they
        // reach is what every later path of the file (a canonical one, a title) holds.
        bool whole = false;
        const QByteArray real = resolvedName(bytes, &whole);
        if (!real.isValidUtf8())
            refusal.name = SystemName::shownBytes(real);
        else if (canonical && whole)
            *canonical = real;
    }
    if (refusal.isEmpty())
        return bytes;
    if (refused)
        *refused = refusal;
    return {};
}

int errorOf(bool done)
{
    return done ? 0 : errno;
}

// The box that refuses `path`, as `refusal` names it.
void refuseBox(const QString &path, const SystemName::Refusal &refusal)
{
    if (refusalOf(path) == refused) {
        SystemName::refuse(refusal);
        return;
    }
    Utils::information(QCoreApplication::translate("ravo::PathGate", "Files"),
                       Utils::richText(QCoreApplication::translate("ravo::PathGate",
                                                                   "Can't&nbsp;use&nbsp;<b>'%1'</b>:<br>%2"),
                                       refusal.name, reason(refusedNul)));
}

} // namespace

QByteArray folderOf(const QByteArray &name)
{
    const qsizetype slash = name.lastIndexOf('/');
    return slash < 0 ? QByteArray(".") : name.left(qMax(slash, qsizetype(1)));
}

QByteArray nameOf(const QString &path, SystemName::Refusal *refused)
{
    return path.isEmpty() ? QByteArray() : passedName(path, refused);
}

int refusalOf(const QString &path)
{
    return SystemName::usable(path) && path.contains(QChar(0)) ? refusedNul : refused;
}

bool checked(const QString &path)
{
    SystemName::Refusal refused;
    if (path.isEmpty() || !nameOf(path, &refused).isEmpty())
        return true;
    refuseBox(path, refused);
    return false;
}

QString reason(int error)
{
    if (error == refused)
        return QCoreApplication::translate("ravo::PathGate",
                                           "Its name, or a name beside it that would be taken for it, is not UTF-8.");
    if (error == refusedNul)
        return QCoreApplication::translate("ravo::PathGate",
                                           "Its name holds the character U+0000, where the system ends a name, so it "
                                           "would be taken for another name.");
    return qt_error_string(error);
}

QString canonical(const QString &path, SystemName::Refusal *refused)
{
    QByteArray real;
    if (path.isEmpty() || passedName(path, refused, &real).isEmpty())
        return QString();
    return QFile::decodeName(real);
}

QByteArray writeTarget(const QString &path, SystemName::Refusal *refused)
{
    QByteArray real;
    const QByteArray name = path.isEmpty() ? QByteArray() : passedName(path, refused, &real);
    struct stat info;
    if (name.isEmpty() || ::lstat(name.constData(), &info) != 0 || !S_ISLNK(info.st_mode))
        return name;
    // A link is followed, so the file it names is replaced and the link stays; one that
    // leads nowhere makes the file it names.
    QByteArray target = real;
    QByteArray text;
    if (target.isEmpty() && readLink(path, &text))
        target = resolvedName(text.startsWith('/') ? text : folderOf(name) + '/' + text);
    if (target.isValidUtf8())
        return target;
    if (refused)
        *refused = {SystemName::shownBytes(target), QString()};
    return {};
}

bool readLink(const QString &path, QByteArray *text)
{
    const QByteArray name = nameOf(path);
    if (name.isEmpty()) {
        errno = refusalOf(path);
        return false;
    }
    for (size_t size = 256;; size *= 2) {
        text->resize(qsizetype(size));
        const ssize_t n = ::readlink(name.constData(), text->data(), size);
        if (n < 0)
            return false;
        if (size_t(n) < size) {
            text->resize(n);
            return true;
        }
    }
}

int remove(const QString &path)
{
    const QByteArray name = nameOf(path);
    return name.isEmpty() ? refusalOf(path) : errorOf(::unlink(name.constData()) == 0);
}

int removeFolder(const QString &path)
{
    const QByteArray name = nameOf(path);
    return name.isEmpty() ? refusalOf(path) : errorOf(::rmdir(name.constData()) == 0);
}

int makeFolder(const QString &path)
{
    const QByteArray name = nameOf(path);
    return name.isEmpty() ? refusalOf(path) : errorOf(::mkdir(name.constData(), 0777) == 0);
}

int makeFolders(const QString &path)
{
    const QByteArray name = nameOf(QDir::cleanPath(path));
    if (name.isEmpty())
        return refusalOf(path);
    struct stat info;
    if (::stat(name.constData(), &info) == 0)
        return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
    if (errno != ENOENT)
        return errno;
    const QByteArray parent = folderOf(name);
    if (parent != name) {
        if (const int error = makeFolders(QFile::decodeName(parent)))
            return error;
    }
    return ::mkdir(name.constData(), 0777) == 0 || errno == EEXIST ? 0 : errno;
}

int makeLink(const QByteArray &text, const QString &path)
{
    const QByteArray name = nameOf(path);
    return name.isEmpty() ? refusalOf(path) : errorOf(::symlink(text.constData(), name.constData()) == 0);
}

int rename(const QString &from, const QString &to)
{
    const QByteArray source = nameOf(from);
    const QByteArray target = nameOf(to);
    if (source.isEmpty() || target.isEmpty())
        return refusalOf(source.isEmpty() ? from : to);
    return renameWithoutReplacing(source, target);
}

int renameOver(const QString &from, const QString &to)
{
    const QByteArray source = nameOf(from);
    const QByteArray target = nameOf(to);
    if (source.isEmpty() || target.isEmpty())
        return refusalOf(source.isEmpty() ? from : to);
    return errorOf(::rename(source.constData(), target.constData()) == 0);
}

bool watch(QFileSystemWatcher *watcher, const QString &path)
{
    return !nameOf(path).isEmpty() && watcher->addPath(path);
}

bool start(QProcess *process, const QString &program, const QStringList &arguments)
{
    QString refusedPath;
    SystemName::Refusal refusal;
    // A name without a folder is looked up on PATH by the system's rules, and an
    // argument that is no absolute path is the program's to read: only their characters
    // can be judged here.
    const auto judge = [&](const QString &text, bool isPath) {
        if (!refusal.isEmpty())
            return;
        if (isPath)
            nameOf(text, &refusal);
        else if (!SystemName::usable(text))
            refusal.name = SystemName::shownPath(text);
        else if (text.contains(QChar(0)))
            refusal.name = withNulShown(text);
        if (!refusal.isEmpty())
            refusedPath = text;
    };
    judge(program, program.contains(QLatin1Char('/')));
    if (!process->workingDirectory().isEmpty())
        judge(process->workingDirectory(), true);
    for (const QString &argument : arguments)
        judge(argument, argument.startsWith(QLatin1Char('/')));
    if (!refusal.isEmpty()) {
        refuseBox(refusedPath, refusal);
        return false;
    }
    process->start(program, arguments);
    return true;
}

} // namespace ravo::PathGate
