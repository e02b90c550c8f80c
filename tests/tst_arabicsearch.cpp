// The Arabic search: the reading of typed text and of the verses, the
// verses it finds over the whole book against the print's own spellings, and
// the letters the viewer marks.

#include "ArabicFolding.h"
#include "ArabicMatching.h"
#include "ArabicSearch.h"
#include "PrintedArabic.h"
#include "SearchTextFilter.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// What a typed text searches for, character by character, written out here
// rather than asked of the reading: the character, then what it reads as.
struct HandFolded {
    const char *name;
    const char16_t *typed;
    const char16_t *folded;
};

constexpr HandFolded HandFoldedCharacters[] = {
    {"U+0623 alef with hamza above", u"\u0623", u"\u0621"},
    {"U+0625 alef with hamza below", u"\u0625", u"\u0621"},
    {"U+0622 alef with madda", u"\u0622", u"\u0627"},
    {"U+0671 alef wasla", u"\u0671", u"\u0627"},
    {"U+0649 alef maksura", u"\u0649", u"\u064A"},
    {"U+0626 yeh with hamza", u"\u0626", u"\u0621"},
    {"U+0624 waw with hamza", u"\u0624", u"\u0621"},
    {"U+0621 hamza stays", u"\u0621", u"\u0621"},
    {"U+0629 teh marbuta", u"\u0629", u"\u0647"},
    {"U+0640 tatweel", u"\u0640", u""},
    {"U+0640 U+0654 hamza over a tatweel", u"\u0640\u0654", u"\u0621"},
    {"U+064A U+0655 hamza below a yeh", u"\u064A\u0655", u"\u0621"},
    {"U+0627 U+0654 hamza over an alef", u"\u0627\u0654", u"\u0621"},
    {"U+0670 dagger alef", u"\u0670", u""},
    {"U+0670 U+0654 dagger alef carrying a hamza", u"\u0670\u0654", u"\u0621"},
    {"U+06E6 small yeh", u"\u06E6", u""},
    {"U+06E7 small high yeh", u"\u06E7", u""},
    {"U+0627 U+0652 silent alef", u"\u0627\u0652", u""},
    // The letters of Persian and Urdu keyboards.
    {"U+06A9 keheh", u"\u06A9", u"\u0643"},
    {"U+06CC Farsi yeh", u"\u06CC", u"\u064A"},
    {"U+06C1 heh goal", u"\u06C1", u"\u0647"},
    {"U+06C3 teh marbuta goal", u"\u06C3", u"\u0647"},
    {"U+06D2 yeh barree", u"\u06D2", u"\u064A"},
    {"U+06D3 yeh barree with hamza", u"\u06D3", u"\u0621"},
    // The first and the last of each run of marks dropped, and the
    // characters just outside it, which stay.
    {"U+0610 first of U+0610-U+061A", u"\u0610", u""},
    {"U+061A last of U+0610-U+061A", u"\u061A", u""},
    {"U+061B semicolon after U+0610-U+061A", u"\u061B", u"\u061B"},
    {"U+064A yeh before U+064B-U+065F", u"\u064A", u"\u064A"},
    {"U+064B first of U+064B-U+065F", u"\u064B", u""},
    {"U+065F last of U+064B-U+065F", u"\u065F", u""},
    {"U+0660 digit zero after U+064B-U+065F", u"\u0660", u"\u0660"},
    {"U+06D5 ae before U+06D6-U+06ED", u"\u06D5", u"\u06D5"},
    {"U+06D6 first of U+06D6-U+06ED", u"\u06D6", u""},
    {"U+06ED last of U+06D6-U+06ED", u"\u06ED", u""},
    {"U+06EE dal with inverted v after U+06D6-U+06ED", u"\u06EE", u"\u06EE"},
    {"U+08D3 first of U+08D3-U+08FF", u"\u08D3", u""},
    {"U+08F0 open fathatan", u"\u08F0", u""},
    {"U+08FF last of U+08D3-U+08FF", u"\u08FF", u""},
    {"U+0900 after U+08D3-U+08FF", u"\u0900", u"\u0900"},
    {"U+0627 alef stays", u"\u0627", u"\u0627"},
    {"U+0647 heh stays", u"\u0647", u"\u0647"},
};

