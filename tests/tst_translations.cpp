// The data's other translations: their pages and verse indexes against the
// data itself, the Options menu's choice, the page shown again at its verse,
// the search and the viewer in each script, and a face for every character.

#include "Application.h"
#include "ExpectedMends.h"
#include "ArabicSearch.h"
#include "MainWindowProbe.h"
#include "PageEngine.h"
#include "PageFonts.h"
#include "PrintedArabic.h"
#include "ReaderChoices.h"
#include "ReadingSettings.h"
#include "ResourceStore.h"
#include "RichText.h"
#include "Startup.h"
#include "TestMain.h"
#include "TranslatedPage.h"
#include "Translations.h"
#include "VerseViewerDocument.h"

#include <QActionGroup>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QMenu>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <fontconfig/fontconfig.h>

#include <set>

using namespace Qt::StringLiterals;

namespace {

// Every verse's text of a translation as the data file has it, a tab read as
// a blank, and the data's own faults as ExpectedMends.h says the pages show
// them: texts[chapter - 1][verse - 1].
std::vector<QStringList> dataTexts(const TranslationLanguage &language)
{
    // A file that cannot be opened gives an empty vector, not a failure here. The comparison with
    // 114 chapters and the check that more than 20 characters are in use turn that into a failed
    // test.
    QFile file(QStringLiteral(QURAN_DATA_DIR "/dist/") + QLatin1StringView(language.dataFile));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    std::vector<QStringList> texts;
    // Chapters are stored in the order the file lists them; the id goes only to expectedText. So
    // texts[chapter - 1] is the right chapter only while the file is sorted by id from 1 without
    // gaps.
    for (const QJsonValue &chapter : QJsonDocument::fromJson(file.readAll()).array()) {
        QStringList verses;
        const int chapterNumber = chapter.toObject()[u"id"_s].toInt();
        for (const QJsonValue &verse : chapter.toObject()[u"verses"_s].toArray()) {
            const QString text = verse.toObject()[QLatin1StringView(language.verseKey)].toString().replace(u'\t', u' ');
            // verses.size() + 1 is the number of the verse about to be added: the list is empty at
            // the first verse, which gives 1.
            verses << expectedText(language.dataFile, chapterNumber, int(verses.size()) + 1, text).trimmed();
        }
        texts.push_back(verses);
    }
    return texts;
}

// Turns the four entities of a page's text back into characters. The ampersand has to come last:
// "&amp;lt;" stands for the written text "&lt;", and decoding "&amp;" first would make it "<". The
// argument is a copy, so the caller's string is unchanged.
QString htmlText(QString html)
{
    return html.replace(u"&lt;"_s, u"<"_s)
        .replace(u"&gt;"_s, u">"_s)
        .replace(u"&quot;"_s, u"\""_s)
        .replace(u"&amp;"_s, u"&"_s);
}

// Usable only once initTestCase has started the main window, since it goes through MainForm;
// initTestCase also checks that the result is not null.
ReaderChoices *comfort()
{
    return MainForm->readerChoices();
}

QWebEnginePage *page()
{
    return MainForm->WebBrowser_V11->page();
}

// Finds a language by its exact code. A code that is not in the table gives the English
// translation and no failure, so a new data row needs a code the table has. The result refers into
// the table and not to the argument, so a temporary string may be passed.
const TranslationLanguage &languageOf(const char *code)
{
    for (const TranslationLanguage &language : TranslationLanguages) {
        if (qstrcmp(language.code, code) == 0)
            return language;
    }
    return englishTranslation();
}

// The faces fontconfig gives for a family and a language, best first.
struct FontChoice {
    // Both are owned by this object: the constructor obtains them and the destructor releases
    // them.
    FcFontSet *fonts = nullptr;
    FcPattern *pattern = nullptr;

