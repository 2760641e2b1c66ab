// nb_picturetool MAPPING ICON_FOLDER OUT_FOLDER
// Writes every picture the mapping table names into OUT_FOLDER as NAME.png, taken from
// an icon theme or drawn, and pictures.qrc listing them under the prefix "/pictures".
// Any fault (a theme picture missing, a name without a size, no drawing) stops the
// build.
#include "drawings.h"
#include "themepicture.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QTextStream>

#include <cstdio>

namespace {

// Thrown by every step of the build. run prefixes it with the mapping file and line, and main
// prints it and exits with 1.
struct Failure
{
    QString message;
};

// The size a name carries ("16x24_Run", "nimbrel-48"), or the one the table gives.
QSize pictureSize(const QString &name, const QString &given)
{
    // A size prefix in the name wins over a third field. For example, "16x24_Run" gives 16 by 24
    // and ignores any "32x32" given beside it. Next comes a "WxH" third field, then a program icon
    // name such as "nimbrel-48", which gives 48 by 48. Anything else throws.
    static const QRegularExpression sized(QStringLiteral("^(\\d+)x(\\d+)_"));
    static const QRegularExpression programIcon(QStringLiteral("^(?:nimbrel|folian)-(\\d+)$"));
    static const QRegularExpression explicitSize(QStringLiteral("^(\\d+)x(\\d+)$"));
    QRegularExpressionMatch match = sized.match(name);
    if (!match.hasMatch())
        match = explicitSize.match(given);
    if (match.hasMatch())
        return QSize(match.captured(1).toInt(), match.captured(2).toInt());
    match = programIcon.match(name);
    if (match.hasMatch())
        return QSize(match.captured(1).toInt(), match.captured(1).toInt());
    throw Failure{QStringLiteral("no size for %1").arg(name)};
}

// The fields are a name, a source and an optional size; fields.value(2) is empty when the size is
// absent and matches no size pattern. A source of "draw" asks the drawings, and any other source
// is a path inside the icon folder.
QImage makePicture(const QStringList &fields, const QString &iconFolder)
{
    const QString &name = fields.at(0);
    const QString &source = fields.at(1);
    if (source == QLatin1String("draw")) {
        const QImage image = drawPicture(name, pictureSize(name, fields.value(2)));
        if (image.isNull())
            throw Failure{QStringLiteral("no drawing for %1").arg(name)};
        return image;
    }
    const QString path = iconFolder + QLatin1Char('/') + source;
    const QImage image = themePicture(path, pictureSize(name, fields.value(2)));
    if (image.isNull())
        throw Failure{QStringLiteral("theme picture %1 for %2 not found").arg(path, name)};
    return image;
}

// QSaveFile writes to a temporary file and replaces the target only on commit, so a failed write
// leaves the previous file in place.
void writeFile(const QString &path, const QByteArray &data)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
        throw Failure{QStringLiteral("cannot write %1").arg(path)};
}

void run(const QString &mappingPath, const QString &iconFolder, const QString &outFolder)
{
    QFile mapping(mappingPath);
    if (!mapping.open(QIODevice::ReadOnly | QIODevice::Text))
        throw Failure{QStringLiteral("cannot read %1").arg(mappingPath)};
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(outFolder))
        throw Failure{QStringLiteral("cannot create %1").arg(outFolder)};

    // The qrc text is written only after every line has succeeded, so a failure anywhere leaves no
    // new pictures.qrc.
    QByteArray qrc = "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n<qresource prefix=\"/pictures\">\n";
    // A repeated name would overwrite the same PNG and list it twice in the qrc, so it is an error
    // instead.
    QSet<QString> seen;
    int lineNumber = 0;
    QTextStream in(&mapping);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        // Counts blank and comment lines too, so messages point at the file's real line numbers.
        ++lineNumber;
        // Checked after trimming, so indented comments and lines of only whitespace are skipped as
        // well.
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // Trimming first keeps a leading empty field out of the split.
        const QStringList fields = line.split(QRegularExpression(QStringLiteral("\\s+")));
        try {
            if (fields.size() < 2)
                throw Failure{QStringLiteral("a name and a source expected")};
            if (seen.contains(fields.at(0)))
                throw Failure{QStringLiteral("%1 named twice").arg(fields.at(0))};
            seen.insert(fields.at(0));
            const QString file = fields.at(0) + QStringLiteral(".png");
            if (!makePicture(fields, iconFolder).save(outFolder + QLatin1Char('/') + file, "PNG"))
                throw Failure{QStringLiteral("cannot write %1").arg(file)};
            qrc += "  <file>" + file.toUtf8() + "</file>\n";
        } catch (const Failure &failure) {
            throw Failure{QStringLiteral("%1:%2: %3").arg(mappingPath).arg(lineNumber).arg(failure.message)};
        }
    }
    qrc += "</qresource>\n</RCC>\n";
    writeFile(outFolder + QStringLiteral("/pictures.qrc"), qrc);
}

} // namespace

int main(int argc, char **argv)
{
    // A QGuiApplication must exist before QFont and QFontMetricsF can be used, and programName
    // uses both.
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: nb_picturetool MAPPING ICON_FOLDER OUT_FOLDER\n");
        // Exit status 2 is a usage error; a build failure gives 1.
        return 2;
    }
    try {
        run(args.at(1), args.at(2), args.at(3));
    } catch (const Failure &failure) {
        std::fprintf(stderr, "nb_picturetool: error: %s\n", qPrintable(failure.message));
        return 1;
    }
    return 0;
}