// A verse as the data's own Arabic gives it, with the print's marks.
struct PrintedVerse {
    int chapter;
    int verse;
    QString arabic;
};

QString verseName(int chapter, int verse)
{
    return QStringLiteral("%1:%2").arg(chapter).arg(verse);
}

QStringList hitNames(const std::vector<const ArabicIndexEntry *> &hits)
{
    QStringList names;
    for (const ArabicIndexEntry *hit : hits)
        names << verseName(hit->chapter, hit->verse);
    return names;
}

} // namespace

class TestArabicSearch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void folding_data();
    void folding();
    void indexHoldsEveryVerseAsPrinted();
    void findsWhatThePrintSpells_data();
    void findsWhatThePrintSpells();
    void wholeWords_data();
    void wholeWords();
    void joinedPrefixes_data();
    void joinedPrefixes();
    void wholeBookCounts_data();
    void wholeBookCounts();
    void openTanweenTypedAnyWayFindsTheSame_data();
    void openTanweenTypedAnyWayFindsTheSame();
    void oneChapter();
    void marksAloneFindNothing();
    void marksAreOneList();
    void fieldKeepsTheLettersOfAPastedVerse_data();
    void fieldKeepsTheLettersOfAPastedVerse();
    void matchedCharactersKeepTheirMarks_data();
    void matchedCharactersKeepTheirMarks();

private:
    std::vector<ArabicIndexEntry> m_index;
    std::vector<PrintedVerse> m_printed;
};