    FontChoice(const QString &family, const QString &language)
    {
        // The pattern is fontconfig's own text form, a family followed by ":lang=" and a language.
        // The UTF-8 bytes are a temporary that lives until FcNameParse has returned, which is long
        // enough because the parsed pattern keeps its own data.
        pattern = FcNameParse(
            reinterpret_cast<const FcChar8 *>(QStringLiteral("%1:lang=%2").arg(family, language).toUtf8().constData()));
        // Both substitutions must precede the sort: the first applies the configured rules, such
        // as replacements for a family, and the second fills in the properties still unset.
        // Sorting the bare pattern would not give the order a program drawing text gets.
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result;
        // FcTrue leaves out faces that add no character to those before them. That cannot change
        // what faceFor returns, because it stops at the first face that has the character.
        fonts = FcFontSort(nullptr, pattern, FcTrue, nullptr, &result);
    }
    ~FontChoice()
    {
        FcFontSetDestroy(fonts);
        FcPatternDestroy(pattern);
    }
    // A copy would hold the same two pointers and its destructor would release them a second time.
    FontChoice(const FontChoice &) = delete;
    FontChoice &operator=(const FontChoice &) = delete;

    // The family of the first face that has c, or nothing.
    QString faceFor(char32_t c) const
    {
        // With no font set the loop does not run and the result is empty, as it is for a character
        // no face has.
        for (int i = 0; fonts && i < fonts->nfont; ++i) {
            // The character set and the name still belong to the font's pattern, so they are not
            // released here. The name is copied into the returned QString, which may outlive this
            // object.
            FcCharSet *charset = nullptr;
            FcChar8 *name = nullptr;
            // The order of the conditions matters: charset is set only when the first call reports
            // a match, and only then may it be searched for the character.
            if (FcPatternGetCharSet(fonts->fonts[i], FC_CHARSET, 0, &charset) == FcResultMatch
                && FcCharSetHasChar(charset, c)
                && FcPatternGetString(fonts->fonts[i], FC_FAMILY, 0, &name) == FcResultMatch)
                return QString::fromUtf8(reinterpret_cast<const char *>(name));
        }
        return {};
    }
};

} // namespace

// Compares what the program stores and shows with the data files, read independently by dataTexts.
// One main window, started in initTestCase, serves all the tests, so a test that chooses another
// translation goes back to English at its end. Slots ending in _data supply the rows for the slot
// of the same name.
class TestTranslations : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyVerseOfEveryLanguageEqualsTheData_data();
    void everyVerseOfEveryLanguageEqualsTheData();
    void everyCharacterHasAFace_data();
    void everyCharacterHasAFace();
    void optionsMenuListsTheTranslations();
    void choosingShowsTheChapterAgainAtItsVerse();
    void searchFindsWhatAPlainScanFinds_data();
    void searchFindsWhatAPlainScanFinds();
    void viewerMarksTheHitsInRed();
    void arabicSearchUnderATranslation_data();
    void arabicSearchUnderATranslation();

private:
    // Lives as long as the test object, so the settings written by one test can still be read by
    // the next, and is removed with it.
    QTemporaryDir m_config;
};

void TestTranslations::initTestCase()
{
    // Set before the window starts, so that whatever looks up the configuration directory during
    // the start already finds the empty temporary one and not the user's settings.
    qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
    startMainWindow();
    // A failed check inside startMainWindow returns only from that function. Without this test the
    // next line would go on to use MainForm after a failed start.
    if (QTest::currentTestFailed())
        return;
    QVERIFY(comfort());
}

void TestTranslations::everyVerseOfEveryLanguageEqualsTheData_data()
{
    QTest::addColumn<QString>("code");
    for (const TranslationLanguage &language : TranslationLanguages) {
        // A translation without a suffix gets no row. English is such a one: its page of chapter 3
        // is plain "s3", where the French is "s3_fr".
        if (!translationSuffix(language).isEmpty())
            QTest::newRow(language.englishName) << QString::fromLatin1(language.code);
    }
}

