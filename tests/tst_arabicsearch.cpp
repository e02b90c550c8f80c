// The Arabic search: the folding as readers type Arabic, the counts it gives
// over the whole book, and the matcher against a plain scan.

#include "ArabicFolding.h"
#include "ArabicSearch.h"
#include "PrintedArabic.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// What the search makes of each character it changes, and of the neighbours
// of the marks it drops, written out here rather than asked of the folding:
// the character, then what it reads as with the dagger alef dropped and with
// it read as alef.
struct HandFolded {
    const char *name;
    const char16_t *typed;
    const char16_t *dropped;
    const char16_t *readAsAlef;
};

constexpr HandFolded HandFoldedCharacters[] = {
    {"U+0623 alef with hamza above", u"\u0623", u"\u0627", u"\u0627"},
    {"U+0625 alef with hamza below", u"\u0625", u"\u0627", u"\u0627"},
    {"U+0622 alef with madda", u"\u0622", u"\u0627", u"\u0627"},
    {"U+0671 alef wasla", u"\u0671", u"\u0627", u"\u0627"},
    {"U+0649 alef maksura", u"\u0649", u"\u064A", u"\u064A"},
    {"U+0626 yeh with hamza", u"\u0626", u"\u064A", u"\u064A"},
    {"U+0629 teh marbuta", u"\u0629", u"\u0647", u"\u0647"},
    {"U+0624 waw with hamza", u"\u0624", u"\u0648", u"\u0648"},
    {"U+0640 tatweel", u"\u0640", u"", u""},
    {"U+0670 dagger alef", u"\u0670", u"", u"\u0627"},
    {"U+0670 U+0654 dagger alef carrying a hamza", u"\u0670\u0654", u"\u0621", u"\u0621"},
    {"U+0654 hamza above another letter", u"\u0654", u"", u""},
    // The first and the last of each run of marks dropped, and the
    // characters just outside it, which stay.
    {"U+0610 first of U+0610-U+061A", u"\u0610", u"", u""},
    {"U+061A last of U+0610-U+061A", u"\u061A", u"", u""},
    {"U+061B semicolon after U+0610-U+061A", u"\u061B", u"\u061B", u"\u061B"},
    {"U+064A yeh before U+064B-U+065F", u"\u064A", u"\u064A", u"\u064A"},
    {"U+064B first of U+064B-U+065F", u"\u064B", u"", u""},
    {"U+065F last of U+064B-U+065F", u"\u065F", u"", u""},
    {"U+0660 digit zero after U+064B-U+065F", u"\u0660", u"\u0660", u"\u0660"},
    {"U+06D5 ae before U+06D6-U+06ED", u"\u06D5", u"\u06D5", u"\u06D5"},
    {"U+06D6 first of U+06D6-U+06ED", u"\u06D6", u"", u""},
    {"U+06ED last of U+06D6-U+06ED", u"\u06ED", u"", u""},
    {"U+06EE dal with inverted v after U+06D6-U+06ED", u"\u06EE", u"\u06EE", u"\u06EE"},
    {"U+08D3 first of U+08D3-U+08FF", u"\u08D3", u"", u""},
    {"U+08F0 open fathatan", u"\u08F0", u"", u""},
    {"U+08FF last of U+08D3-U+08FF", u"\u08FF", u"", u""},
    {"U+0900 after U+08D3-U+08FF", u"\u0900", u"\u0900", u"\u0900"},
    {"U+0627 alef stays", u"\u0627", u"\u0627", u"\u0627"},
    {"U+0647 heh stays", u"\u0647", u"\u0647", u"\u0647"},
    {"U+0621 hamza stays", u"\u0621", u"\u0621", u"\u0621"},
};

// Marks inside the runs the table gives the ends of, as the data has them.
bool isMarkBetweenTheEnds(char16_t c)
{
    return (c > 0x0610 && c < 0x061A) || (c > 0x064B && c < 0x065F) || (c > 0x06D6 && c < 0x06ED)
        || (c > 0x08D3 && c < 0x08FF);
}