void TestArabicSearch::initTestCase()
{
    m_index = readArabicSearchIndex();
    QFile file(QStringLiteral(QURAN_DATA_DIR "/dist/quran.json"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    for (const QJsonValue &chapter : QJsonDocument::fromJson(file.readAll()).array()) {
        for (const QJsonValue &verse : chapter.toObject()[u"verses"_s].toArray())
            m_printed.push_back({chapter.toObject()[u"id"_s].toInt(), verse.toObject()[u"id"_s].toInt(),
                                 asPrinted(verse.toObject()[u"text"_s].toString())});
    }
}

void TestArabicSearch::folding_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("folded");
    // ٱلرَّحۡمَٰنِ: wasla, shadda, sukun, fatha, dagger alef, kasra.
    QTest::newRow("al-rahman") << QString::fromUtf8("ٱلرَّحۡمَٰنِ") << QString::fromUtf8("الرحمن");
    QTest::newRow("hamza forms") << QString::fromUtf8("أإآؤئء") << QString::fromUtf8("ءءاءءء");
    QTest::newRow("alef maqsura, ta marbuta") << QString::fromUtf8("هُدًى رَحۡمَةٌ") << QString::fromUtf8("هدي رحمه");
    QTest::newRow("tatweel and Quranic marks") << QString::fromUtf8("بـــسم ۖ ۗ") << QString::fromUtf8("بسم  ");
    // The open tanween as Unicode writes it (U+08F0-U+08F2) and as the
    // data's font reads U+0657, U+065E and U+0656.
    QTest::newRow("open tanween") << QString::fromUtf16(
        u"\u0647\u064F\u062F\u08F0\u0649 \u0645\u064E\u0631\u064E\u0636\u08F1 "
        u"\u0643\u064E\u0635\u064E\u064A\u0651\u0650\u0628\u08F2")
                                  << QString::fromUtf8("هدي مرض كصيب");
    QTest::newRow("open tanween, the data's code points")
        << QString::fromUtf16(u"\u0647\u064F\u062F\u0657\u0649 \u0645\u064E\u0631\u064E\u0636\u065E "
                              u"\u0643\u064E\u0635\u064E\u064A\u0651\u0650\u0628\u0656")
        << QString::fromUtf8("هدي مرض كصيب");
    // The print's own letters, which a typed text need not have.
    QTest::newRow("small yeh of a name") << QString::fromUtf8("إِبۡرَٰهِـۧمَ") << QString::fromUtf8("ءبرهم");
    QTest::newRow("silent alef") << QString::fromUtf8("كَفَرُواْ") << QString::fromUtf8("كفرو");
    QTest::newRow("hamza over a tatweel") << QString::fromUtf8("شَيۡـٔٗا") << QString::fromUtf8("شيءا");
    // فَٱدَّـٰرَـٰٔتُمۡ: a dagger alef on a tatweel after the dal, and one
    // carrying a hamza after the ra, which is the hamza.
    QTest::newRow("dagger alef carrying a hamza")
        << QString::fromUtf16(u"\u0641\u064E\u0671\u062F\u0651\u064E\u0640\u0670\u0631\u064E\u0640\u0670"
                              u"\u0654\u062A\u064F\u0645\u06E1")
        << QString::fromUtf8("فادرءتم");
    QTest::newRow("Urdu keyboard") << QString::fromUtf8("یوم الدین") << QString::fromUtf8("يوم الدين");
    QTest::newRow("Latin untouched") << "Allah 1:1"
                                     << "Allah 1:1";
    // Each character of the table between two letters that stay.
    for (const HandFolded &entry : HandFoldedCharacters) {
        const auto between = [](const char16_t *middle) {
            return QChar(0x0628) + QString::fromUtf16(middle) + QChar(0x062A);
        };
        QTest::newRow(entry.name) << between(entry.typed) << between(entry.folded);
    }
}

void TestArabicSearch::folding()
{
    QFETCH(QString, text);
    QFETCH(QString, folded);
    QCOMPARE(foldedArabic(text), folded);
}

void TestArabicSearch::indexHoldsEveryVerseAsPrinted()
{
    // The search reads the Arabic the pages show, with the print's marks in
    // their Unicode code points.
    QCOMPARE(m_index.size(), m_printed.size());
    QCOMPARE(m_index.size(), std::size_t(6236));
    for (std::size_t at = 0; at < m_index.size(); ++at) {
        const ArabicIndexEntry &entry = m_index[at];
        QCOMPARE(verseName(entry.chapter, entry.verse), verseName(m_printed[at].chapter, m_printed[at].verse));
        const std::vector<ArabicUnit> units = arabicUnits(m_printed[at].arabic);
        QVERIFY2(std::equal(units.begin(), units.end(), entry.units.begin(), entry.units.end(),
                            [](const ArabicUnit &a, const ArabicUnit &b) {
                                return a.letter == b.letter && a.alternative == b.alternative && a.kind == b.kind;
                            }),
                 qPrintable(verseName(entry.chapter, entry.verse)));
    }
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

void TestArabicSearch::findsWhatThePrintSpells_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("chapter"); // 0 for the whole book
    QTest::addColumn<bool>("wholeWords");
    QTest::addColumn<int>("count");
    // Verses that print the word otherwise than it is typed, and must be
    // found; verses without it, which must not.
    QTest::addColumn<QStringList>("among");
    QTest::addColumn<QStringList>("notAmong");
    const auto row = [](const char *name, const char *typed, int chapter, bool wholeWords, int count, QStringList among,
                        QStringList notAmong = {}) {
        QTest::newRow(name) << QString::fromUtf8(typed) << chapter << wholeWords << count << among << notAmong;
    };
    // A hamza on another seat, alone, or over a tatweel.
    row("hamza over a tatweel: shay'an, shay'an", "شيئا", 0, false, 76, {u"2:48"_s, u"2:123"_s});
    row("hamza over a tatweel: sayyi'at", "سيئات", 0, false, 34, {u"2:271"_s, u"4:18"_s});
    row("hamza over a tatweel: mas'ul", "مسؤول", 0, false, 5, {u"17:34"_s, u"25:16"_s});
    row("hamza on the alef typed, over a tatweel printed", "يسألونك", 0, false, 13, {u"2:189"_s, u"2:215"_s});
    row("hamza alone printed: ra'uf", "رؤوف", 0, false, 11, {u"2:143"_s, u"9:128"_s});
    row("hamza with its alef: al-qur'an", "القرآن", 0, false, 50, {u"2:185"_s, u"17:9"_s});
    row("hamza and its alef on a dagger alef", "فادارأتم", 0, false, 1, {u"2:72"_s});
    row("hamza and a dagger alef on a tatweel", "خطيئاتكم", 0, false, 1, {u"7:161"_s});
    row("hamza typed with its seat, printed on none", "الموؤودة", 0, false, 1, {u"81:8"_s});
    // The small yeh, small high yeh and small waw that stand for letters.
    row("small high yeh: Ibrahim in chapter 2", "إبراهيم", 2, false, 12, {u"2:124"_s, u"2:260"_s});
    row("small high yeh: al-nabiyyin", "النبيين", 0, false, 13, {u"2:61"_s, u"33:40"_s});
    row("small yeh: yuhyi", "يحيي", 0, false, 28, {u"2:258"_s, u"3:156"_s});
    row("small waw: yastawun", "يستوون", 0, false, 3, {u"9:19"_s, u"16:75"_s});
    row("small high noon: nunji", "ننجي", 0, false, 5, {u"21:88"_s});
    row("small high seen: bastah", "بسطة", 0, false, 4, {u"2:247"_s, u"7:69"_s});
    // ...but not the pronoun's long vowel after ha: lahu is no lahw.
    row("small waw after ha is no letter", "لهو", 0, false, 32, {u"6:32"_s}, {u"2:116"_s, u"2:255"_s});
    // A long vowel printed as a dagger alef, or an alef over a waw or an
    // alef maksura, where the typed word has a plain letter.
    row("dagger alef over an alef maksura: al-tawrah", "التوراة", 0, false, 16, {u"3:3"_s, u"3:48"_s});
    row("alef over a waw: al-salah", "الصلاة", 0, false, 61, {u"2:3"_s, u"2:43"_s});
    row("alef over a waw, then a silent alef: al-riba", "الربا", 0, true, 5, {u"2:275"_s, u"3:130"_s});
    row("two dagger alefs: al-samawat", "السماوات", 0, false, 183, {u"2:33"_s, u"2:164"_s});
    row("the same typed with the print's spelling", "السموات", 0, false, 183, {u"2:33"_s, u"2:164"_s});
    row("one dagger alef typed, another not", "ذلك الكتاب", 0, false, 1, {u"2:2"_s});
    row("the hamza left out and a silent alef", "لشيء", 0, false, 5, {u"18:23"_s});
    row("mi'ah over its silent alef", "مئة", 0, false, 9, {u"2:259"_s, u"8:65"_s});
    // Persian and Urdu keyboards.
    row("Urdu keyboard", "یوم الدین", 1, false, 1, {u"1:4"_s});
    row("Persian keheh", "کتاب", 0, false, 232, {u"2:2"_s});
    // Not found when not meant: a dagger alef over an alef maksura is no
    // vocative's alef, nor a ta marbuta a waw where the word has no article.
    row("the vocative ya rabb", "يا رب", 0, false, 4, {u"25:30"_s, u"43:88"_s, u"3:38"_s, u"10:88"_s},
        {u"2:126"_s, u"2:260"_s});
    row("the vocative ya qawm", "يا قوم", 0, false, 49, {u"2:54"_s, u"11:28"_s}, {u"11:25"_s, u"29:14"_s, u"71:1"_s});
    row("salah without the article", "صلاة", 0, false, 65, {u"2:3"_s, u"2:238"_s},
        {u"36:64"_s, u"52:16"_s, u"69:31"_s});
    row("manah", "مناة", 0, false, 12, {u"53:20"_s}, {u"2:95"_s});
}

void TestArabicSearch::findsWhatThePrintSpells()
{
    QFETCH(QString, typed);
    QFETCH(int, chapter);
    QFETCH(bool, wholeWords);
    QFETCH(int, count);
    QFETCH(QStringList, among);
    QFETCH(QStringList, notAmong);
    const QStringList found =
        hitNames(arabicHits(m_index, typed, chapter, wholeWords ? WordMatch::WholeWords : WordMatch::Anywhere));
    for (const QString &verse : among)
        QVERIFY2(found.contains(verse), qPrintable(verse));
    for (const QString &verse : notAmong)
        QVERIFY2(!found.contains(verse), qPrintable(verse));
    QCOMPARE(found.size(), count);
}

void TestArabicSearch::wholeWords_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("among");
    QTest::addColumn<QStringList>("notAmong");
    const auto row = [](const char *name, const char *typed, int count, QStringList among, QStringList notAmong) {
        QTest::newRow(name) << QString::fromUtf8(typed) << count << among << notAmong;
    };
    // kitab with the article (2:2), a joined preposition and article
    // (2:44), and joined wa (3:184); not kitabahu alone (69:19).
    row("a word and its joined prefixes", "كتاب", 211, {u"2:2"_s, u"2:44"_s, u"3:184"_s}, {u"69:19"_s});
    // The word's own hamza, left out, ends no word: shay is not shay'.
    row("a hamza left out ends no word", "شي", 0, {}, {});
    // The silent alef after waw of the plural may be typed or not.
    row("a silent alef at the end", "قالو", 315, {u"2:11"_s}, {});
    // An is no prefix of ana: a letter the print writes in full counts.
    row("a word inside a longer one", "أن", 1699, {u"2:6"_s}, {u"2:160"_s});
}