// Takes each stored chapter page apart with regular expressions and compares its Arabic, its
// translation and its verse markers with the data. On the way it builds the lines the verse index
// should have, and compares those once all chapters are done.
void TestTranslations::everyVerseOfEveryLanguageEqualsTheData()
{
    QFETCH(QString, code);
    const TranslationLanguage &language = languageOf(code.toLatin1().constData());
    const std::vector<QStringList> texts = dataTexts(language);
    // Ends the test before texts[0][0] and texts[chapter - 1] are read from a list that is too
    // short.
    QCOMPARE(texts.size(), std::size_t(114));
    const QString suffix = translationSuffix(language);
    // The colour, the language tag and, for a right-to-left language, the direction are part of
    // the pattern, so a run with other attributes is not matched and the verse counts differ. The
    // text may stop at the first "<" because a "<" within it is written as an entity.
    const QRegularExpression run(QStringLiteral("<font color=\"#000080\" lang=\"%1\"%2>([^<]*)</font>")
                                     .arg(QLatin1StringView(language.languageTag),
                                          language.rightToLeft ? QStringLiteral(" dir=\"rtl\"") : QString()));
    const QRegularExpression marker(QStringLiteral("<font color=\"#008000\">\\[(\\d+):(\\d+)\\]</font>"));
    const QRegularExpression arabicRun(QStringLiteral("<font face=\"Courier New\" size=\"5\">([^<]*)</font>"));
    // The Arabic as the data's own file of it has it, its marks as printed.
    std::vector<QStringList> arabicTexts;
    {
        QFile file(QStringLiteral(QURAN_DATA_DIR "/dist/quran.json"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        for (const QJsonValue &chapterValue : QJsonDocument::fromJson(file.readAll()).array()) {
            QStringList verses;
            for (const QJsonValue &verse : chapterValue.toObject()[u"verses"_s].toArray())
                verses << asPrinted(verse.toObject()[u"text"_s].toString()).simplified();
            arabicTexts.push_back(verses);
        }
    }
    // The loop below reads chapter 1 for the invocation and then every chapter by its number, so
    // all 114 must be there.
    QCOMPARE(arabicTexts.size(), std::size_t(114));

    QStringList indexLines;
    for (int chapter = 1; chapter <= 114; ++chapter) {
        // The resource name joins "s", the chapter and the suffix: chapter 2 with "_fr" gives
        // "s2_fr".
        const std::optional<QByteArray> stored =
            ResourceStore::find(ResourceStore::RT_HTML, QStringLiteral("s%1%2").arg(chapter).arg(suffix).toStdString());
        QVERIFY2(stored, qPrintable(QString::number(chapter)));
        // The page as it is shown: its Arabic filled in from the copy all
        // translations share.
        const QByteArray shownPage = withArabic(*stored);
        QVERIFY(shownPage.contains("<meta charset=\"utf-8\">"));
        // Checked on the bytes, because QString::fromUtf8 would quietly put replacement characters
        // where the UTF-8 is broken.
        QVERIFY(QUtf8StringView(shownPage).isValidUtf8());
        const QString html = QString::fromUtf8(shownPage);
        QStringList arabic;
        for (const QRegularExpressionMatch &match : arabicRun.globalMatch(html))
            arabic << match.captured(1).simplified();
        // The opening line equals verse 1 of chapter 1. Taking it off leaves one entry a verse, so
        // the lists can be compared index by index. In chapter 1 that line is itself the first
        // verse and has to stay.
        if (chapter != 1 && chapter != 9)
            QCOMPARE(arabic.takeFirst(), arabicTexts[0][0]);
        QCOMPARE(arabic, arabicTexts[std::size_t(chapter - 1)]);
        QStringList shown;
        for (const QRegularExpressionMatch &match : run.globalMatch(html))
            shown << htmlText(match.captured(1).simplified());
        // The invocation opens every chapter but the first and the ninth.
        if (chapter != 1 && chapter != 9) {
            // takeFirst needs a list that is not empty.
            QVERIFY(!shown.isEmpty());
            QCOMPARE(shown.takeFirst(), texts[0][0].simplified());
        }
        const QStringList &expected = texts[std::size_t(chapter - 1)];
        QCOMPARE(shown.size(), expected.size());
        int verse = 0;
        for (const QRegularExpressionMatch &match : marker.globalMatch(html)) {
            // Each marker must name this chapter, and the verse numbers must run 1, 2, 3 without a
            // gap or a repeat. The count reached is then compared with the number of verses in the
            // data.
            QCOMPARE(match.captured(1).toInt(), chapter);
            QCOMPARE(match.captured(2).toInt(), ++verse);
        }
        QCOMPARE(verse, expected.size());
        for (int i = 0; i < expected.size(); ++i) {
            // Runs of blanks are folded for the page only. The index line keeps the text as
            // dataTexts gives it, so the index is held to the exact blanks. At chapter 2 and i =
            // 254 the line begins "2|255|".
            QCOMPARE(shown[i], expected[i].simplified());
            indexLines << QStringLiteral("%1|%2|%3").arg(chapter).arg(i + 1).arg(expected[i]);
        }
    }
    // The verse index: the same texts, one line a verse.
    const std::vector<std::string> lines = ResourceStore::readLines(verseIndexName(language).toStdString());
    // Compared first, since the loop uses the positions of lines to read from indexLines.
    QCOMPARE(int(lines.size()), indexLines.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
        QCOMPARE(QString::fromStdString(lines[i]), indexLines[int(i)]);
}

void TestTranslations::everyCharacterHasAFace_data()
{
    everyVerseOfEveryLanguageEqualsTheData_data();
}

// Collects the distinct characters of a translation and asks fontconfig for a face for each. Only
// the part of the language tag before the first hyphen is passed on, so a tag like "pt-BR" would
// be asked for as "pt".
void TestTranslations::everyCharacterHasAFace()
{
    QFETCH(QString, code);
    const TranslationLanguage &language = languageOf(code.toLatin1().constData());
    // The characters the data's text of this translation uses.
    std::set<char32_t> used;
    for (const QStringList &chapter : dataTexts(language)) {
        for (const QString &verse : chapter) {
            // UCS-4 makes a character outside the BMP one value; as UTF-16 it would be two
            // surrogates, for which no face would be found.
            for (char32_t c : verse.toUcs4()) {
                // Leaves out the blank and the control characters below it, which need no glyph.
                if (c > U' ')
                    used.insert(c);
            }
        }
    }
    // Without this, data that could not be read would leave nothing to look up and the test would
    // pass.
    QVERIFY(used.size() > 20);
    // The face the pages ask for: the Arabic's for a text written right to
    // left, the English's for the others, then fontconfig's choice for the
    // language.
    const FontChoice choice(QString::fromLatin1(language.rightToLeft ? PageArabicFamily : PageLatinFamily),
                            QString::fromLatin1(language.languageTag).section(u'-', 0, 0));
    // Missing characters are gathered, not reported one at a time, so a single run names them all.
    // Each is written with at least four hexadecimal digits: 0x985 becomes "U+0985".
    QStringList missing;
    std::set<QString> faces;
    for (char32_t c : used) {
        const QString face = choice.faceFor(c);
        if (face.isEmpty())
            missing << QStringLiteral("U+%1").arg(uint(c), 4, 16, QLatin1Char('0'));
        else
            faces.insert(face);
    }
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u' ')));
    // Urdu is drawn in the Arabic's face, a Naskh.
    if (language.rightToLeft)
        QVERIFY(faces.count(QString::fromLatin1(PageArabicFamily)));
}