// text folded by the table above, the longest entry first where two begin
// at the same place, and without the marks between the ends it gives: as
// the search must fold it.
QString handFolded(QStringView text, DaggerAlef daggerAlef)
{
    QString folded;
    for (qsizetype i = 0; i < text.size();) {
        const HandFolded *found = nullptr;
        qsizetype length = 0;
        for (const HandFolded &entry : HandFoldedCharacters) {
            const QStringView typed(entry.typed);
            if (typed.size() > length && text.mid(i).startsWith(typed)) {
                found = &entry;
                length = typed.size();
            }
        }
        if (found) {
            folded += QStringView(daggerAlef == DaggerAlef::Dropped ? found->dropped : found->readAsAlef);
            i += length;
        } else if (isMarkBetweenTheEnds(text[i].unicode())) {
            ++i;
        } else {
            folded += text[i++];
        }
    }
    return folded;
}

} // namespace

class TestArabicSearch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void folding_data();
    void folding();
    void indexHoldsEveryVerseFolded();
    void indexHoldsVersesAsReadersTypeThem_data();
    void indexHoldsVersesAsReadersTypeThem();
    void wholeBookCounts_data();
    void wholeBookCounts();
    void openTanweenTypedAnyWayFindsTheSame_data();
    void openTanweenTypedAnyWayFindsTheSame();
    void oneChapter();
    void marksAloneFindNothing();
    void matcherFindsWhatAPlainScanFinds_data();
    void matcherFindsWhatAPlainScanFinds();
    void randomPiecesFindWhatAPlainScanFinds();
    void uthmaniSpellings_data();
    void uthmaniSpellings();
    void marksAreOneList();
    void matchedCharactersKeepTheirMarks_data();
    void matchedCharactersKeepTheirMarks();

private:
    std::vector<ArabicIndexEntry> m_index;
};

void TestArabicSearch::initTestCase()
{
    m_index = readArabicSearchIndex();
}

void TestArabicSearch::folding_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("dropped");
    QTest::addColumn<QString>("readAsAlef");
    // ٱلرَّحۡمَٰنِ: wasla, shadda, sukun, fatha, dagger alef, kasra.
    QTest::newRow("al-rahman") << QString::fromUtf8("ٱلرَّحۡمَٰنِ") << QString::fromUtf8("الرحمن")
                               << QString::fromUtf8("الرحمان");
    QTest::newRow("hamza forms") << QString::fromUtf8("أإآؤئ") << QString::fromUtf8("اااوي")
                                 << QString::fromUtf8("اااوي");
    QTest::newRow("alef maqsura, ta marbuta")
        << QString::fromUtf8("هُدًى رَحۡمَةٌ") << QString::fromUtf8("هدي رحمه") << QString::fromUtf8("هدي رحمه");
    QTest::newRow("tatweel and Quranic marks")
        << QString::fromUtf8("بـــسم ۖ ۗ") << QString::fromUtf8("بسم  ") << QString::fromUtf8("بسم  ");
    // The open tanween as Unicode writes it (U+08F0-U+08F2) and as the
    // data's font reads U+0657, U+065E and U+0656; the other Quranic marks
    // of U+08D3-U+08FF.
    QTest::newRow("open tanween") << QString::fromUtf16(
        u"\u0647\u064F\u062F\u08F0\u0649 \u0645\u064E\u0631\u064E\u0636\u08F1 "
        u"\u0643\u064E\u0635\u064E\u064A\u0651\u0650\u0628\u08F2")
                                  << QString::fromUtf8("هدي مرض كصيب") << QString::fromUtf8("هدي مرض كصيب");
    QTest::newRow("open tanween, the data's code points")
        << QString::fromUtf16(u"\u0647\u064F\u062F\u0657\u0649 \u0645\u064E\u0631\u064E\u0636\u065E "
                              u"\u0643\u064E\u0635\u064E\u064A\u0651\u0650\u0628\u0656")
        << QString::fromUtf8("هدي مرض كصيب") << QString::fromUtf8("هدي مرض كصيب");
    QTest::newRow("Quranic marks U+08D3-U+08FF") << QString::fromUtf16(u"\u0628\u08D3\u0633\u08E2\u0645\u08FF")
                                                 << QString::fromUtf8("بسم") << QString::fromUtf8("بسم");
    // The circle over a silent letter: the letter stays.
    QTest::newRow("silent alef") << QString::fromUtf16(u"\u0643\u064E\u0641\u064E\u0631\u064F\u0648\u0627\u06DF")
                                 << QString::fromUtf8("كفروا") << QString::fromUtf8("كفروا");
    // فَٱدَّـٰرَـٰٔتُمۡ: a dagger alef on a tatweel after the dal, and one
    // carrying a hamza after the ra, which is the hamza.
    QTest::newRow("dagger alef carrying a hamza")
        << QString::fromUtf16(u"\u0641\u064E\u0671\u062F\u0651\u064E\u0640\u0670\u0631\u064E\u0640\u0670"
                              u"\u0654\u062A\u064F\u0645\u06E1")
        << QString::fromUtf8("فادرءتم") << QString::fromUtf8("فادارءتم");
    QTest::newRow("Latin untouched") << "Allah 1:1"
                                     << "Allah 1:1"
                                     << "Allah 1:1";
    // Each character of the table between two letters that stay.
    for (const HandFolded &entry : HandFoldedCharacters) {
        const auto between = [](const char16_t *middle) {
            return QChar(0x0628) + QString::fromUtf16(middle) + QChar(0x062A);
        };
        QTest::newRow(entry.name) << between(entry.typed) << between(entry.dropped) << between(entry.readAsAlef);
    }
}

