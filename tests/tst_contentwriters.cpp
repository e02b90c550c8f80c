// What the content generator refuses to write: a verse index record the
// search could not split, rich text the introductions cannot carry, or a
// book without a credit for each of its texts; and how it mends the faults
// of the data's translations.

#include "DataSources.h"
#include "IntroductionWriter.h"
#include "PageWriter.h"
#include "TranslationMends.h"
#include "VerseIndexWriter.h"

#include <QTest>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

Scripture scriptureWithVerse(const QString &english)
{
    Scripture scripture;
    scripture.chapters.push_back({1, u"Al-Fatihah"_s, u"The Opener"_s, u"meccan"_s, {{1, u"\u0628"_qs, u"first"_s}}});
    scripture.chapters.push_back(
        {2, u"Al-Baqarah"_s, u"The Cow"_s, u"medinan"_s, {{1, u"\u0628"_qs, u"one"_s}, {2, u"\u0628"_qs, english}}});
    return scripture;
}

// A README with a "Data Source" section of the package's two forms of line,
// followed by another section.
const QString Readme =
    QStringLiteral("# Data\n"
                   "\n"
                   "* The Bengali translation is sourced from nowhere in particular.\n"
                   "\n"
                   "## Data Source\n"
                   "\n"
                   "* The Uthmani Quran text is from [The Encyclopedia](https://example.org/home).\n"
                   "* The Spanish translation is authored by Muhammad Isa Garc\u00eda, and it's sourced from "
                   "[tanzil.net](https://tanzil.net/trans/es.garcia).\n"
                   "* Some words about the data that name no text.\n"
                   "* The English transliteration is from [tanzil.net](https://tanzil.net/trans/en.transliteration).\n"
                   "\n"
                   "## License\n"
                   "\n"
                   "* The French translation is authored by Nobody, and it's sourced from [x](https://x.org).\n");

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
        const Scripture scripture = scriptureWithVerse(u"say \"x < y & z\""_s);
        const std::string page = chapterPage(scripture, scripture.chapters[1], {u"2"_s, u"Al-Baqarah"_s, u"The Cow"_s});
        QVERIFY(page.find("say &quot;x &lt; y &amp; z&quot;") != std::string::npos);
        QVERIFY(page.find("&#1576;") != std::string::npos);
    }

    void introductionRefusesRichTextCharacters()
    {
        Scripture scripture = scriptureWithVerse(u"a {bold} claim"_s);
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, chapterIntroduction(scripture.chapters[1]));
        scripture.chapters[1].verses[1].english = u"a plain claim"_s;
        QVERIFY(chapterIntroduction(scripture.chapters[1]).find("2. a plain claim\\par") != std::string::npos);
    }

    // Each form the broken references take is read as the letter it names;
    // a number outside the Bengali block, or a "?" that ends a question, is
    // left alone.
    void bengaliReferencesRead_data()
    {
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("read");
        QTest::newRow("after U+A9A3") << u"\u0995\u09A4\u09C3\uA9A32453; \u09A8"_qs
                                      << u"\u0995\u09A4\u09C3\u0995 \u09A8"_qs;
        QTest::newRow("U+07E6 and #") << u"\u0995\u07E6#2468;"_qs << u"\u0995\u09A4"_qs;
        QTest::newRow("U+02E6 and #") << u"\u09A4\u09BE\u02E6#2503;"_qs << u"\u09A4\u09BE\u09C7"_qs;
        QTest::newRow("U+6826 and #") << u"\u0995\u6826#2438;"_qs << u"\u0995\u0986"_qs;
        QTest::newRow("question mark") << u"\u09A5?2480;"_qs << u"\u09A5\u09B0"_qs;
        QTest::newRow("question mark, leading 2 lost") << u"\u099C?482;\u09BF"_qs << u"\u099C\u09B2\u09BF"_qs;
        QTest::newRow("the danda") << u"\u09B9\u09C7\u07E6#2404; \u09A8"_qs << u"\u09B9\u09C7\u0964 \u09A8"_qs;
        QTest::newRow("two in a row") << u"\uA9A32453;\uA9A32454;"_qs << u"\u0995\u0996"_qs;
        QTest::newRow("not a Bengali letter") << u"\uA9A32300; ?1234;"_qs << u"\uA9A32300; ?1234;"_qs;
        QTest::newRow("a question") << u"\u0995? \u0996"_qs << u"\u0995? \u0996"_qs;
    }

    void bengaliReferencesRead()
    {
        QFETCH(QString, data);
        QFETCH(QString, read);
        QCOMPARE(repairedReferences(data), read);
    }

    // A note's number goes, with one of the blanks around it; numbers in
    // parentheses stay.
    void noteNumbersLeftOut_data()
    {
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("shown");
        QTest::newRow("glued to a word") << "Kursi-Nya96) meliputi"
                                         << "Kursi-Nya meliputi";
        QTest::newRow("after punctuation") << "mereka,9) pengli"
                                           << "mereka, pengli";
        QTest::newRow("between blanks") << "yang mungkar. 137) Dan"
                                        << "yang mungkar. Dan";
        QTest::newRow("glued on both sides") << "sedekah.107)Allah"
                                             << "sedekah. Allah";
        QTest::newRow("before a closing parenthesis") << "(ingin dipuji9)) di"
                                                      << "(ingin dipuji) di";
        QTest::newRow("at the end") << "Ma`jūj499)"
                                    << "Ma`jūj";
        QTest::newRow("two") << "a6) b7) c"
                             << "a b c";
        QTest::newRow("a number in parentheses") << "ayat (1) dan (23)"
                                                 << "ayat (1) dan (23)";
    }

    void noteNumbersLeftOut()
    {
        QFETCH(QString, data);
        QFETCH(QString, shown);
        QCOMPARE(withoutNoteNumbers(data), shown);
    }

    // A listed mend whose text the verse no longer holds stops the build;
    // another verse of the same file is given back as it is.
    void mendThatFindsNothingStops()
    {
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, mendedTranslationText("quran_fr.json", 5, 106, u"la Salat"_s));
        QCOMPARE(mendedTranslationText("quran_fr.json", 5, 105, u"la Sal?t"_s), u"la Sal?t"_qs);
        QCOMPARE(mendedTranslationText("quran_fr.json", 5, 106, u"après la Sal?t, puis"_s), u"après la Salât, puis"_qs);
        QCOMPARE(mendedTranslationText("quran_id.json", 2, 119, u"pertang\u00AD\u00ADgung6)"_qs), u"pertanggung"_qs);
    }

    void dataSourcesFromTheReadme()
    {
        const std::vector<DataSource> sources = parseDataSources(Readme);
        QCOMPARE(sources.size(), std::size_t(3));
        QCOMPARE(sources[0].text, u"Uthmani Quran text"_s);
        QCOMPARE(sources[0].translator, QString());
        QCOMPARE(sources[0].sourceName, u"The Encyclopedia"_s);
        QCOMPARE(sources[0].sourceUrl, u"https://example.org/home"_s);
        QCOMPARE(sources[1].text, u"Spanish translation"_s);
        QCOMPARE(sources[1].translator, QString::fromUtf16(u"Muhammad Isa Garc\u00eda"));
        QCOMPARE(sources[1].sourceName, u"tanzil.net"_s);
        QCOMPARE(sources[1].sourceUrl, u"https://tanzil.net/trans/es.garcia"_s);
        QCOMPARE(sources[2].text, u"English transliteration"_s);
        QCOMPARE(sources[2].translator, QString());

        // Found in the order asked for; a text without a line stops.
        const std::vector<DataSource> found =
            sourcesOf(sources, {u"English transliteration"_s, u"Uthmani Quran text"_s});
        QCOMPARE(found.size(), std::size_t(2));
        QCOMPARE(found[0].sourceUrl, u"https://tanzil.net/trans/en.transliteration"_s);
        QCOMPARE(found[1].sourceName, u"The Encyclopedia"_s);
        try {
            sourcesOf(sources, {u"Uthmani Quran text"_s, u"French translation"_s});
            QFAIL("a text without a line was let through");
        } catch (const std::runtime_error &error) {
            QVERIFY2(QString::fromUtf8(error.what()).contains(u"French translation"_s), error.what());
        }
    }

    void readmeWithoutTheSectionIsRefused()
    {
        QString readme = Readme;
        readme.replace(u"## Data Source"_s, u"## Data"_s);
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, parseDataSources(readme));
    }

    // Every text Velmora carries, the Arabic first, then each translation as
    // the section words it.
    void carriedTextsAsTheSectionNamesThem()
    {
        const QStringList texts = carriedTexts();
        QCOMPARE(texts.size(), qsizetype(std::size(TranslationLanguages)) + 1);
        QCOMPARE(texts.front(), u"Uthmani Quran text"_s);
        QVERIFY(texts.contains(u"English translation"_s));
        QVERIFY(texts.contains(u"Indonesian translation"_s));
        QCOMPARE(texts.back(), u"English transliteration"_s);
    }

    // The book's introduction credits each text from its line, its names
    // written in the document's code page; a name it cannot carry stops.
    void bookIntroductionCreditsEachSource()
    {
        const Scripture scripture = scriptureWithVerse(u"two"_s);
        std::vector<DataSource> sources = parseDataSources(Readme);
        const std::string book = bookIntroduction(scripture, sources);
        QVERIFY(book.find("The Uthmani Quran text, from The Encyclopedia (https://example.org/home).\\par")
                != std::string::npos);
        QVERIFY(book.find("The Spanish translation by Muhammad Isa Garc\\'eda, from tanzil.net "
                          "(https://tanzil.net/trans/es.garcia).\\par")
                != std::string::npos);
        // Two texts from Tanzil's page: its terms, but not the link back that
        // more than three call for.
        QVERIFY(book.find("non-commercial purposes only") != std::string::npos);
        QVERIFY(book.find("more than three") == std::string::npos);

        sources[1].translator = QString::fromUtf16(u"\u9a6c\u575a");
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, bookIntroduction(scripture, sources));
        sources[1].translator = u"Muhammad {Isa}"_s;
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, bookIntroduction(scripture, sources));
    }
};

QTEST_GUILESS_MAIN(TestContentWriters)
#include "tst_contentwriters.moc"