void TestTranslations::optionsMenuListsTheTranslations()
{
    const QList<QAction *> options = MainForm->MainOption->actions();
    QCOMPARE(options.size(), 2);
    QCOMPARE(options[0]->text(), u"&Search"_s);
    QCOMPARE(options[1]->text(), u"&Translation"_s);
    QStringList names;
    for (QAction *item : options[1]->menu()->actions()) {
        QVERIFY(item->isCheckable());
        names << item->text();
    }
    // The order counts as well as the names: choosingShowsTheChapterAgainAtItsVerse picks French
    // as item 3 and English as item 0, counted from zero.
    QCOMPARE(names,
             (QStringList{u"English"_s, QString::fromUtf8("বাংলা (Bengali)"), QString::fromUtf8("中文 (Chinese)"),
                          QString::fromUtf8("Français (French)"), u"Bahasa Indonesia (Indonesian)"_s,
                          QString::fromUtf8("Русский (Russian)"), QString::fromUtf8("Español (Spanish)"),
                          u"Svenska (Swedish)"_s, QString::fromUtf8("Türkçe (Turkish)"),
                          QString::fromUtf8("اردو (Urdu)"), u"Transliteration"_s}));
    // English is checked because the settings directory was empty at the start and the tests
    // before this one leave the choice alone.
    QVERIFY(comfort()->translationItems().first()->isChecked());
    QVERIFY(comfort()->translationItems().first()->actionGroup()->isExclusive());
}