void TestArabicSearch::folding()
{
    QFETCH(QString, text);
    QFETCH(QString, dropped);
    QFETCH(QString, readAsAlef);
    QCOMPARE(foldedArabic(text), dropped);
    QCOMPARE(foldedArabic(text, DaggerAlef::ReadAsAlef), readAsAlef);
}

void TestArabicSearch::indexHoldsEveryVerseFolded()
{
    // The data's own Arabic with its marks as printed, folded here by the
    // table written out above, against the index the build wrote.
    QFile file(QStringLiteral(QURAN_DATA_DIR "/dist/quran.json"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    std::size_t at = 0;
    for (const QJsonValue &chapter : QJsonDocument::fromJson(file.readAll()).array()) {
        for (const QJsonValue &verse : chapter.toObject()[u"verses"_s].toArray()) {
            QVERIFY(at < m_index.size());
            const ArabicIndexEntry &entry = m_index[at++];
            QCOMPARE(entry.chapter, chapter.toObject()[u"id"_s].toInt());
            QCOMPARE(entry.verse, verse.toObject()[u"id"_s].toInt());
            const QString text = asPrinted(verse.toObject()[u"text"_s].toString());
            QCOMPARE(QString::fromStdString(entry.folded), handFolded(text, DaggerAlef::Dropped));
            QCOMPARE(QString::fromStdString(entry.foldedWithAlef), handFolded(text, DaggerAlef::ReadAsAlef));
        }
    }
    QCOMPARE(at, m_index.size());
    QCOMPARE(m_index.size(), std::size_t(6236));
}

void TestArabicSearch::indexHoldsVersesAsReadersTypeThem_data()
{
    QTest::addColumn<int>("chapter");
    QTest::addColumn<int>("verse");
    QTest::addColumn<QString>("folded");
    QTest::addColumn<QString>("foldedWithAlef");
    // Wasla, and a dagger alef in al-rahman.
    QTest::newRow("1:1") << 1 << 1 << QString::fromUtf8("بسم الله الرحمن الرحيم")
                         << QString::fromUtf8("بسم الله الرحمان الرحيم");
    QTest::newRow("1:4") << 1 << 4 << QString::fromUtf8("ملك يوم الدين") << QString::fromUtf8("مالك يوم الدين");
    // Alef maksura after an open fathatan, and the small high marks.
    QTest::newRow("2:2") << 2 << 2 << QString::fromUtf8("ذلك الكتب لا ريب فيه هدي للمتقين")
                         << QString::fromUtf8("ذالك الكتاب لا ريب فيه هدي للمتقين");
    // Waw with hamza, and ta marbuta after a dagger alef.
    QTest::newRow("2:3") << 2 << 3 << QString::fromUtf8("الذين يومنون بالغيب ويقيمون الصلوه ومما رزقنهم ينفقون")
                         << QString::fromUtf8("الذين يومنون بالغيب ويقيمون الصلواه ومما رزقناهم ينفقون");
    // Alef with hamza below, and the dagger alef carrying a hamza.
    QTest::newRow("2:72") << 2 << 72 << QString::fromUtf8("واذ قتلتم نفسا فادرءتم فيها والله مخرج ما كنتم تكتمون")
                          << QString::fromUtf8("واذ قتلتم نفسا فادارءتم فيها والله مخرج ما كنتم تكتمون");
    // Alef with hamza above.
    QTest::newRow("112:1") << 112 << 1 << QString::fromUtf8("قل هو الله احد") << QString::fromUtf8("قل هو الله احد");
}

void TestArabicSearch::indexHoldsVersesAsReadersTypeThem()
{
    QFETCH(int, chapter);
    QFETCH(int, verse);
    QFETCH(QString, folded);
    QFETCH(QString, foldedWithAlef);
    const auto entry = std::find_if(m_index.begin(), m_index.end(), [&](const ArabicIndexEntry &candidate) {
        return candidate.chapter == chapter && candidate.verse == verse;
    });
    QVERIFY(entry != m_index.end());
    QCOMPARE(QString::fromStdString(entry->folded), folded);
    QCOMPARE(QString::fromStdString(entry->foldedWithAlef), foldedWithAlef);
}

void TestArabicSearch::wholeBookCounts_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("among");
    QTest::newRow("al-rahman") << QString::fromUtf8("الرحمن") << 48 << QStringList{u"1:1"_s, u"1:3"_s};
    QTest::newRow("rabb al-alamin") << QString::fromUtf8("رب العالمين") << 42 << QStringList{u"1:2"_s};
    QTest::newRow("bismillah") << QString::fromUtf8("بسم الله") << 3 << QStringList{u"1:1"_s, u"11:41"_s, u"27:30"_s};
    QTest::newRow("allah") << QString::fromUtf8("الله") << 1746 << QStringList{u"1:1"_s};
    // One word, its dagger alef and hamza seated between the ra and the ta.
    QTest::newRow("fa-iddara'tum") << QString::fromUtf8("فادارءتم") << 1 << QStringList{u"2:72"_s};
}

void TestArabicSearch::wholeBookCounts()
{
    QFETCH(QString, typed);
    QFETCH(int, count);
    QFETCH(QStringList, among);
    const std::vector<const ArabicIndexEntry *> hits = arabicHits(m_index, typed);
    QCOMPARE(int(hits.size()), count);
    QStringList found;
    for (const ArabicIndexEntry *hit : hits)
        found << QStringLiteral("%1:%2").arg(hit->chapter).arg(hit->verse);
    for (const QString &verse : among)
        QVERIFY2(found.contains(verse), qPrintable(verse));
    // The first is the first in the book.
    QCOMPARE(found.first(), among.first());
}

void TestArabicSearch::openTanweenTypedAnyWayFindsTheSame_data()
{
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("unicode");
    QTest::addColumn<QString>("dataFont");
    QTest::addColumn<QString>("among");
    QTest::newRow("open dammatan") << QString::fromUtf8("مرض")
                                   << QString::fromUtf16(u"\u0645\u0651\u064E\u0631\u064E\u0636\u08F1")
                                   << QString::fromUtf16(u"\u0645\u0651\u064E\u0631\u064E\u0636\u065E") << "2:10";
    QTest::newRow("open fathatan") << QString::fromUtf8("هدي") << QString::fromUtf16(u"\u0647\u064F\u062F\u08F0\u0649")
                                   << QString::fromUtf16(u"\u0647\u064F\u062F\u0657\u0649") << "2:2";
    QTest::newRow("open kasratan") << QString::fromUtf8("كصيب")
                                   << QString::fromUtf16(u"\u0643\u064E\u0635\u064E\u064A\u0651\u0650\u0628\u08F2")
                                   << QString::fromUtf16(u"\u0643\u064E\u0635\u064E\u064A\u0651\u0650\u0628\u0656")
                                   << "2:19";
}

void TestArabicSearch::openTanweenTypedAnyWayFindsTheSame()
{
    QFETCH(QString, plain);
    QFETCH(QString, unicode);
    QFETCH(QString, dataFont);
    QFETCH(QString, among);
    const auto found = [this](const QString &typed) {
        QStringList verses;
        for (const ArabicIndexEntry *hit : arabicHits(m_index, typed))
            verses << QStringLiteral("%1:%2").arg(hit->chapter).arg(hit->verse);
        return verses;
    };
    const QStringList expected = found(plain);
    QVERIFY(expected.contains(among));
    QCOMPARE(found(unicode), expected);
    QCOMPARE(found(dataFont), expected);
}

void TestArabicSearch::oneChapter()
{
    const std::vector<const ArabicIndexEntry *> hits = arabicHits(m_index, QString::fromUtf8("الرحمن"), 1);
    QCOMPARE(hits.size(), std::size_t(2));
    QCOMPARE(hits[0]->verse, 1);
    QCOMPARE(hits[1]->verse, 3);
}

void TestArabicSearch::marksAloneFindNothing()
{
    QVERIFY(arabicHits(m_index, QString::fromUtf8("َُِّ")).empty());
    QVERIFY(!holdsArabicLetters(QString::fromUtf8("َُِّ")));
    QVERIFY(holdsArabicLetters(QString::fromUtf8("the الله")));
    QVERIFY(!holdsArabicLetters(QStringLiteral("the Book")));
}

namespace {

// The verses whose folded copies hold one of texts, found by a plain scan.
std::vector<std::pair<int, int>> scannedVerses(const std::vector<ArabicIndexEntry> &index, const QStringList &texts)
{
    std::vector<std::pair<int, int>> verses;
    for (const ArabicIndexEntry &entry : index) {
        const QString folded = QString::fromStdString(entry.folded);
        const QString foldedWithAlef = QString::fromStdString(entry.foldedWithAlef);
        if (std::any_of(texts.begin(), texts.end(),
                        [&](const QString &text) { return folded.contains(text) || foldedWithAlef.contains(text); }))
            verses.emplace_back(entry.chapter, entry.verse);
    }
    return verses;
}

std::vector<std::pair<int, int>> hitVerses(const std::vector<ArabicIndexEntry> &index, const QString &typed)
{
    std::vector<std::pair<int, int>> verses;
    for (const ArabicIndexEntry *hit : arabicHits(index, typed))
        verses.emplace_back(hit->chapter, hit->verse);
    return verses;
}

} // namespace

void TestArabicSearch::matcherFindsWhatAPlainScanFinds_data()
{
    QTest::addColumn<QString>("typed");
    // What the folded copies are scanned for: the text folded, and folded
    // in its Uthmani spelling where that differs.
    QTest::addColumn<QStringList>("wanted");
    QTest::addColumn<QString>("among");
    QTest::newRow("plain word") << QString::fromUtf8("الرحمن") << QStringList{QString::fromUtf8("الرحمن")} << "1:1";
    QTest::newRow("with its marks") << QString::fromUtf8("ٱلرَّحِيمِ") << QStringList{QString::fromUtf8("الرحيم")} << "1:1";
    QTest::newRow("blanks around") << QString::fromUtf8("  الله ") << QStringList{QString::fromUtf8("الله")} << "1:1";
    QTest::newRow("alef madda") << QString::fromUtf8("القرآن")
                                << QStringList{QString::fromUtf8("القران"), QString::fromUtf8("القرءان")} << "2:185";
    QTest::newRow("alef and ta marbuta") << QString::fromUtf8("الصلاة")
                                         << QStringList{QString::fromUtf8("الصلاه"), QString::fromUtf8("الصلوه")}
                                         << "2:3";
    QTest::newRow("alef and ta marbuta with marks")
        << QString::fromUtf8("الزَّكَاةَ") << QStringList{QString::fromUtf8("الزكاه"), QString::fromUtf8("الزكوه")}
        << "2:43";
    QTest::newRow("vocative") << QString::fromUtf8("يا قوم")
                              << QStringList{QString::fromUtf8("يا قوم"), QString::fromUtf8("ياقوم")} << "2:54";
    QTest::newRow("vocative and alef madda")
        << QString::fromUtf8("يا أيها الذين آمنوا")
        << QStringList{QString::fromUtf8("يا ايها الذين امنوا"), QString::fromUtf8("ياايها الذين ءامنوا")} << "2:104";
    QTest::newRow("ya ending a word") << QString::fromUtf8(
        "الدنيا والآخرة") << QStringList{QString::fromUtf8("الدنيا والاخره"), QString::fromUtf8("الدنيا والءاخره")}
                                      << "2:217";
}

void TestArabicSearch::matcherFindsWhatAPlainScanFinds()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, wanted);
    QFETCH(QString, among);
    QStringList keys;
    for (const std::string &key : arabicSearchKeys(typed))
        keys << QString::fromStdString(key);
    QCOMPARE(keys, wanted);
    const std::vector<std::pair<int, int>> expected = scannedVerses(m_index, wanted);
    const QStringList verse = among.split(u':');
    QVERIFY(std::find(expected.begin(), expected.end(), std::pair(verse[0].toInt(), verse[1].toInt()))
            != expected.end());
    QCOMPARE(hitVerses(m_index, typed), expected);
}

