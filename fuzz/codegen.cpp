// What the code generators read: a Python file (pyuic's module of a form, or the
// subclass file stubs are added to) as its outline, then stubs put at the end of each
// class. The outline read from the file whole and from its lines one by one must be
// the same; the line of a class must be its "class" line in the file's bytes; adding
// stubs (to a class that takes them) must leave every other byte as it was. Its text as
// Python reads it, written back in its coding, reads the same. Its classes, their bases
// followed as Add main.py follows them, give an answer whatever rings or chains they
// form. The decorator's import goes in as one line at a line start, every other byte
// kept. Read as a form, the names pyuic would write are judged, a module's name never
// more loosely than a name in the code.
#include "fuzz/fuzzsupport.h"

#include "base/pythoncoding.h"

#include "part/formnames.h"
#include "part/projectclasses.h"
#include "part/pythoncode.h"
#include "part/pythonimports.h"
#include "part/pythonname.h"
#include "pymodel/node.h"
#include "pymodel/pythonparser.h"

#include <QFile>
#include <QTemporaryDir>

namespace {
ravo::PythonParser *parser = nullptr;
QTemporaryDir *folder = nullptr;
const QByteArray stubs = "    def added(self):\n        pass\n";

// The lines of `text` as Python ends them: at LF, CRLF and a lone CR.
template<typename Text>
QList<Text> pythonLines(const Text &text)
{
    QList<Text> lines;
    qsizetype start = 0;
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (text.at(at) != '\n' && text.at(at) != '\r')
            continue;
        lines.append(text.mid(start, at - start));
        if (text.at(at) == '\r' && at + 1 < text.size() && text.at(at + 1) == '\n')
            ++at;
        start = at + 1;
    }
    lines.append(text.mid(start));
    return lines;
}