void TestTranslations::choosingShowsTheChapterAgainAtItsVerse()
{
    // The row's position is the chapter's number here: item 2 brings chapter 2, and item 3 further
    // down brings chapter 3.
    MainForm->ListView1->selectRow(MainForm->ListView1->topLevelItem(2));
    MainForm->LocateVerse([] { return QStringLiteral("[2:255]"); }, MainForm->GotoBtn);
    // Loading and scrolling go on after the call returns, so the verse is polled for. The position
    // has to be reached before the translation changes, or there would be nothing to return to.
    QTRY_COMPARE(topVerseInView(page()), u"[2:255]"_s);

    const std::vector<QStringList> french = dataTexts(languageOf("fr"));
    comfort()->translationItems().at(3)->trigger();
    // The address is awaited before the ready state: the page shown until now is complete too, so
    // the state alone could be that of the old page.
    QTRY_COMPARE_WITH_TIMEOUT(MainForm->WebBrowser_V11->url(), QUrl(u"res://velmora.exe/s2_fr"_s), 20000);
    QTRY_COMPARE_WITH_TIMEOUT(MainForm->WebBrowser_V11->ReadyState(), int(TWebBrowser::READYSTATE_COMPLETE), 20000);
    QTRY_COMPARE(topVerseInView(page()), u"[2:255]"_s);
    // french[1][254] is chapter 2, verse 255, both counted from zero. Its first 40 characters are
    // looked for in the text as the page displays it.
    QVERIFY(evaluateInPage(page(), u"document.body.innerText"_s).toString().contains(french[1][254].left(40)));
    // Read back through a new settings object, so the choice must already have been written when
    // the page is shown.
    QCOMPARE(ReadingSettingsFile().read().settings.translation, u"fr"_s);
    QCOMPARE(QString::fromLatin1(MainForm->readerChoices()->translation().code), u"fr"_s);

    // Another chapter comes in French too; English brings the stored page.
    MainForm->ListView1->selectRow(MainForm->ListView1->topLevelItem(3));
    QTRY_COMPARE_WITH_TIMEOUT(MainForm->WebBrowser_V11->url(), QUrl(u"res://velmora.exe/s3_fr"_s), 20000);
    QTRY_COMPARE_WITH_TIMEOUT(MainForm->WebBrowser_V11->ReadyState(), int(TWebBrowser::READYSTATE_COMPLETE), 20000);
    // Besides testing the way back, this leaves English chosen for the tests that follow.
    comfort()->translationItems().at(0)->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(MainForm->WebBrowser_V11->url(), QUrl(u"res://velmora.exe/s3"_s), 20000);
    QTRY_COMPARE_WITH_TIMEOUT(MainForm->WebBrowser_V11->ReadyState(), int(TWebBrowser::READYSTATE_COMPLETE), 20000);
    QCOMPARE(ReadingSettingsFile().read().settings.translation, u"en"_s);
}

