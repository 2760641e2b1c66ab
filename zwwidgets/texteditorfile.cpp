#include "zwwidgets/texteditorfile.h"

#include "zwwidgets/textdocument.h"
#include "zwwidgets/textline.h"

#include <QFile>
#include <QSaveFile>
#include <QTextStream>

namespace zwwidgets {

namespace {

const char utf8Bom[] = "\xEF\xBB\xBF";

bool fitsLatin1(const TextDocument *document)
{
    for (int i = 0; i <= document->lastLine(); ++i) {
        for (const QChar c : document->line(i)->text()) {
            if (c.unicode() > 0xff)
                return false;
        }
    }
    return true;
}

} // namespace

bool readTextFile(const QString &path, QString *text, TextFileFormat *format)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;

    QByteArrayView bytes(data);
    const bool bom = bytes.startsWith(utf8Bom);
    if (bom)
        bytes = bytes.sliced(3);
    // Keeps any further mark as a character: only the one removed here is written back.
    QStringDecoder utf8(QStringConverter::Utf8,
                        QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    QString decoded = utf8(bytes);
    if (utf8.hasError()) {
        *text = QString::fromLatin1(data);
        *format = TextFileFormat{QStringConverter::Latin1, false};
    } else {
        *text = std::move(decoded);
        *format = TextFileFormat{QStringConverter::Utf8, bom};
    }
    return true;
}

bool writeTextFile(const QString &path, TextDocument *document, TextFileFormat *format)
{
    // Checked before the file is opened, so a read-only document never touches it.
    if (document->isReadOnly())
        return false;
    TextFileFormat target = *format;
    if (target.encoding == QStringConverter::Latin1 && !fitsLatin1(document))
        target = TextFileFormat{};

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QTextStream stream(&file);
    stream.setEncoding(target.encoding);
    stream.setGenerateByteOrderMark(target.byteOrderMark);
    if (!document->save(stream))
        return false;
    if (!file.commit()) {
        // The document cleared its flag when its text went out; the file did not change.
        document->setModified(true);
        return false;
    }
    *format = target;
    return true;
}

} // namespace zwwidgets