void TestArabicSearch::randomPiecesFindWhatAPlainScanFinds()
{
    // Pieces of folded verses, some a letter changed, against a plain scan
    // of the folded copies. A piece is folded already and has none of the
    // words the Uthmani text spells otherwise, so that it is what is
    // scanned for; the letters put in are ones the folding keeps.
    const QString keptLetters = QString::fromUtf8("بتثجحخدذرزسشصضطظعغفقكلمنهوي");
    const QString vocative = QString::fromUtf8("يا ");
    QRandomGenerator random(2026);
    int pieces = 0;
    for (int round = 0; round < 300; ++round) {
        const ArabicIndexEntry &source = m_index[random.bounded(int(m_index.size()))];
        QString piece = QString::fromStdString(source.folded);
        const int length = 1 + random.bounded(std::min<int>(12, int(piece.size())));
        piece = piece.mid(random.bounded(int(piece.size()) - length + 1), length);
        if (round % 3 == 0)
            piece[random.bounded(int(piece.size()))] = keptLetters[random.bounded(int(keptLetters.size()))];
        if (piece.trimmed().isEmpty() || piece.contains(vocative))
            continue;
        ++pieces;
        QVERIFY2(hitVerses(m_index, piece) == scannedVerses(m_index, {piece.trimmed()}), qPrintable(piece));
    }
    QVERIFY(pieces > 200);
}