QString describe(const ravo::Node *node)
{
    QString out;
    for (; node; node = node->next) {
        out += QStringLiteral("%1 %2 %3 %4 (%5) [").arg(node->kind).arg(node->start).arg(node->line).arg(node->name,
                                                                                                      node->bases);
        out += describe(node->firstChild) + QStringLiteral("]\n");
    }
    return out;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::startApplication();
    parser = new ravo::PythonParser(nullptr);
    folder = new QTemporaryDir;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString path = folder->filePath(QStringLiteral("form.py"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return 0;
    file.close();

    const ravo::PythonParser::Outline outline = parser->parseFileShared(path);
    const QString source = ravo::PythonParser::readSource(path);
    const QStringList lines = source.split(QLatin1Char('\n'));
    const ravo::PythonParser::Outline byLines = parser->parseLines(
        [&lines](const ravo::Parser::LineReader &read) {
            for (const QString &line : lines)
                read(line);
        },
        QStringLiteral("lines.py"));
    if (describe(byLines.data()) != describe(outline.data()))
        FuzzSupport::fail("an outline read by lines differs", describe(outline.data()), describe(byLines.data()));

    // The file's text as Python reads it, which the generators work on, is the text
    // that writing it back in its coding gives again.
    QByteArray text;
    const bool read = ravo::PythonCoding::fileAsUtf8(bytes, &text);
    QByteArray written;
    QByteArray again;
    if (read && !(ravo::PythonCoding::utf8AsFile(text, &written) && ravo::PythonCoding::fileAsUtf8(written, &again)
                  && again == text))
        FuzzSupport::fail("a file's text read in its coding is not what its bytes give again", QString::fromUtf8(text),
                          QString::fromUtf8(again));

    // Stubs go in with the file's own line end.
    const QByteArray end = PythonCode::lineEndOf(bytes);
    const QByteArray fileStubs = PythonCode::withLineEndsOf(bytes, stubs);
    // Lines are counted as Python counts them, in the outline and by the generators.
    const QList<QByteArray> byteLines = pythonLines(read ? text : bytes);
    const QStringList sourceLines = pythonLines(source);
    for (const ravo::Node *node = outline.data(); node; node = node->next) {
        if (node->kind != ravo::Node::Class)
            continue;
        // The generator counts lines in the text read, and adds stubs to the file's bytes.
        if (pythonLines(source.left(node->start)).size() - 1 != node->line)
            FuzzSupport::fail("a class's line is not its line in the text", node->name, QString::number(node->line));
        QString lineRead = QString::fromUtf8(byteLines.value(node->line));
        if (lineRead.startsWith(QChar(0xfeff)))
            lineRead.remove(0, 1);
        if (read && lineRead != sourceLines.value(node->line))
            FuzzSupport::fail("a class's line is another line in the file", sourceLines.value(node->line), lineRead);
        const QByteArray changed = PythonCode::insertAtEndOfClass(bytes, node->line, stubs);
        // A class whose body stands on its class line takes no stubs.
        if (changed.isNull())
            continue;
        // A last line without its line end gets one before the stubs.
        const qsizetype at = changed.indexOf(end + fileStubs);
        const QByteArray restored = at < 0 ? QByteArray() : QByteArray(changed).remove(at, end.size() + fileStubs.size());
        const bool ended = restored == bytes + end && !bytes.endsWith(end.back())
            && at + end.size() + fileStubs.size() == changed.size();
        if (at < 0 || (restored != bytes && !ended))
            FuzzSupport::fail("adding stubs changes other bytes", QString::fromUtf8(bytes), QString::fromUtf8(changed));
        PythonCode::subclassText(QStringLiteral("    "), true, node->name + QStringLiteral("Impl"), node->name,
                                 QStringLiteral("form"), {QStringLiteral("accept")},
                                 {{QStringLiteral("accept"), {QString()}}});
    }

    // The import is one line put in whole.
    const QByteArray imported = PythonCode::withSlotImport(bytes);
    if (imported != bytes) {
        const qsizetype at = PythonImports::importPlace(bytes);
        const QByteArray line = PythonCode::withLineEndsOf(bytes, "from PyQt6.QtCore import pyqtSlot\n");
        const qsizetype added = imported.size() - bytes.size();
        if ((added != line.size() && added != line.size() + end.size()) || !imported.mid(at, added).endsWith(line)
            || imported.left(at) != bytes.left(at) || imported.mid(at + added) != bytes.mid(at)
            || (at > 0 && at < bytes.size() && bytes.at(at - 1) != '\n' && bytes.at(at - 1) != '\r' && at != 3))
            FuzzSupport::fail("the import changes other bytes", QString::fromUtf8(bytes), QString::fromUtf8(imported));
    }

    const FormNames::Names form = FormNames::of(bytes);
    for (const QString &name : form.objects + QStringList{form.formClass}) {
        const bool asName = PythonName::flaw(name, PythonName::Name).isEmpty();
        if (!asName && PythonName::flaw(name, PythonName::Module).isEmpty())
            FuzzSupport::fail("a module's name is judged more loosely than a name", name, QString());
        if (!asName && PythonName::flaw(name, PythonName::FormClass).isEmpty())
            FuzzSupport::fail("a form's class is judged more loosely than a name", name, QString());
    }

    const ravo::ProjectClasses classes({path});
    for (const ravo::Node *node = outline.data(); node; node = node->next) {
        if (classes.find(node->name, path, node->line + 1).node->line > node->line)
            FuzzSupport::fail("a name as its line runs finds a later definition", node->name, path);
        if (classes.find(node->name, path).node->line < node->line)
            FuzzSupport::fail("a name finds an earlier definition than Python binds", node->name, path);
    }
    const QList<ravo::ProjectClasses::Definition> widgets =
        classes.widgets({QStringLiteral("QDialog"), QStringLiteral("QWidget")});
    const ravo::ProjectClasses::Definition main = classes.mainClass(widgets);
    if (!widgets.isEmpty() && !main.node)
        FuzzSupport::fail("no main class among widgets", QString::number(widgets.size()), path);
    return 0;
}
