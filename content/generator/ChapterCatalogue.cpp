#include "ChapterCatalogue.h"

#include <QFile>
#include <QXmlStreamReader>

#include <stdexcept>

std::vector<CatalogueRow> readChapterCatalogue(const QString &uiFile)
{
    QFile file(uiFile);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + uiFile.toStdString());

    std::vector<CatalogueRow> rows;
    QXmlStreamReader xml(&file);
    int listDepth = -1; // element depth of the list widget while inside it
    int depth = 0;
    QStringList texts; // column texts of the item being read
    bool inText = false;

    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            ++depth;
            const auto name = xml.name();
            if (name == u"widget" && xml.attributes().value(QLatin1StringView("name")) == u"ListView1")
                listDepth = depth;
            else if (listDepth > 0 && depth == listDepth + 1 && name == u"item")
                texts.clear();
            else if (listDepth > 0 && depth == listDepth + 2 && name == u"property")
                inText = xml.attributes().value(QLatin1StringView("name")) == u"text";
            else if (inText && name == u"string") {
                // Read whole, end tag included: the blanks at a name's ends are kept.
                texts.append(xml.readElementText());
                --depth;
            }
        } else if (xml.isEndElement()) {
            if (listDepth > 0 && depth == listDepth + 1 && xml.name() == u"item") {
                if (texts.size() != 3)
                    throw std::runtime_error("a chapter row without three columns in " + uiFile.toStdString());
                rows.push_back({texts[0], texts[1], texts[2]});
            }
            if (depth == listDepth)
                listDepth = -1;
            --depth;
        }
    }
    if (xml.hasError())
        throw std::runtime_error(uiFile.toStdString() + ": " + xml.errorString().toStdString());
    if (rows.empty())
        throw std::runtime_error("no chapter rows in " + uiFile.toStdString());
    return rows;
}