void TestArabicSearch::uthmaniSpellings_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("spelled");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("first");
    // The counts are those of the Uthmani spelling typed, from the data.
    QTest::newRow("salat") << QString::fromUtf8("الصلاة") << QString::fromUtf8("الصلوة") << 61 << "2:3";
    QTest::newRow("zakat, typed with its marks")
        << QString::fromUtf8("الزَّكَاةَ") << QString::fromUtf8("الزَّكَوةَ") << 28 << "2:43";
    QTest::newRow("two words") << QString::fromUtf8("الحياة الدنيا") << QString::fromUtf8("الحيوة الدنيا") << 61
                               << "2:85";
    QTest::newRow("alef madda") << QString::fromUtf8("القرآن") << QString::fromUtf8("القرءان") << 50 << "2:185";
    QTest::newRow("vocative, madda") << QString::fromUtf8("يا أيها الذين آمنوا")
                                     << QString::fromUtf8("ياأيها الذين ءامنوا") << 89 << "2:104";
    // What is no such word stays as typed, and finds what it found.
    QTest::newRow("ya ending a word") << QString::fromUtf8("الدنيا والآخرة") << QString::fromUtf8("الدنيا والءاخرة")
                                      << 16 << "2:217";
    QTest::newRow("alef and heh") << QString::fromUtf8("فاه") << QString::fromUtf8("فاه") << 14 << "3:117";
}