void TestArabicSearch::wholeWords()
{
    QFETCH(QString, typed);
    QFETCH(int, count);
    QFETCH(QStringList, among);
    QFETCH(QStringList, notAmong);
    const QStringList found = hitNames(arabicHits(m_index, typed, 0, WordMatch::WholeWords));
    for (const QString &verse : among)
        QVERIFY2(found.contains(verse), qPrintable(verse));
    for (const QString &verse : notAmong)
        QVERIFY2(!found.contains(verse), qPrintable(verse));
    QCOMPARE(found.size(), count);
    // Every whole-word hit is a hit of the search anywhere.
    const QStringList anywhere = hitNames(arabicHits(m_index, typed));
    for (const QString &verse : found)
        QVERIFY2(anywhere.contains(verse), qPrintable(verse));
    // The viewer marks nothing in a verse that holds the text only inside
    // longer words, where a search anywhere marks it.
    for (const PrintedVerse &printed : m_printed) {
        if (!notAmong.contains(verseName(printed.chapter, printed.verse)))
            continue;
        const auto marks = [&](WordMatch matching) {
            const std::vector<bool> matched = arabicMatchedCharacters(printed.arabic, typed, matching);
            return std::count(matched.begin(), matched.end(), true);
        };
        QCOMPARE(marks(WordMatch::WholeWords), 0);
        QCOMPARE(marks(WordMatch::Anywhere) > 0, anywhere.contains(verseName(printed.chapter, printed.verse)));
    }
}

