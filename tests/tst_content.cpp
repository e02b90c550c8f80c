// The embedded content as the program carries it: pages and introductions for
// every chapter row, markers that agree with the verse index, the layout of the
// introductions, the style sheet and the pictures.

#include "BookShape.h"
#include "Cp1252.h"
#include "DataLicence.h"
#include "IntroductionText.h"
#include "ResourceStore.h"
#include "TextFaults.h"
#include "Translations.h"
#include "VerseMarker.h"
#include "VerseRecords.h"

#include <QColorSpace>
#include <QDirIterator>
#include <QFile>
#include <QResource>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

#include <map>
#include <set>
#include <tuple>

using namespace Qt::StringLiterals;

using namespace ResourceStore;

namespace {

QByteArray page(int chapter)
{
    return load(RT_HTML, "s" + std::to_string(chapter));
}

// chapter -> the verse numbers of its records in the verse index, in order
std::map<int, QList<int>> verseIndexRecords()
{
    std::map<int, QList<int>> records;
    for (const std::string &line : readLines("search"))
        records[std::stoi(ExtractField(line, '|', 1))].append(std::stoi(ExtractField(line, '|', 2)));
    return records;
}

QString textOf(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly | QIODevice::Text) ? QString::fromUtf8(file.readAll()) : QString();
}

quint16 littleEndian16(const QByteArray &data, int at)
{
    return quint16(quint8(data[at]) | (quint8(data[at + 1]) << 8));
}

// One verse's text as the program serves it, from a page or the verse index.
struct ServedText {
    int chapter;
    int verse;
    QString text;
};

// Every text of a translation the program serves: each chapter page's runs
// in that language (the invocation, shown before every chapter but the
// first and the ninth, is verse 1:1) and every line of its verse index.
std::vector<ServedText> servedTexts(const TranslationLanguage &language)
{
    const bool english = translationSuffix(language).isEmpty();
    const auto decoded = [english](const QByteArray &bytes) {
        return english ? Cp1252::toUnicode(bytes.toStdString()) : QString::fromUtf8(bytes);
    };
    const QRegularExpression run(
        english ? QStringLiteral("<font color=\"#000080\">([^<]*)</font>")
                : QStringLiteral("<font color=\"#000080\" lang=\"[^\"]+\"(?: dir=\"rtl\")?>([^<]*)</font>"));
    std::vector<ServedText> texts;
    for (int chapter = 1; chapter <= 114; ++chapter) {
        const QString html =
            decoded(load(RT_HTML, QStringLiteral("s%1%2").arg(chapter).arg(translationSuffix(language)).toStdString()));
        int verse = chapter == 1 || chapter == 9 ? 1 : 0;
        for (const QRegularExpressionMatch &match : run.globalMatch(html)) {
            QString text = match.captured(1);
            text.replace(u"&lt;"_s, u"<"_s)
                .replace(u"&gt;"_s, u">"_s)
                .replace(u"&quot;"_s, u"\""_s)
                .replace(u"&amp;"_s, u"&"_s);
            texts.push_back({verse == 0 ? 1 : chapter, verse == 0 ? 1 : verse, text});
            ++verse;
        }
    }
    for (const std::string &line : readLines(verseIndexName(language).toStdString())) {
        const QString record = decoded(QByteArray::fromStdString(line));
        texts.push_back(
            {record.section(u'|', 0, 0).toInt(), record.section(u'|', 1, 1).toInt(), record.section(u'|', 2)});
    }
    return texts;
}

const TranslationLanguage &languageOfCode(const QString &code)
{
    const std::optional<TranslationLanguage> language = translationOfCode(code);
    for (const TranslationLanguage &known : TranslationLanguages) {
        if (language && QLatin1StringView(known.code) == QLatin1StringView(language->code))
            return known;
    }
    return englishTranslation();
}
} // namespace

class TestContent : public QObject
{
    Q_OBJECT

private slots:
    void everyRowHasPageAndIntroduction()
    {
        for (int row = 0; row <= 114; ++row) {
            QVERIFY2(find(RT_HTML, "s" + std::to_string(row)), qPrintable(u"S%1"_s.arg(row)));
            QVERIFY2(find(RT_HTML, "i" + std::to_string(row)), qPrintable(u"I%1"_s.arg(row)));
        }
        QVERIFY(!find(RT_HTML, "s115"));
        QVERIFY(!find(RT_HTML, "i115"));
    }

