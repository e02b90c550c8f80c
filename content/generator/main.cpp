// Writes the program's embedded content from the scripture data package and
// the chapter rows stored with the main window's layout:
//   S0 .. S114   the home page and the chapter pages
//   I0 .. I114   the introductions
//   SEARCH       the verse index
//   STYLE_CSS    the style sheet
// Usage: velmora-content-generator <quran-json folder> <MainForm.ui> <output folder>

#include "AtomicFile.h"
#include "ChapterCatalogue.h"
#include "DataSources.h"
#include "IntroductionWriter.h"
#include "PageWriter.h"
#include "ScriptureData.h"
#include "Translations.h"
#include "VerseIndexWriter.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>
#include <optional>
#include <stdexcept>

namespace {

void writeResource(const QDir &folder, const QString &name, const std::string &bytes)
{
    // Checked to the last byte: a full disk must stop the build, not leave a
    // shortened page to be embedded.
    const QString fileName = folder.filePath(name);
    try {
        writeFileAtomically(fileName, QByteArray(bytes.data(), qsizetype(bytes.size())));
    } catch (const EFileWriteError &failure) {
        throw std::runtime_error("cannot write " + fileName.toStdString() + ": " + failure.what());
    }
}

void generate(const QString &packageDir, const QString &uiFile, const QString &outputDir)
{
    const Scripture scripture = loadScripture(packageDir);
    const std::vector<DataSource> sources = loadDataSources(packageDir);
    const std::vector<CatalogueRow> rows = readChapterCatalogue(uiFile);
    if (rows.size() != scripture.chapters.size() + 1)
        throw std::runtime_error("the chapter index has " + std::to_string(rows.size())
                                 + " rows, not one per chapter and the home row");

    QDir output(outputDir);
    if (!output.mkpath(QStringLiteral(".")))
        throw std::runtime_error("cannot create " + outputDir.toStdString());

    writeResource(output, QStringLiteral("S0"), homePage(scripture));
    writeResource(output, QStringLiteral("I0"), bookIntroduction(scripture, sources));
    for (const ScriptureChapter &chapter : scripture.chapters) {
        const CatalogueRow &row = rows[std::size_t(chapter.number)];
        if (row.caption != QString::number(chapter.number))
            throw std::runtime_error("row " + std::to_string(chapter.number) + " of the chapter index has the caption "
                                     + row.caption.toStdString());
        writeResource(output, u'S' + row.caption, chapterPage(scripture, chapter, row));
        writeResource(output, u'I' + row.caption, chapterIntroduction(chapter));
    }
    writeResource(output, QStringLiteral("SEARCH"), verseIndex(scripture));
    // Every other translation: its chapter pages and its verse index, and
    // the Arabic they share, which the Arabic search reads too.
    writeResource(output, QStringLiteral("ARABIC"), arabicVerses(scripture));
    for (const TranslationLanguage &language : TranslationLanguages) {
        const std::string suffix = translationSuffix(language).toStdString();
        if (suffix.empty())
            continue;
        const TranslationTexts texts = loadTranslation(packageDir, scripture, language.dataFile, language.verseKey);
        for (const ScriptureChapter &chapter : scripture.chapters) {
            const CatalogueRow &row = rows[std::size_t(chapter.number)];
            writeResource(output, QString::fromStdString("S" + row.caption.toStdString() + suffix),
                          translatedChapterPage(scripture, chapter, row, language, texts));
        }
        writeResource(output, QString::fromStdString("SEARCH" + suffix), translatedVerseIndex(scripture, texts));
    }
    writeResource(output, QStringLiteral("STYLE_CSS"), styleSheet());
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: %s <quran-json folder> <MainForm.ui> <output folder>\n", argv[0]);
        return 2;
    }
    try {
        generate(args[1], args[2], args[3]);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "content generator: %s\n", error.what());
        return 1;
    }
    return 0;
}