void TestArabicSearch::joinedPrefixes_data()
{
    QTest::addColumn<QString>("letters");
    QTest::addColumn<bool>("prefix");
    const auto row = [](const char *letters, bool prefix) {
        QTest::newRow(letters) << QString::fromUtf8(letters) << prefix;
    };
    for (const char *prefix : {"",    "و",  "ف",   "ب",   "ك",  "ل",  "ال", "وال", "فال",  "بال",
                               "كال", "لل", "ولل", "فلل", "وب", "فب", "وك", "ول",  "وبال", "فكال"})
        row(prefix, true);
    for (const char *other : {"م", "لب", "الو", "بو", "وو", "ا", "ل ", "بك", "الال"})
        row(other, false);
}

void TestArabicSearch::joinedPrefixes()
{
    QFETCH(QString, letters);
    QFETCH(bool, prefix);
    QCOMPARE(isJoinedPrefix(letters), prefix);
}

// The reading, the regular expressions' class of marks and the spellings
// that let marks follow a letter read the marks from one list; every code
// point of the Arabic blocks is a mark to all of them or to none. The
// tatweel is dropped by the reading alone, the dagger alef stands where a
// mark may stand in a spelling.
void TestArabicSearch::marksAreOneList()
{
    const QRegularExpression markClass(QLatin1Char('^') + arabicMarkClass() + QLatin1Char('$'));
    QVERIFY(markClass.isValid());
    for (char16_t c = 0x0600; c <= 0x08FF; ++c) {
        const QString character(QChar{c});
        const QByteArray codePoint = "U+" + QByteArray::number(uint(c), 16).toUpper().rightJustified(4, '0');
        const bool mark = isFoldedAwayMark(c) && c != Tatweel;
        QVERIFY2(foldedArabic(character).isEmpty() == (isFoldedAwayMark(c) || c == DaggerAlefMark), codePoint);
        QVERIFY2(withoutArabicMarks(QChar(0x0628) + character).size()
                     == ((isFoldedAwayMark(c) || c == DaggerAlefMark) ? 1 : 2),
                 codePoint);
        QVERIFY2(markClass.match(character).hasMatch() == mark, codePoint);
        // The vocative, a mark after its yeh, is joined to the word after it.
        const QString vocative = QChar(0x064A) + character + QStringLiteral("\u0627 \u0642\u0648\u0645");
        QVERIFY2(!uthmaniSpelling(vocative).contains(QLatin1Char(' ')) == (mark || c == DaggerAlefMark), codePoint);
    }
}