    void storedByTypeAndLanguageUncompressed()
    {
        // The English content as it always was, stored as it is; the other
        // translations' pages and verse indexes beside it, compressed.
        int count = 0;
        int translated = 0;
        QDirIterator it(u":/content"_s, QDir::Files, QDirIterator::Subdirectories);
        const QRegularExpression path(u"^:/content/(23|2110)/2057/[A-Z0-9_]+$"_s);
        const QRegularExpression translation(
            u"^:/content/23/2057/((S[0-9]+|SEARCH)_(BN|ZH|FR|ID|RU|ES|SV|TR|UR|TL)|ARABIC)$"_s);
        while (it.hasNext()) {
            const QString name = it.next();
            QVERIFY2(path.match(name).hasMatch(), qPrintable(name));
            if (translation.match(name).hasMatch()) {
                QVERIFY2(QResource(name).compressionAlgorithm() != QResource::NoCompression, qPrintable(name));
                ++translated;
                continue;
            }
            QCOMPARE(QResource(name).compressionAlgorithm(), QResource::NoCompression);
            ++count;
        }
        QCOMPARE(count, 237);
        // A page and a verse index a translation, and the Arabic they share,
        // which the Arabic search reads too.
        QCOMPARE(translated, 10 * 115 + 1);
    }

    void verseIndexFormat()
    {
        const QByteArray index = load(RT_HTML, "search");
        QVERIFY(!index.endsWith('\n') && !index.endsWith('\r'));
        QVERIFY(!index.contains('\0'));
        // Every line end is CR LF.
        QCOMPARE(index.count('\r'), index.count("\r\n"));
        QCOMPARE(index.count('\n'), index.count("\r\n"));
        QCOMPARE(index.count("\r\n"), 6235);

        int previousChapter = 0;
        int previousVerse = 0;
        for (const std::string &line : readLines("search")) {
            const QByteArray record = QByteArray::fromStdString(line);
            QVERIFY2(record.count('|') == 2, record.constData());
            for (char forbidden : {'\\', '{', '}'})
                QVERIFY2(!record.contains(forbidden), record.constData());
            const int chapter = std::stoi(ExtractField(line, '|', 1));
            const int verse = std::stoi(ExtractField(line, '|', 2));
            // In order, no gaps, no leading zeros.
            if (chapter == previousChapter)
                QCOMPARE(verse, previousVerse + 1);
            else
                QVERIFY(chapter == previousChapter + 1 && verse == 1);
            QVERIFY(record.startsWith(QByteArray::number(chapter) + '|' + QByteArray::number(verse) + '|'));
            QVERIFY(!ExtractField(line, '|', 3).empty());
            previousChapter = chapter;
            previousVerse = verse;
        }
        QCOMPARE(previousChapter, 114);
        QCOMPARE(previousVerse, 6);
    }

    // The program's bounds (the index's last row, the goto dialog's checks)
    // are the data's.
    void bookShapeAgreesWithData()
    {
        const auto records = verseIndexRecords();
        QCOMPARE(int(records.size()), LastChapter);
        QCOMPARE(records.rbegin()->first, LastChapter);
        int largestVerse = 0;
        for (const auto &[chapter, verses] : records)
            largestVerse = std::max(largestVerse, *std::max_element(verses.begin(), verses.end()));
        QCOMPARE(largestVerse, LastVerse);
    }

    void pageMarkersAgreeWithVerseIndex()
    {
        const auto records = verseIndexRecords();
        QCOMPARE(records.size(), std::size_t(114));
        const QRegularExpression markerCell(u"<font color=\"#008000\">\\[(\\d+):(\\d+)\\]</font>"_s);
        const QRegularExpression anyMarker(u"\\[\\d+:\\d+\\]"_s);
        for (int chapter = 1; chapter <= 114; ++chapter) {
            const QString html = QString::fromLatin1(page(chapter));
            QList<int> verses;
            for (const auto &match : markerCell.globalMatch(html)) {
                QCOMPARE(match.captured(1).toInt(), chapter);
                verses.append(match.captured(2).toInt());
            }
            QCOMPARE(verses, records.at(chapter));
            // A marker's text stands nowhere else on the page.
            QCOMPARE(html.count(anyMarker), verses.size());
        }
    }