void TestTranslations::searchFindsWhatAPlainScanFinds_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("searchText");
    QTest::newRow("French, other case and accents kept") << "fr" << QString::fromUtf8("MISÉRICORDIEUX");
    QTest::newRow("Russian, upper case") << "ru" << QString::fromUtf8("МИЛОСТИВОГО");
    QTest::newRow("Spanish") << "es" << QString::fromUtf8("COMPASIVO");
    QTest::newRow("Swedish") << "sv" << QString::fromUtf8("BARMHÄRTIG");
    QTest::newRow("Turkish dotted capital") << "tr" << QString::fromUtf8("İNSAN");
    QTest::newRow("Turkish dotless capital") << "tr" << QString::fromUtf8("ALLAH'IN");
    QTest::newRow("Turkish dotless small") << "tr" << QString::fromUtf8("ışık");
    QTest::newRow("Bengali") << "bn" << QString::fromUtf8("আল্লাহ");
    QTest::newRow("Chinese") << "zh" << QString::fromUtf8("安拉");
    QTest::newRow("Urdu") << "ur" << QString::fromUtf8("رحیم");
    QTest::newRow("Transliteration") << "tl"
                                     << "ALLAHI";
}

// Works out the expected verses with a simple scan of the data, then runs the same search through
// the dialog and compares the number of rows and the first hit.
void TestTranslations::searchFindsWhatAPlainScanFinds()
{
    QFETCH(QString, code);
    QFETCH(QString, searchText);
    const TranslationLanguage &language = languageOf(code.toLatin1().constData());
    // A plain scan: each verse's text and the search text in lower case as
    // the language writes it.
    const QLocale locale(QString::fromLatin1(language.languageTag));
    const QString wanted = locale.toLower(searchText);
    // The set is ordered by chapter and then verse and holds a verse once. So its size is the
    // number of rows expected, and its first element is the hit that must head the list, even
    // after the Arabic hits are added.
    std::set<std::pair<int, int>> hits;
    const std::vector<QStringList> texts = dataTexts(language);
    for (std::size_t c = 0; c < texts.size(); ++c) {
        for (int v = 0; v < texts[c].size(); ++v) {
            if (locale.toLower(texts[c][v]).contains(wanted))
                hits.emplace(int(c + 1), v + 1);
        }
    }
    // A search text without a hit would make both counts zero and leave hits.begin() with nothing
    // to read.
    QVERIFY2(!hits.empty(), "a search text the data holds");
    // Urdu's letters are the Arabic's, and its keyboard's yeh the Arabic
    // yeh: the verses' Arabic is searched too.
    if (holdsArabicLetters(searchText)) {
        const std::vector<ArabicIndexEntry> index = readArabicSearchIndex();
        for (const ArabicIndexEntry *hit : arabicHits(index, searchText))
            hits.emplace(hit->chapter, hit->verse);
    }
    const int expected = int(hits.size());
    const QString firstHit = QStringLiteral("[%1:%2]").arg(hits.begin()->first).arg(hits.begin()->second);

    // The translation must be set before the search runs, since it decides which text is searched.
    comfort()->setTranslation(code);
    // 115 entries have the positions 0 to 114, so every chapter number is a valid position.
    SearchDlg->setChapterNames(std::vector<std::string>(115, "name"));
    SearchDlg->SearchEdit->setEditText(searchText);
    SearchDlg->FindBtnClick(SearchDlg->FindBtn);
    QCOMPARE(SearchDlg->ResultListBox->count(), expected);
    // GetSelectedMarker answers for the selected row, so the first row is selected before it is
    // asked.
    SearchDlg->ResultListBox->setCurrentRow(0);
    QCOMPARE(QString::fromStdString(SearchDlg->GetSelectedMarker()), firstHit);
    comfort()->setTranslation(QStringLiteral("en"));
}