void TestArabicSearch::uthmaniSpellings()
{
    QFETCH(QString, typed);
    QFETCH(QString, spelled);
    QFETCH(int, count);
    QFETCH(QString, first);
    QCOMPARE(uthmaniSpelling(typed), spelled);
    const std::vector<const ArabicIndexEntry *> hits = arabicHits(m_index, typed);
    QCOMPARE(int(hits.size()), count);
    QCOMPARE(QStringLiteral("%1:%2").arg(hits.front()->chapter).arg(hits.front()->verse), first);
}

// The folding, the regular expressions' class of marks and the spellings
// that let marks follow a letter read the marks from one list; every code
// point of the Arabic blocks is a mark to all of them or to none. The
// tatweel is dropped by the folding alone, the dagger alef stands where a
// mark may stand in a spelling.
void TestArabicSearch::marksAreOneList()
{
    const QRegularExpression markClass(QLatin1Char('^') + arabicMarkClass() + QLatin1Char('$'));
    QVERIFY(markClass.isValid());
    for (char16_t c = 0x0600; c <= 0x08FF; ++c) {
        const QString character(QChar{c});
        const QByteArray codePoint = "U+" + QByteArray::number(uint(c), 16).toUpper().rightJustified(4, '0');
        const bool mark = isFoldedAwayMark(c) && c != Tatweel;
        QVERIFY2(foldedArabic(character).isEmpty() == (isFoldedAwayMark(c) || c == 0x0670), codePoint);
        QVERIFY2(markClass.match(character).hasMatch() == mark, codePoint);
        // The vocative, a mark after its yeh, is joined to the word after it.
        const QString vocative = QChar(0x064A) + character + QStringLiteral("\u0627 \u0642\u0648\u0645");
        QVERIFY2(!uthmaniSpelling(vocative).contains(QLatin1Char(' ')) == (mark || c == 0x0670), codePoint);
    }
}