    void chapterPageRows()
    {
        const QByteArray chapter2 = page(2);
        QCOMPARE(chapter2.count("<td width=\"11%\" align=\"center\">"), 286);
        QCOMPARE(chapter2.count("<td width=\"89%\">"), 286);
        // A rule closes every verse row but the last, then one rule follows
        // the rows: 285 + 1, and one under the header band.
        QCOMPARE(chapter2.count("<hr>"), 285 + 1 + 1);
        QVERIFY(chapter2.contains("<b>-Surah 2-</b>"));
        QCOMPARE(page(12).count("[12:1]"), 1);

        // The header band names the chapter as the index does, in Windows-1252.
        QVERIFY(page(1).contains("<b>Al-F\xE2tihah  - The Key </b>"));
        QVERIFY(page(20).contains("<b>T\xE2\xADH\xE2 - Ta-Ha</b>"));
    }

    void invocationBeforeChapters_data()
    {
        QTest::addColumn<int>("chapter");
        QTest::addColumn<bool>("hasInvocation");
        QTest::newRow("1: the invocation is its first verse") << 1 << false;
        QTest::newRow("2") << 2 << true;
        QTest::newRow("9: none in the scripture") << 9 << false;
        QTest::newRow("10") << 10 << true;
        QTest::newRow("114") << 114 << true;
    }

    void invocationBeforeChapters()
    {
        QFETCH(int, chapter);
        QFETCH(bool, hasInvocation);
        const QByteArray html = page(chapter);
        const bool hasParagraph = html.contains("<p align=\"center\"><font face=\"Courier New\" size=\"5\">");
        QCOMPARE(hasParagraph, hasInvocation);
        QCOMPARE(html.contains("<p align=\"center\">&nbsp;</p>"), hasInvocation);
        if (hasInvocation)
            QVERIFY(html.indexOf("<p align=\"center\"><font")
                    < html.indexOf("[" + QByteArray::number(chapter) + ":1]"));
    }

    void homePage()
    {
        const QByteArray home = page(0);
        QVERIFY(home.contains("<title>Home</title>"));
        QVERIFY(home.contains("src=\"bism_gif\" width=\"289\" height=\"43\""));
        QVERIFY(home.contains("src=\"main_gif\" width=\"283\" height=\"324\""));
        QVERIFY(home.contains("[2:2]"));
        QCOMPARE(home.count("<font color=\"#000080\"><b><u>"), 2);
        QVERIFY(home.contains("<b>Please Note</b> :<br>"));
        QVERIFY(!home.contains("mailto:"));
    }

    void pagesAreCrLfText()
    {
        for (int chapter = 0; chapter <= 114; ++chapter) {
            const QByteArray html = page(chapter);
            QCOMPARE(html.count('\n'), html.count("\r\n"));
            QVERIFY(html.contains("<link rel=\"stylesheet\" href=\"style_css\">"));
            QVERIFY(!html.contains("<script"));
        }
    }