void TestArabicSearch::fieldKeepsTheLettersOfAPastedVerse_data()
{
    QTest::addColumn<QString>("input"); // the field's text after the edit
    QTest::addColumn<int>("cursor"); // where the edit left the cursor
    QTest::addColumn<QString>("previous"); // the field's text before it
    QTest::addColumn<QString>("kept");
    QTest::addColumn<bool>("cut");
    const QString verse = QString::fromUtf8("ٱلرَّحۡمَٰنِ ٱلرَّحِيمِ");
    QTest::newRow("a verse pasted keeps its letters")
        << verse << int(verse.size()) << QString() << QString::fromUtf8("ٱلرحمن ٱلرحيم") << false;
    // 23 characters with the marks, 11 without: within the 20.
    const QString shayan = QString::fromUtf8("شَيۡـٔٗا وَلَا يُقۡبَلُ");
    QTest::newRow("a hamza over a tatweel is a letter")
        << shayan << int(shayan.size()) << QString() << QString::fromUtf8("شيءا ولا يقبل") << false;
    const QString composed = QString::fromUtf16(u"\u0627\u0654\u0646");
    QTest::newRow("a hamza mark over its alef composes")
        << composed << 3 << QString() << QString::fromUtf8("أن") << false;
    const QString longVerse = QString::fromUtf8("مِنۡ بَعۡدِ مَا جَآءَتۡهُمُ ٱلۡبَيِّنَٰتُ");
    QTest::newRow("a long verse is cut to 20 letters, and says so")
        << longVerse << int(longVerse.size()) << QString() << QString::fromUtf8("من بعد ما جآءتهم ٱلب") << true;
    QTest::newRow("pasted in the middle, cut where the paste ends")
        << u"abcdefghij0123456789KLMNOPqrst"_s << 26 << u"abcdefghijqrst"_s << u"abcdefghij012345qrst"_s << true;
    // A key typed into a full field changes nothing, as in any full field.
    QTest::newRow("a key into a full field")
        << u"abcdefghijklmnopqrstu"_s << 21 << u"abcdefghijklmnopqrst"_s << u"abcdefghijklmnopqrst"_s << false;
    QTest::newRow("Latin as it is") << u"Mercy"_s << 5 << u"Merc"_s << u"Mercy"_s << false;
}

void TestArabicSearch::fieldKeepsTheLettersOfAPastedVerse()
{
    QFETCH(QString, input);
    QFETCH(int, cursor);
    QFETCH(QString, previous);
    QFETCH(QString, kept);
    QFETCH(bool, cut);
    const FilteredSearchText filtered = filteredSearchText(input, cursor, previous);
    QCOMPARE(filtered.text, kept);
    QCOMPARE(filtered.cut, cut);
    QVERIFY(filtered.text.size() <= SearchTextMaxLength);
    QVERIFY(filtered.cursor >= 0 && filtered.cursor <= filtered.text.size());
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
