// The embedded content as the program carries it: pages and introductions for
// every chapter row, markers that agree with the verse index, the layout of the
// introductions, the style sheet and the pictures.

#include "BookShape.h"
#include "DataLicence.h"
#include "IntroductionText.h"
#include "ResourceStore.h"
#include "SearchDialog.h"
#include "VerseMarker.h"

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

quint16 littleEndian16(const QByteArray &data, int at)
{
    return quint16(quint8(data[at]) | (quint8(data[at + 1]) << 8));
}

} // namespace

class TestContent : public QObject
{
    Q_OBJECT

private slots:
    void everyRowHasPageAndIntroduction()
    {
        for (int row = 0; row <= 114; ++row) {
            QVERIFY2(find(RT_HTML, "s" + std::to_string(row)), qPrintable(QString("S%1").arg(row)));
            QVERIFY2(find(RT_HTML, "i" + std::to_string(row)), qPrintable(QString("I%1").arg(row)));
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
        QDirIterator it(":/content", QDir::Files, QDirIterator::Subdirectories);
        const QRegularExpression path("^:/content/(23|2110)/2057/[A-Z0-9_]+$");
        const QRegularExpression translation(
            "^:/content/23/2057/((S[0-9]+|SEARCH)_(BN|ZH|FR|ID|RU|ES|SV|TR|UR|TL)|ARABIC|SEARCH_AR)$");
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
        // A page and a verse index a translation, the Arabic they share, and
        // the Arabic search's index.
        QCOMPARE(translated, 10 * 115 + 2);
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
        const QRegularExpression markerCell("<font color=\"#008000\">\\[(\\d+):(\\d+)\\]</font>");
        const QRegularExpression anyMarker("\\[\\d+:\\d+\\]");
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
        const QRegularExpression controlWord("\\\\([a-z]+-?\\d*)");
        const QByteArray headingStart = "\\cf1\\ul\\b ";
        const QByteArray headingEnd = "\\cf0\\ulnone\\b0\\par";

        for (int row = 0; row <= 114; ++row) {
            const QString where = QString("I%1").arg(row);
            const QByteArray rtf = load(RT_HTML, "i" + std::to_string(row));
            QVERIFY2(rtf.endsWith(QByteArray("}\r\n\0", 4)), qPrintable(where));
            for (char c : rtf)
                QVERIFY2(uchar(c) < 0x80, qPrintable(where));
            for (const auto &match : controlWord.globalMatch(QString::fromLatin1(rtf)))
                QVERIFY2(vocabulary.contains(match.captured(1).toLatin1()),
                         qPrintable(where + ": " + match.captured(1)));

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
                    QVERIFY2(line.endsWith("\\par") && !line.chopped(4).contains('\\') && !line.contains('{')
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
        const QString author = manifest["author"].toObject()["name"].toString();
        QVERIFY(!author.isEmpty());

        const QString book = introductionText(QStringLiteral("0")).simplified();
        QVERIFY2(book.contains(title + " licence"), qPrintable(title));
        QVERIFY2(book.contains(manifest["name"].toString() + " " + manifest["version"].toString() + " by " + author),
                 qPrintable(book));
        const QString manifestLicence = manifest["license"].toString();
        if (!title.contains(manifestLicence))
            QVERIFY2(!book.contains(manifestLicence), qPrintable(manifestLicence));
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
};

QTEST_GUILESS_MAIN(TestContent)
#include "tst_content.moc"