    void introductionsKeepTheirLayout()
    {
        const QSet<QByteArray> vocabulary{"rtf1",     "ansi",   "ansicpg1252", "deff0",    "fonttbl",   "f0",
                                          "f1",       "fswiss", "fnil",        "fprq2",    "fcharset0", "fcharset238",
                                          "colortbl", "red128", "green128",    "blue0",    "viewkind4", "uc1",
                                          "pard",     "cf0",    "cf1",         "lang2057", "ul",        "ulnone",
                                          "b",        "b0",     "fs16",        "fs20",     "par"};
        const QRegularExpression controlWord(u"\\\\([a-z]+-?\\d*)"_s);
        const QRegularExpression hexEscape(u"\\\\'[0-9a-f]{2}"_s);
        const QByteArray headingStart = "\\cf1\\ul\\b ";
        const QByteArray headingEnd = "\\cf0\\ulnone\\b0\\par";

        for (int row = 0; row <= 114; ++row) {
            const QString where = u"I%1"_s.arg(row);
            const QByteArray rtf = load(RT_HTML, "i" + std::to_string(row));
            QVERIFY2(rtf.endsWith(QByteArray("}\r\n\0", 4)), qPrintable(where));
            for (char c : rtf)
                QVERIFY2(uchar(c) < 0x80, qPrintable(where));
            for (const auto &match : controlWord.globalMatch(QString::fromLatin1(rtf)))
                QVERIFY2(vocabulary.contains(match.captured(1).toLatin1()),
                         qPrintable(where + u": "_s + match.captured(1)));

            QList<QByteArray> lines = rtf.chopped(5).split('\n');
            for (QByteArray &line : lines) {
                QVERIFY2(line.endsWith('\r'), qPrintable(where));
                line.chop(1);
            }
            QVERIFY2(lines.size() >= 5, qPrintable(where));
            QCOMPARE(lines[0], QByteArray("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset0 Verdana;}}"));
            QCOMPARE(lines[1], QByteArray("{\\colortbl ;\\red128\\green128\\blue0;}"));
            QVERIFY2(lines[2].startsWith("\\viewkind4\\uc1\\pard\\cf1\\lang2057\\ul\\b\\f0\\fs16 ")
                         && lines[2].endsWith(headingEnd),
                     lines[2].constData());

            int headings = 1;
            int textParagraphs = 0;
            for (int i = 3; i < lines.size(); ++i) {
                const QByteArray &line = lines[i];
                if (line.startsWith(headingStart)) {
                    QVERIFY2(line.endsWith(headingEnd), line.constData());
                    QCOMPARE(lines[i - 1], QByteArray("\\par")); // spacing before every later heading
                    ++headings;
                } else if (line != "\\par") {
                    // The one escape is the book's, for the letters of the
                    // translators' names outside ASCII ("Garc\'eda").
                    QByteArray text = line.chopped(4);
                    if (row == 0)
                        text = QString::fromLatin1(text).remove(hexEscape).toLatin1();
                    QVERIFY2(line.endsWith("\\par") && !text.contains('\\') && !line.contains('{')
                                 && !line.contains('}'),
                             line.constData());
                    ++textParagraphs;
                }
            }
            // At most two empty paragraphs after the last text paragraph.
            int trailing = 0;
            for (int i = lines.size() - 1; lines[i] == "\\par"; --i)
                ++trailing;
            QVERIFY2(trailing <= 2, qPrintable(where));
            QVERIFY2(headings >= 2 && headings <= 10, qPrintable(where));
            QVERIFY2(textParagraphs >= 1, qPrintable(where));
            if (row > 0) {
                QVERIFY(lines[2].contains(" Name\\cf0"));
                QVERIFY(rtf.contains(headingStart + "Period of Revelation" + headingEnd));
            } else {
                QVERIFY(rtf.contains(headingStart + "Introduction" + headingEnd));
            }
        }
    }

    void introductionsSayWhatTheDataSays()
    {
        const QByteArray fatihah = load(RT_HTML, "i1");
        QVERIFY(fatihah.contains("Al-Fatihah"));
        QVERIFY(fatihah.contains("has 7 verses."));
        QVERIFY(fatihah.contains("a Meccan surah"));
        QVERIFY(load(RT_HTML, "i2").contains("a Medinan surah"));
        QVERIFY(load(RT_HTML, "i2").contains("has 286 verses."));
        const QByteArray book = load(RT_HTML, "i0");
        QVERIFY(book.contains("114 surahs of the Qur'an, 6,236 verses"));
        QVERIFY(book.contains("86 of the surahs are Meccan and 28 are Medinan."));
    }

    void bookIntroductionStatesTheDataLicence()
    {
        // The licence is the one the installed package's licence file names
        // in its title, whatever the package's manifest says.
        const QString title = dataLicenceTitle();
        QVERIFY(!title.isEmpty());
        QFile manifestFile(QStringLiteral(QURAN_DATA_DIR "/package.json"));
        QVERIFY(manifestFile.open(QIODevice::ReadOnly));
        const QJsonObject manifest = QJsonDocument::fromJson(manifestFile.readAll()).object();
        const QString author = manifest[u"author"_s].toObject()[u"name"_s].toString();
        QVERIFY(!author.isEmpty());

        const QString book = introductionText(QStringLiteral("0")).simplified();
        QVERIFY2(book.contains(title + u" licence"_s), qPrintable(title));
        QVERIFY2(book.contains(manifest[u"name"_s].toString() + u" "_s + manifest[u"version"_s].toString() + u" by "_s
                               + author),
                 qPrintable(book));
        const QString manifestLicence = manifest[u"license"_s].toString();
        if (!title.contains(manifestLicence))
            QVERIFY2(!book.contains(manifestLicence), qPrintable(manifestLicence));
    }