void TestTranslations::viewerMarksTheHitsInRed()
{
    const TranslationLanguage &russian = languageOf("ru");
    const QString verse = dataTexts(russian)[0][0];
    QTextDocument document;
    loadRichText(document, translatedVerseDocument(verse, QString::fromUtf8("МИЛОСТИВОГО"), russian));
    // Marking the hit may change the colours but must not add, drop or alter a character of the
    // verse.
    QCOMPARE(document.toPlainText().trimmed(), verse);
    QString red;
    // Collects the red text from every fragment of every block. Comparing the whole of it with the
    // search text shows that the hit is marked and that nothing else is.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().foreground().color() == QColor(255, 0, 0))
                red += it.fragment().text();
        }
    }
    // Lowered before comparing, because the viewer keeps the verse's own letters while the search
    // text was given in capitals.
    QCOMPARE(red.toLower(), QString::fromUtf8("милостивого"));

    // Urdu in the face that has its letters (the English viewer's Tahoma
    // stands for DejaVu Sans here, which draws Urdu's heh and yeh barree
    // in Arabic forms).
    const TranslationLanguage &urdu = languageOf("ur");
    QTextDocument urduDocument;
    loadRichText(urduDocument, translatedVerseDocument(dataTexts(urdu)[0][0], QString::fromUtf8("رحیم"), urdu));
    const QTextCharFormat format = urduDocument.begin().begin().fragment().charFormat();
    QCOMPARE(format.fontFamilies().toStringList().value(0), QString::fromUtf8(PageArabicFamily));
}

void TestTranslations::arabicSearchUnderATranslation_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("searchText");
    QTest::newRow("French") << "fr" << QString::fromUtf8("الرحمن");
    // Urdu is written in the Arabic's letters: its own text is searched too.
    QTest::newRow("Urdu") << "ur" << QString::fromUtf8("علم");
}

void TestTranslations::arabicSearchUnderATranslation()
{
    QFETCH(QString, code);
    QFETCH(QString, searchText);
    const TranslationLanguage &language = languageOf(code.toLatin1().constData());
    const std::vector<QStringList> texts = dataTexts(language);

    // The verses whose Arabic holds the text, and those whose translation
    // does by a plain scan.
    std::set<std::pair<int, int>> expected;
    const std::vector<ArabicIndexEntry> index = readArabicSearchIndex();
    for (const ArabicIndexEntry *hit : arabicHits(index, searchText))
        expected.emplace(hit->chapter, hit->verse);
    // Counted before the translation's own hits join the set; the difference later shows what the
    // Urdu text adds.
    const std::size_t inTheArabic = expected.size();
    for (std::size_t c = 0; c < texts.size(); ++c) {
        for (int v = 0; v < texts[c].size(); ++v) {
            // Compared without lowering the case, which Arabic letters do not have.
            if (texts[c][v].contains(searchText))
                expected.emplace(int(c + 1), v + 1);
        }
    }
    QVERIFY(inTheArabic > 0);
    // Makes sure the Urdu row tests something: if the Arabic alone held every hit, a search that
    // ignored the Urdu text would pass.
    if (code == QLatin1String("ur"))
        QVERIFY2(expected.size() > inTheArabic, "a text the Urdu holds where the Arabic does not");

    comfort()->setTranslation(code);
    SearchDlg->setChapterNames(std::vector<std::string>(115, "name"));
    SearchDlg->SearchEdit->setEditText(searchText);
    SearchDlg->FindBtnClick(SearchDlg->FindBtn);
    QCOMPARE(SearchDlg->ResultListBox->count(), int(expected.size()));
    // A set hides a verse listed twice, but the number of rows compared just above does not.
    std::set<std::pair<int, int>> found;
    for (const std::string &record : SearchDlg->Results) {
        // A record is chapter, verse and text with bars between. One that begins "2|255|" is
        // compared with texts[1][254].
        const QStringList fields = QString::fromStdString(record).split(u'|');
        found.emplace(fields[0].toInt(), fields[1].toInt());
        // The record carries the translation's text, which the viewer shows
        // beneath the Arabic.
        QCOMPARE(fields[2], texts[std::size_t(fields[0].toInt() - 1)][fields[1].toInt() - 1]);
    }
    QVERIFY(found == expected);
    comfort()->setTranslation(QStringLiteral("en"));
}

// Written out instead of a Qt Test macro because the tests need the program's own application
// class, and preparePageEngine has to run before that object exists.
int main(int argc, char *argv[])
{
    return runTests<TApplication, TestTranslations>(
        argc, argv, {.beforeApplication = preparePageEngine, .title = QStringLiteral("Velmora")});
}

#include "tst_translations.moc"
