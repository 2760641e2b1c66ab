#include "part/formnames.h"

#include "part/pythoncode.h"

#include <QXmlStreamReader>

namespace FormNames {

Names of(const QByteArray &form)
{
    static const QStringList named = {QStringLiteral("widget"), QStringLiteral("layout"), QStringLiteral("action"),
                                      QStringLiteral("actiongroup"), QStringLiteral("buttongroup")};
    Names names;
    QString topWidget;
    QXmlStreamReader reader(form);
    int depth = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::EndElement)
            --depth;
        if (token != QXmlStreamReader::StartElement)
            continue;
        ++depth;
        const QString tag = reader.name().toString();
        // The form's own class, as pyuic reads it: the last <class> at the top, its text as
        // it stands; a custom widget's <class> names a C++ class.
        if (depth == 2 && tag == QLatin1String("class")) {
            names.formClass = reader.readElementText(QXmlStreamReader::SkipChildElements);
            --depth;
            continue;
        }
        const QString name = reader.attributes().value(QLatin1String("name")).toString();
        if (depth == 2 && tag == QLatin1String("widget") && topWidget.isNull())
            topWidget = name;
        if (!name.isEmpty() && named.contains(tag))
            names.objects.append(name);
    }
    // Without one pyuic names the form's class by its top widget.
    if (names.formClass.isEmpty())
        names.formClass = topWidget;
    return names;
}

Names ofFile(const QString &path)
{
    return of(PythonCode::bytesOfFile(path));
}

} // namespace FormNames