    // Every credit of the data, built or written by hand, names each text's
    // translator and source as the package's README does, and no translator
    // it does not.
    void creditsNameEveryTranslatorAndSource_data()
    {
        QTest::addColumn<QString>("credit");
        QTest::newRow("introduction to the book") << introductionText(QStringLiteral("0"));
        QTest::newRow("DATA-LICENSE") << textOf(QStringLiteral(SOURCE_DIR "/DATA-LICENSE"));
        // The README's own section on licences, not a line elsewhere.
        const QString readme = textOf(QStringLiteral(SOURCE_DIR "/README.md"));
        const QRegularExpression licences(QStringLiteral("^## Licences\\n(.*?)(?=^## |(?![\\s\\S]))"),
                                          QRegularExpression::MultilineOption
                                              | QRegularExpression::DotMatchesEverythingOption);
        QTest::newRow("README, Licences") << licences.match(readme).captured(1);
        QTest::newRow("Debian copyright") << textOf(QStringLiteral(DEBIAN_COPYRIGHT));
    }

    void creditsNameEveryTranslatorAndSource()
    {
        QFETCH(QString, credit);
        QVERIFY(!credit.isEmpty());
        const QStringList faults = creditFaults(credit, true);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }

    // The check above against credits that are wrong in each way it is there
    // to catch.
    void creditCheckCatchesFaults_data()
    {
        QTest::addColumn<QString>("credit");
        QTest::addColumn<QString>("fault");
        const QString book = introductionText(QStringLiteral("0"));
        QTest::newRow("a translator left out")
            << QString(book).replace(QStringLiteral(" by Elmir Kuliev"), QString()) << "Russian translation by";
        QTest::newRow("a name spelt without its accent")
            << QString(book).replace(QStringLiteral("Bernstr\u00f6m"), QStringLiteral("Bernstrom")) << "Bernstr";
        QTest::newRow("a translator the package does not name")
            << book + u" The Bengali translation by Zohurul Hoque, from tanzil.net."_s << "Zohurul Hoque";
        QTest::newRow("a text given the wrong source") << QString(book).replace(
            QStringLiteral("Makin, from The Noble Qur'an Encyclopedia"), QStringLiteral("Makin, from tanzil.net"))
                                                       << "Chinese translation by Muhammad Makin";
        QTest::newRow("an address left out")
            << QString(book).replace(QStringLiteral(" (https://tanzil.net/trans/ur.maududi)"), QString())
            << "ur.maududi";
        QTest::newRow("Tanzil's page not linked") << QString(book).replace(
            QRegularExpression(QStringLiteral("https://tanzil\\.net/trans/(?![\\w.])")), QStringLiteral("its page"))
                                                  << "translations page";
    }

    void creditCheckCatchesFaults()
    {
        QFETCH(QString, credit);
        QFETCH(QString, fault);
        QVERIFY(creditFaults(introductionText(QStringLiteral("0")), true).isEmpty());
        const QStringList faults = creditFaults(credit, true);
        QVERIFY2(!faults.isEmpty() && faults.join(u'\n').contains(fault), qPrintable(faults.join(u'\n')));
    }

    void styleSheetBytes()
    {
        QFile fixture(QStringLiteral(STYLE_FIXTURE));
        QVERIFY(fixture.open(QIODevice::ReadOnly));
        const QByteArray expected = fixture.readAll();
        QCOMPARE(expected.size(), 931);
        QCOMPARE(load(RT_HTML, "style_css"), expected);
    }