void TestArabicSearch::matchedCharactersKeepTheirMarks_data()
{
    QTest::addColumn<QString>("verse");
    QTest::addColumn<QString>("typed");
    // The verse with every run of matched characters in brackets.
    QTest::addColumn<QString>("marked");
    const QString opening = QString::fromUtf8("بِسۡمِ ٱللَّهِ ٱلرَّحۡمَٰنِ ٱلرَّحِيمِ");
    QTest::newRow("word with dagger alef dropped")
        << opening << QString::fromUtf8("الرحمن") << QString::fromUtf8("بِسۡمِ ٱللَّهِ [ٱلرَّحۡمَٰنِ] ٱلرَّحِيمِ");
    QTest::newRow("dagger alef read as alef")
        << opening << QString::fromUtf8("الرحمان") << QString::fromUtf8("بِسۡمِ ٱللَّهِ [ٱلرَّحۡمَٰنِ] ٱلرَّحِيمِ");
    QTest::newRow("two words across a blank")
        << opening << QString::fromUtf8("بسم الله") << QString::fromUtf8("[بِسۡمِ ٱللَّهِ] ٱلرَّحۡمَٰنِ ٱلرَّحِيمِ");
    QTest::newRow("part of a word, its last letter's marks with it")
        << opening << QString::fromUtf8("رحم") << QString::fromUtf8("بِسۡمِ ٱللَّهِ ٱل[رَّحۡمَٰ]نِ ٱلرَّحِيمِ");
    QTest::newRow("every occurrence") << opening << QString::fromUtf8("ال")
                                      << QString::fromUtf8("بِسۡمِ [ٱل]لَّهِ [ٱل]رَّحۡمَٰنِ [ٱل]رَّحِيمِ");
    QTest::newRow("typed with its marks")
        << opening << QString::fromUtf8("ٱلرَّحِيمِ") << QString::fromUtf8("بِسۡمِ ٱللَّهِ ٱلرَّحۡمَٰنِ [ٱلرَّحِيمِ]");
    QTest::newRow("in its Uthmani spelling") << QString::fromUtf8("أُنزِلَ فِيهِ ٱلۡقُرۡءَانُ هُدٗى") << QString::fromUtf8("القرآن")
                                             << QString::fromUtf8("أُنزِلَ فِيهِ [ٱلۡقُرۡءَانُ] هُدٗى");
    QTest::newRow("dagger alef carrying a hamza")
        << QString::fromUtf16(u"\u0641\u064E\u0671\u062F\u0651\u064E\u0640\u0670\u0631\u064E\u0640\u0670"
                              u"\u0654\u062A\u064F\u0645\u06E1 \u0641\u0650\u064A\u0647\u064E\u0627")
        << QString::fromUtf8("فادارءتم")
        << QString::fromUtf16(u"[\u0641\u064E\u0671\u062F\u0651\u064E\u0640\u0670\u0631\u064E\u0640\u0670"
                              u"\u0654\u062A\u064F\u0645\u06E1] \u0641\u0650\u064A\u0647\u064E\u0627");
    QTest::newRow("no match") << opening << QString::fromUtf8("كتاب") << opening;
    QTest::newRow("marks alone") << opening << QString::fromUtf8("َُ") << opening;
}

void TestArabicSearch::matchedCharactersKeepTheirMarks()
{
    QFETCH(QString, verse);
    QFETCH(QString, typed);
    QFETCH(QString, marked);
    const std::vector<bool> matched = arabicMatchedCharacters(verse, typed);
    QCOMPARE(matched.size(), std::size_t(verse.size()));
    QString shown;
    for (qsizetype i = 0; i < verse.size(); ++i) {
        const bool inside = matched[std::size_t(i)];
        if (inside && (i == 0 || !matched[std::size_t(i - 1)]))
            shown += u'[';
        shown += verse[i];
        if (inside && (i + 1 == verse.size() || !matched[std::size_t(i + 1)]))
            shown += u']';
    }
    QCOMPARE(shown, marked);
}

QTEST_GUILESS_MAIN(TestArabicSearch)
#include "tst_arabicsearch.moc"
