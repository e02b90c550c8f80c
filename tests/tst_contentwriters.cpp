// What the content generator refuses to write: a verse index record the
// search could not split, or rich text the introductions cannot carry.

#include "IntroductionWriter.h"
#include "PageWriter.h"
#include "VerseIndexWriter.h"

#include <QTest>

namespace {

Scripture scriptureWithVerse(const QString &english)
{
    Scripture scripture;
    scripture.chapters.push_back({1, "Al-Fatihah", "The Opener", "meccan", {{1, u"\u0628"_qs, "first"}}});
    scripture.chapters.push_back(
        {2, "Al-Baqarah", "The Cow", "medinan", {{1, u"\u0628"_qs, "one"}, {2, u"\u0628"_qs, english}}});
    return scripture;
}

} // namespace

class TestContentWriters : public QObject
{
    Q_OBJECT

private slots:
    void licenceNameFromItsFile_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        QTest::newRow("a Creative Commons licence, titled without the name")
            << "Attribution-ShareAlike 4.0 International\n\n====\nCreative Commons Attribution-ShareAlike 4.0\n"
               "International Public License\n"
            << "Creative Commons Attribution-ShareAlike 4.0 International";
        QTest::newRow("blank lines and blanks before the title")
            << "\n  \n  Attribution 4.0 International \r\nCreative Commons Attribution 4.0 International Public License"
            << "Creative Commons Attribution 4.0 International";
        QTest::newRow("titled with the name already")
            << "Creative Commons Attribution-ShareAlike 4.0 International\nCreative Commons "
               "Attribution-ShareAlike 4.0 International Public License"
            << "Creative Commons Attribution-ShareAlike 4.0 International";
        QTest::newRow("another licence") << "MIT License\n\nCopyright (c) 2020 Someone"
                                         << "MIT License";
        QTest::newRow("a title that names no Creative Commons licence")
            << "Attribution-ShareAlike 4.0 International\nSome other terms"
            << "Attribution-ShareAlike 4.0 International";
    }

    void licenceNameFromItsFile()
    {
        QFETCH(QString, text);
        QFETCH(QString, name);
        QCOMPARE(licenceName(text), name);
    }

    void licenceFileWithoutTitleIsRefused()
    {
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, licenceName(QString()));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, licenceName(QStringLiteral(" \n\t\n")));
    }

    void verseIndexStopsOnWhatItCannotCarry_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("field separator") << "alpha | beta";
        QTest::newRow("backslash") << "alpha \\ beta";
        QTest::newRow("opening brace") << "alpha { beta";
        QTest::newRow("closing brace") << "alpha } beta";
        QTest::newRow("line break") << "alpha\nbeta";
        QTest::newRow("outside Windows-1252") << QString::fromUtf8("alpha \u0100 beta");
    }

    void verseIndexStopsOnWhatItCannotCarry()
    {
        QFETCH(QString, text);
        try {
            verseIndex(scriptureWithVerse(text));
            QFAIL("the verse index took a text it cannot carry");
        } catch (const std::runtime_error &error) {
            QVERIFY2(QByteArray(error.what()).contains("chapter 2, verse 2"), error.what());
        }
    }

    void verseIndexRecords()
    {
        QCOMPARE(QByteArray::fromStdString(verseIndex(scriptureWithVerse(QString::fromUtf8("caf\u00E9 \u2026")))),
                 QByteArray("1|1|first\r\n2|1|one\r\n2|2|caf\xE9 \x85"));
    }

    void pagesEscapeMarkupInTheTranslation()
    {
        const Scripture scripture = scriptureWithVerse("say \"x < y & z\"");
        const std::string page = chapterPage(scripture, scripture.chapters[1], {"2", "Al-Baqarah", "The Cow"});
        QVERIFY(page.find("say &quot;x &lt; y &amp; z&quot;") != std::string::npos);
        QVERIFY(page.find("&#1576;") != std::string::npos);
    }

    void introductionRefusesRichTextCharacters()
    {
        Scripture scripture = scriptureWithVerse("a {bold} claim");
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, chapterIntroduction(scripture.chapters[1]));
        scripture.chapters[1].verses[1].english = "a plain claim";
        QVERIFY(chapterIntroduction(scripture.chapters[1]).find("2. a plain claim\\par") != std::string::npos);
    }
};

QTEST_GUILESS_MAIN(TestContentWriters)
#include "tst_contentwriters.moc"