    void pictures_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("paletteSize"); // 0 for the JPEG
        QTest::newRow("left header") << QByteArray("left_header_GIF") << 160 << 39 << 32;
        QTest::newRow("middle header") << QByteArray("middle_header_GIF") << 337 << 39 << 16;
        QTest::newRow("right header") << QByteArray("right_header_GIF") << 164 << 39 << 32;
        QTest::newRow("invocation") << QByteArray("bism_gif") << 289 << 43 << 256;
        QTest::newRow("title picture") << QByteArray("main_gif") << 283 << 324 << 0;
    }

    void pictures()
    {
        QFETCH(QByteArray, name);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, paletteSize);
        const QByteArray data = load(RT_IMAGE, name.toStdString());
        if (paletteSize > 0) {
            QVERIFY(data.startsWith("GIF89a"));
            QCOMPARE(int(littleEndian16(data, 6)), width);
            QCOMPARE(int(littleEndian16(data, 8)), height);
            const quint8 flags = quint8(data[10]);
            QVERIFY(flags & 0x80); // a global colour table
            QCOMPARE(2 << (flags & 0x07), paletteSize);
            // One frame: a single image descriptor after the colour table.
            const int afterTable = 13 + 3 * paletteSize;
            int frames = 0;
            for (int at = afterTable; at < data.size();) {
                const char block = data[at];
                if (block == 0x3B)
                    break;
                if (block == 0x21) { // extension: skip its sub-blocks
                    if (name == "bism_gif" && quint8(data[at + 1]) == 0xF9) {
                        QVERIFY(data[at + 3] & 0x01); // transparency on
                        QCOMPARE(quint8(data[at + 6]), quint8(255));
                    }
                    at += 2;
                } else {
                    QCOMPARE(block, char(0x2C));
                    ++frames;
                    const quint8 localFlags = quint8(data[at + 9]);
                    at += 10 + ((localFlags & 0x80) ? 3 * (2 << (localFlags & 0x07)) : 0) + 1;
                }
                while (quint8(data[at]) != 0)
                    at += quint8(data[at]) + 1;
                ++at;
            }
            QCOMPARE(frames, 1);
        } else {
            QVERIFY(data.startsWith(QByteArray("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00", 11)));
            QVERIFY(data.contains("ICC_PROFILE"));
            QCOMPARE(QImage::fromData(data).colorSpace(), QColorSpace(QColorSpace::SRgb));
        }
        const QImage image = QImage::fromData(data);
        QCOMPARE(image.size(), QSize(width, height));
        if (name == "main_gif")
            QVERIFY(!image.hasAlphaChannel() && !image.isGrayscale());
    }

    void verseOfMarker_data()
    {
        QTest::addColumn<QByteArray>("marker");
        QTest::addColumn<int>("verse"); // 0: not a marker as the pages write one
        QTest::newRow("first verse") << QByteArray("[2:1]") << 1;
        QTest::newRow("largest verse") << QByteArray("[2:286]") << 286;
        QTest::newRow("tenth verse, not the first") << QByteArray("[12:10]") << 10;
        QTest::newRow("built for the goto") << QByteArray(verseMarker(114, 6).c_str()) << 6;
        QTest::newRow("leading zero") << QByteArray("[2:01]") << 0;
        QTest::newRow("no verse") << QByteArray("[2:]") << 0;
        QTest::newRow("no chapter") << QByteArray("[:1]") << 0;
        QTest::newRow("unclosed") << QByteArray("[2:1") << 0;
        QTest::newRow("text after it") << QByteArray("[2:1] ") << 0;
        QTest::newRow("four digits") << QByteArray("[2:1000]") << 0;
        QTest::newRow("empty") << QByteArray() << 0;
    }

    void verseOfMarker()
    {
        QFETCH(QByteArray, marker);
        QFETCH(int, verse);
        QCOMPARE(::verseOfMarker(marker.toStdString()).value_or(0), verse);
    }

    // The scan finds each kind of fault the data has carried, in a fixture
    // of a few words, and passes clean text in each script.
    void textFaultScan_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("kind"); // -1: no fault

        const int none = -1;
        const auto kind = [](TextFaultKind k) { return int(k); };
        QTest::newRow("Latin letter in a Russian word")
            << "ru" << u"Альяcу (Елисея)"_s << kind(TextFaultKind::ForeignCharacter);
        QTest::newRow("Latin word in the Russian")
            << "ru" << u"Довольно c него"_s << kind(TextFaultKind::ForeignCharacter);
        QTest::newRow("box drawing for a dash") << "zh" << u"配偶──男性的"_s << kind(TextFaultKind::ForeignCharacter);
        QTest::newRow("equals sign in a word") << "ur" << u"بلا ر =ہا ہے"_s << kind(TextFaultKind::ForeignCharacter);
        QTest::newRow("decimal separator for hamza")
            << "ur" << u"انبیا٫ اور"_s << kind(TextFaultKind::ForeignCharacter);
        QTest::newRow("NKo letter in the Bengali")
            << "bn" << u"অপরাহে\u07E0ও"_s << kind(TextFaultKind::ForeignCharacter);
        QTest::newRow("soft hyphen") << "id" << u"pertang\u00ADgung jawaban"_s << kind(TextFaultKind::ControlCharacter);
        QTest::newRow("tab") << "sv" << u"över oss?\"\tFarao"_s << kind(TextFaultKind::ControlCharacter);
        QTest::newRow("replacement character") << "fr" << u"la Sal\uFFFDt"_s << kind(TextFaultKind::ControlCharacter);
        QTest::newRow("question mark in a word")
            << "fr" << u"après la Sal?t, puis"_s << kind(TextFaultKind::QuestionMarkInWord);
        QTest::newRow("question mark before digits")
            << "bn" << u"সামর্থ?2480;য়েছে"_s << kind(TextFaultKind::BrokenReference);
        QTest::newRow("A-tilde and per mille") << "sv" << u"om ni bara visste Ã‰"_s << kind(TextFaultKind::MisDecoded);
        QTest::newRow("A-tilde and copyright") << "fr" << u"la priÃ©re"_s << kind(TextFaultKind::MisDecoded);
        QTest::newRow("A-circumflex and a Latin-1 sign") << "es" << u"dijo: Â«Sí»"_s << kind(TextFaultKind::MisDecoded);
        QTest::newRow("currency sign for ä") << "sv" << u"¤r den en synvilla?"_s << kind(TextFaultKind::MisDecoded);
        QTest::newRow("euro sign after a-circumflex") << "en" << u"Allahâ€™s"_s << kind(TextFaultKind::MisDecoded);
        QTest::newRow("reference after U+A9A3")
            << "bn" << u"কতৃ\uA9A32453; নির্ধারিত"_s << kind(TextFaultKind::BrokenReference);
        QTest::newRow("reference after a stray and #")
            << "bn" << u"চিহি\u07E6#2468; আছে"_s << kind(TextFaultKind::BrokenReference);
        QTest::newRow("reference whole") << "en" << u"the &#8217; sign"_s << kind(TextFaultKind::BrokenReference);
        QTest::newRow("note number on a word") << "id" << u"Kursi-Nya96) meliputi"_s << kind(TextFaultKind::NoteNumber);
        QTest::newRow("note number after a blank")
            << "id" << u"yang mungkar. 137) Dan"_s << kind(TextFaultKind::NoteNumber);
        QTest::newRow("blank between letter and mark") << "ur" << u"ا ِس وقت"_s << kind(TextFaultKind::DetachedMark);
        QTest::newRow("mark after a parenthesis") << "bn" << u"নূহ (আঃ)\u0360ও"_s << kind(TextFaultKind::DetachedMark);

        QTest::newRow("clean English") << "en"
                                       << u"[All] praise is [due] to Allah, Lord of the worlds - \"the Merciful\"."_s
                                       << none;
        QTest::newRow("clean French") << "fr" << u"après la Salât: «Prends-tu des idoles?» des `Aad"_s << none;
        QTest::newRow("clean Spanish") << "es" << u"¿Acaso no ven? ¡Sí! [rechazando el Mensaje]…"_s << none;
        QTest::newRow("clean Swedish") << "sv" << u"Är den en synvilla? Shu`ayb – ”Frukta Gud”"_s << none;
        QTest::newRow("clean Turkish") << "tr" << u"Allah’a bir zarar veremiyecekler. Din (kıyamet/ceza) günü"_s
                                       << none;
        QTest::newRow("clean Indonesian") << "id" << u"Ya`jūj dan Ma`jūj (Saba`) orang-orang ‘Bolehkah’"_s << none;
        QTest::newRow("clean transliteration") << "tl" << u"Bismi Allahi alrrahmani alrraheemi"_s << none;
        QTest::newRow("clean Russian") << "ru" << u"Альясу (Елисея), «с него»"_s << none;
        QTest::newRow("clean Chinese") << "zh" << u"他曾创造配偶——男性的与女性的。“难道”《天经》，艾勒·叶赛：\u3000"_s
                                       << none;
        QTest::newRow("clean Bengali") << "bn" << u"নূহ (আঃ) ও ইব্রাহীম নির্দেশাবলী সম্পর্কে। ‘কিন্তু’ ১২"_s << none;
        QTest::newRow("clean Urdu") << "ur" << u"موسیٰؑ نے کہا “اِس کے ۹ سال” ؟ انبیاء، اور۔"_s << none;
    }

    void textFaultScan()
    {
        QFETCH(QString, code);
        QFETCH(QString, text);
        QFETCH(int, kind);
        const std::vector<TextFault> faults = textFaults(text, languageOfCode(code));
        if (kind < 0) {
            QVERIFY2(faults.empty(), faults.empty() ? "" : qPrintable(text.mid(faults.front().at, 4)));
            return;
        }
        QVERIFY2(std::any_of(faults.begin(), faults.end(), [kind](const TextFault &f) { return int(f.kind) == kind; }),
                 textFaultKindName(TextFaultKind(kind)));
    }

    // A translation's search folds each letter to its case-free form in
    // its place, letters beyond the first plane too.
    void foldedForSearch_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("folded");
        QTest::newRow("French capitals") << "fr" << QString::fromUtf8("MISÉRICORDIEUX")
                                         << QString::fromUtf8("miséricordieux");
        QTest::newRow("Russian capitals")
            << "ru" << QString::fromUtf8("МИЛОСТИВОГО") << QString::fromUtf8("милостивого");
        QTest::newRow("Turkish dotless capital") << "tr"
                                                 << "ALLAH'IN" << QString::fromUtf8("allah'ın");
        QTest::newRow("Turkish dotted capital") << "tr" << QString::fromUtf8("İNSAN") << "insan";
        QTest::newRow("I outside Turkish") << "sv"
                                           << "ISLAM"
                                           << "islam";
        QTest::newRow("sharp s stays one letter") << "sv" << QString::fromUtf8("STRAßE") << QString::fromUtf8("straße");
        QTest::newRow("Deseret capital") << "fr" << QString::fromUtf16(u"\U00010400x")
                                         << QString::fromUtf16(u"\U00010428x");
        QTest::newRow("Adlam capital") << "id" << QString::fromUtf16(u"\U0001E900")
                                       << QString::fromUtf16(u"\U0001E922");
        QTest::newRow("lone surrogate kept") << "fr"
                                             << QString::fromUtf16(u"\xD801"
                                                                   u"A")
                                             << QString::fromUtf16(u"\xD801"
                                                                   u"a");
    }

    void foldedForSearch()
    {
        QFETCH(QString, code);
        QFETCH(QString, text);
        QFETCH(QString, folded);
        QCOMPARE(::foldedForSearch(text, languageOfCode(code)), folded);
    }

    // What the program serves of every translation, English and the
    // transliteration included, holds none of those faults: a new version
    // of the data with a new one fails here.
    void translationsHoldNoTextFaults_data()
    {
        QTest::addColumn<QString>("code");
        for (const TranslationLanguage &language : TranslationLanguages)
            QTest::newRow(language.englishName) << QString::fromLatin1(language.code);
    }

    void translationsHoldNoTextFaults()
    {
        QFETCH(QString, code);
        const TranslationLanguage &language = languageOfCode(code);
        // A fault is counted once where the page and the verse index show
        // the same text.
        std::set<std::tuple<int, int, qsizetype, int>> faults;
        std::map<std::tuple<int, int, qsizetype, int>, QString> examples;
        std::size_t texts = 0;
        for (const ServedText &served : servedTexts(language)) {
            ++texts;
            for (const TextFault &fault : textFaults(served.text, language)) {
                const auto key = std::tuple(served.chapter, served.verse, fault.at, int(fault.kind));
                if (faults.insert(key).second)
                    examples[key] = served.text.mid(std::max<qsizetype>(0, fault.at - 8), 16);
            }
        }
        QVERIFY(texts > 2 * 6236);
        std::set<std::pair<int, int>> verses;
        std::map<int, int> perKind;
        for (const auto &[chapter, verse, at, kind] : faults) {
            verses.insert({chapter, verse});
            ++perKind[kind];
        }
        QString report = QStringLiteral("%1: %2 faults in %3 verses")
                             .arg(QString::fromUtf8(language.englishName))
                             .arg(faults.size())
                             .arg(verses.size());
        for (const auto &[kind, count] : perKind)
            report +=
                QStringLiteral("; %1 %2").arg(count).arg(QLatin1StringView(textFaultKindName(TextFaultKind(kind))));
        int shown = 0;
        for (const auto &[key, excerpt] : examples) {
            if (shown++ == 12)
                break;
            report += QStringLiteral("\n  [%1:%2] %3: %4")
                          .arg(std::get<0>(key))
                          .arg(std::get<1>(key))
                          .arg(QLatin1StringView(textFaultKindName(TextFaultKind(std::get<3>(key)))), excerpt);
        }
        qInfo().noquote() << report;
        QVERIFY2(faults.empty(), qPrintable(report));
    }
};

QTEST_GUILESS_MAIN(TestContent)
#include "tst_content.moc"
