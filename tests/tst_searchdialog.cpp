// The search dialog and the verse viewer: searches over the real verse
// index, the dialog's states, and the documents the viewer shows.

#include "Application.h"
#include "ArabicSearch.h"
#include "Cp1252.h"
#include "ResourceStore.h"
#include "RichText.h"
#include "ModalAnswer.h"
#include "SearchDialog.h"
#include "SoftHyphenNames.h"
#include "TestMain.h"
#include "TranslatedPage.h"
#include "VerseRecords.h"
#include "VerseViewerDocument.h"
#include "ViewVerseDialog.h"

#include <QCheckBox>
#include <QClipboard>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QMovie>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Reads the index once, on the first call, and hands back a copy of the whole list each time. A
// caller may therefore change its copy freely, but a reference into the result lives only as long
// as that copy does: the range loop in expectedRecords keeps it alive for the loop, and other
// callers store what they need.
std::vector<std::string> verseLines()
{
    static const std::vector<std::string> Lines = ResourceStore::readLines("search");
    return Lines;
}

std::string upperAscii(std::string text)
{
    // Only the bytes a to z move, down by 0x20, so 'm' (0x6D) becomes 'M' (0x4D). Bytes above 0x7F
    // stay as they are, which is why an accented letter in the index matches itself alone and not
    // its capital.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return (c >= 'a' && c <= 'z') ? char(c - 0x20) : c; });
    return text;
}

// The records a search must list, by a plain scan of the index: every line
// that holds the pattern (ASCII case ignored), within one chapter or, for 0,
// the whole book; each as chapter|verse|text, the text cut at a further '|'.
std::vector<std::string> expectedRecords(const std::string &pattern, int chapter = 0)
{
    // For "2|83|text one|vol 1|p 2" the first separator is at 1 and the second at 4, which gives
    // "2|83|text one". A line with one separator, "12|and the second half of it", gives "12|and
    // the second half of it|", with an empty text. A line with none gives its whole self and one
    // '|'.
    std::vector<std::string> records;
    for (const std::string &line : verseLines()) {
        const std::size_t first = line.find('|');
        const std::string chapterField = line.substr(0, first);
        // The chapter fields are compared as text and in full, so chapter 1 does not let in the
        // lines of chapter 11.
        if (chapter != 0 && chapterField != std::to_string(chapter))
            continue;
        // The whole line is searched, numbers and separators included, so "2|25" also finds a line
        // that starts "12|25" or "2|253". A hit in the part behind a third '|' counts as well,
        // although the record built below leaves that part out.
        if (upperAscii(line).find(upperAscii(pattern)) == std::string::npos)
            continue;
        std::string record = chapterField + '|';
        if (first != std::string::npos) {
            const std::size_t second = line.find('|', first + 1);
            // Without a second separator, second is npos and the count wraps to a number far
            // beyond the line's length; substr then stops at the end of the line. The text field
            // below relies on the same when no third '|' follows.
            record += line.substr(first + 1, second - first - 1) + '|';
            if (second != std::string::npos)
                record += line.substr(second + 1, line.find('|', second + 1) - second - 1);
        }
        records.push_back(record);
    }
    return records;
}

std::string chapterName(int chapter)
{
    // A trailing blank, as some names of the index have, is kept.
    return chapter == 0 ? "The whole book" : "Name " + std::to_string(chapter) + " ";
}

// The names and chapter choices, as the main window gives them.
void giveChapterNames()
{
    // The position in this list is the chapter number, with the whole book at 0, so it takes 115
    // entries for chapters 1 to 114. Leaving one out would shift each later name by a chapter.
    std::vector<std::string> names;
    for (int chapter = 0; chapter <= 114; ++chapter)
        names.push_back(chapterName(chapter));
    SearchDlg->setChapterNames(std::move(names));
}

QString onOff(const QWidget *widget)
{
    // isEnabled() also takes the parents into account: a control on a disabled page reads "off"
    // even if it was not itself disabled.
    return widget->isEnabled() ? QStringLiteral("on") : QStringLiteral("off");
}

// The controls' states in one line, for comparing a whole state at once.
QString dialogState()
{
    const TSearchDlg *d = SearchDlg;
    // The animation counts as playing only when it is both visible and running; a movie that runs
    // on in a hidden label, or a visible one that has stopped, reads "still".
    const bool playing = d->Animate->isVisible() && d->Animate->movie()->state() == QMovie::Running;
    // The first arg() call fills %1 to %9 in one pass and the second fills the two that are left,
    // %10 and %11. The focus and the list's current row are not part of this line, so tests that
    // care about them compare them separately.
    return QStringLiteral("edit:%1 all:%2 chapter:%3 find:%4 reset:%5 cancel:%6 list:%7 view:%8 goto:%9 "
                          "label:%10 animation:%11")
        .arg(onOff(d->SearchEdit), onOff(d->SearchAllCheck), onOff(d->ChapterCombo), onOff(d->FindBtn),
             d->ResetBtn->text(), onOff(d->CancelBtn), onOff(d->ResultListBox), onOff(d->ViewVerseBtn),
             onOff(d->GotoBtn))
        .arg(d->ResultLabel->text(), playing ? QStringLiteral("playing") : QStringLiteral("still"));
}

QString readyState(bool allTicked = true)
{
    return QStringLiteral("edit:on all:on chapter:%1 find:on reset:&Reset cancel:on list:off view:off goto:off "
                          "label:None. animation:still")
        .arg(allTicked ? u"off"_s : u"on"_s);
}

QString searchingState(const QString &label, bool allTicked = true)
{
    return QStringLiteral("edit:off all:off chapter:%1 find:off reset:&Stop cancel:on list:off view:off goto:off "
                          "label:%2 animation:playing")
        .arg(allTicked ? u"off"_s : u"on"_s, label);
}

QString resultsState(std::size_t hits, bool allTicked = true)
{
    return QStringLiteral("edit:off all:off chapter:%1 find:off reset:&Reset cancel:on list:on view:on goto:on "
                          "label:%2 animation:still")
        .arg(allTicked ? u"off"_s : u"on"_s)
        .arg(hits);
}

std::vector<std::string> listedRecords()
{
    // A copy of the records, so a caller can still compare it after Reset has emptied the dialog's
    // own list.
    return SearchDlg->Results;
}

QStringList dropDownItems()
{
    QStringList items;
    for (int i = 0; i < SearchDlg->SearchEdit->count(); ++i)
        items.append(SearchDlg->SearchEdit->itemText(i));
    return items;
}

// Types the text and presses Find Now; during the search, duringSearch runs
// once for every line the dialog lets events through.
void runSearch(const QString &text, const std::function<void()> &duringSearch = {})
{
    // The text is set directly and not typed, so it does not pass the key handling that searchText
    // and arabicTypedAndPastedRightToLeft try out.
    SearchDlg->SearchEdit->setEditText(text);
    QTimer watcher;
    if (duringSearch) {
        // A timer of 0 ms fires each time events are processed, which is how the callback gets in
        // while the click below is still busy searching. The isSearching() test keeps it quiet if
        // events run just before the search starts or after it ends.
        QObject::connect(&watcher, &QTimer::timeout, &watcher, [&] {
            if (SearchDlg->isSearching())
                duringSearch();
        });
        watcher.start(0);
    }
    // The click returns when the search is over, so callers can compare results on the next line.
    // The timer is local and dies with this call, so no callback can reach the caller's captured
    // variables later.
    QTest::mouseClick(SearchDlg->FindBtn, Qt::LeftButton);
}

void execDialog(QDialog *dialog, const std::function<void()> &answer)
{
    // exec() does not return until the dialog is closed, so the answer has to end by closing it,
    // here with Cancel, Goto or the close box. Checks of the open dialog must be made inside the
    // answer and their outcome carried out in variables.
    answerModal(
        dialog, [dialog] { dialog->exec(); }, answer);
}

void viewVerse(const std::function<void()> &answer)
{
    // The same pattern, with the viewer opened by the dialog's own button instead of a direct
    // exec(). Each answer given to it ends by closing the viewer with its Close button, by a click
    // or by Return.
    answerModal(
        ViewVerseDlg, [] { QTest::mouseClick(SearchDlg->ViewVerseBtn, Qt::LeftButton); }, answer);
}

// Counts the paint events that reach one widget, by watching them as an event filter.
// statesOfASearch uses it to prove that the hit count is really redrawn while the search runs, and
// not just changed in memory.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget *widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // The comparison adds 1 for a paint event and 0 for others. Returning false passes the
        // event on; true would swallow it and the widget would not be drawn at all.
        count += event->type() == QEvent::Paint;
        return false;
    }
};

// The texts of the block's runs drawn in red.
QStringList redRunsIn(const QTextBlock &block)
{
    QStringList runs;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (fragment.charFormat().foreground().color() == QColor(255, 0, 0))
            runs.append(fragment.text());
    }
    return runs;
}

// The texts of the runs drawn in red.
QStringList redRuns(const QTextDocument &document)
{
    QStringList runs;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        runs += redRunsIn(block);
    return runs;
}

// The verse's Arabic, as the viewer shows it above the hit of a record
// (chapter|verse|text); none for a record that names no verse of the book.
QString arabicOfRecord(const std::string &record)
{
    const std::size_t first = record.find('|');
    return arabicOfVerse(std::atoi(record.substr(0, first).c_str()), std::atoi(record.substr(first + 1).c_str()));
}

// Selects the hit listed for marker ("[chapter:verse]"); false when none is.
bool selectHit(const std::string &marker)
{
    for (int row = 0; row < SearchDlg->ResultListBox->count(); ++row) {
        SearchDlg->ResultListBox->setCurrentRow(row);
        if (SearchDlg->GetSelectedMarker() == marker)
            return true;
    }
    return false;
}

// The first and last columns a label's text inks, in its window's
// coordinates; -1 when it draws nothing.
std::pair<int, int> inkedColumns(const QLabel *label)
{
    // grab() is not const, hence the cast. The background is read from the bottom right corner,
    // which works as long as the text leaves that pixel free. Any pixel that differs from it
    // counts as ink, the faint edge of a letter included.
    const QImage picture = const_cast<QLabel *>(label)->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb background = picture.pixel(picture.width() - 1, picture.height() - 1);
    int first = -1;
    int last = -1;
    for (int x = 0; x < picture.width(); ++x) {
        for (int y = 0; y < picture.height(); ++y) {
            if (picture.pixel(x, y) != background) {
                if (first < 0)
                    first = x;
                last = x;
                // One inked pixel is enough for a column, so the rest of it is skipped. As columns
                // are visited from left to right, first is set once and last ends at the rightmost
                // inked one.
                break;
            }
        }
    }
    if (first < 0)
        return {-1, -1};
    // The columns are moved into the window's coordinates so that two labels can be compared: ink
    // at column 2 of a label placed at 54 is reported as 56. The empty case has returned before
    // this, or -1 would be shifted into a believable column.
    const int left = label->mapTo(label->window(), QPoint(0, 0)).x();
    return {left + first, left + last};
}

// What the window shows now. Under the offscreen platform a grab of the
// window from its screen is the window's backing store as last drawn; under
// an X server it is the screen itself. Either holds what the user sees.
QImage drawnOnScreen(QWidget *window)
{
    // Both pictures in staleOnScreen are brought to this one 32-bit format, so their pixels can be
    // compared as plain numbers.
    return window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

// The controls whose picture on screen is not what their present state
// draws (a widget's own grab() paints it afresh); "window" for a difference
// outside every control. Empty when the screen is up to date.
QStringList staleOnScreen(QWidget *window)
{
    const QImage drawn = drawnOnScreen(window);
    const QImage current = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // With different sizes the row by row comparison below would read past the smaller picture, so
    // the mismatch is reported as the one stale item.
    if (drawn.size() != current.size())
        return {QStringLiteral("window size %1x%2").arg(drawn.width()).arg(drawn.height())};
    QStringList stale;
    QRegion differing;
    for (int y = 0; y < drawn.height(); ++y) {
        // The scan lines can be read as QRgb because both pictures were converted to a format of
        // 32 bits a pixel.
        const auto *drawnRow = reinterpret_cast<const QRgb *>(drawn.constScanLine(y));
        const auto *currentRow = reinterpret_cast<const QRgb *>(current.constScanLine(y));
        for (int x = 0; x < drawn.width(); ++x) {
            if (drawnRow[x] != currentRow[x])
                differing += QRect(x, y, 1, 1);
        }
    }
    if (differing.isEmpty())
        return {};
    QRegion explained;
    // The search goes through children at all depths, so it also meets the verse viewer, a window
    // of its own, which is skipped. Unnamed widgets and Qt's inner "qt_" ones, such as a list's
    // viewport, are skipped too; a difference there is put down to the named control around them.
    for (QWidget *child : window->findChildren<QWidget *>()) {
        if (child->window() != window || child->objectName().isEmpty()
            || child->objectName().startsWith(QLatin1String("qt_")))
            continue;
        const QRect area(child->mapTo(window, QPoint(0, 0)), child->size());
        // A control lying on another, such as the search text on its page, is listed together with
        // the one beneath, since the areas of both meet the difference.
        if (differing.intersects(area)) {
            stale.append(child->objectName());
            explained += area;
        }
    }
    // What remains after the areas of the named controls are taken away lies on the bare window.
    if (!(differing - explained).isEmpty())
        stale.append(QStringLiteral("window"));
    return stale;
}

} // namespace

class TestSearchDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void layoutAsCreated();
    void layoutMadeLarger_data();
    void layoutMadeLarger();
    void resultCountStandsApartFromItsCaption_data();
    void resultCountStandsApartFromItsCaption();
    void searchText();
    void searchesWholeBook_data();
    void searchesWholeBook();
    void searchesOneChapter_data();
    void searchesOneChapter();
    void statesOfASearch();
    void stop_data();
    void stop();
    void dropDownListKeepsEachTextOnce();
    void closingDuringSearch_data();
    void closingDuringSearch();
    void endOfSearchIsDrawnAtOnce_data();
    void endOfSearchIsDrawnAtOnce();
    void resultEntriesAreDrawnByTheDialog();
    void resultEntryNeverReadsPastTheNames();
    void chapterNamesDrawnWithTheirHyphens_data();
    void chapterNamesDrawnWithTheirHyphens();

    void verseDocument_data();
    void verseDocument();
    void viewVerseShowsSelectedHit_data();
    void viewVerseShowsSelectedHit();
    void gotoAndCancel();
    void linesOfAnyForm_data();
    void linesOfAnyForm();
    void searchesTheArabic_data();
    void searchesTheArabic();
    void arabicMarksAloneAreNoSearch();
    void wholeWordsLimitsEverySearch_data();
    void wholeWordsLimitsEverySearch();
    void fieldTakesAPastedVerseWithoutItsMarks();
    void arabicTypedAndPastedRightToLeft();
    void viewerShowsTheArabicHit();
    void viewerShowsTheArabicInTheChosenFace();
    void viewerShowsTheArabicAboveATranslation_data();
    void viewerShowsTheArabicAboveATranslation();

    void viewerLayoutMadeLarger();
    void viewerShowsALongVerseWhole_data();
    void viewerShowsALongVerseWhole();
    void viewerKeepsTheReadersSize();
};

void TestSearchDialog::initTestCase()
{
    // Both dialogs are kept in the program's own globals, since the tests reach them there. The
    // viewer is made with the search dialog as its parent, so it has to come second.
    SearchDlg = new TSearchDlg;
    ViewVerseDlg = new TViewVerseDlg(SearchDlg);
    // The dialog loads the index by itself; the expected results are computed from verseLines(),
    // so the two must hold the same lines before any search is worth comparing.
    QCOMPARE(SearchDlg->VerseLines, verseLines());
    giveChapterNames();
    SearchDlg->show();
    // Keys and focus checks need an active window, so the tests wait for it here and again in init
    // when an earlier test has left the dialog hidden.
    QVERIFY(QTest::qWaitForWindowActive(SearchDlg));
}

void TestSearchDialog::init()
{
    if (!SearchDlg->isVisible()) {
        SearchDlg->show();
        QVERIFY(QTest::qWaitForWindowActive(SearchDlg));
    }
    // Reset has to come before the check box. With results listed the box is disabled, and a mouse
    // click on it would do nothing; after Reset it is open again and can be ticked.
    SearchDlg->ResetBtn->click();
    if (!SearchDlg->SearchAllCheck->isChecked())
        QTest::mouseClick(SearchDlg->SearchAllCheck, Qt::LeftButton);
    // Each test row may start from this state without checking it: whole book chosen, nothing
    // listed, focusable text field open. If it does not hold, the row fails here and not somewhere
    // inside the test.
    QCOMPARE(dialogState(), readyState());
}

void TestSearchDialog::layoutAsCreated()
{
    TSearchDlg fresh;
    QCOMPARE(fresh.windowTitle(), u"Search Option"_s);
    QCOMPARE(fresh.size(), QSize(346, 376));
    const QList<std::pair<QWidget *, QRect>> placed = {
        {fresh.PageControl1, {8, 8, 241, 169}}, {fresh.SearchEdit, {8, 24, 217, 21}},
        {fresh.ChapterCombo, {8, 72, 217, 21}}, {fresh.CancelBtn, {256, 28, 81, 25}},
        {fresh.ResetBtn, {256, 58, 81, 25}},    {fresh.FindBtn, {256, 88, 81, 25}},
        {fresh.Animate, {272, 128, 48, 50}},    {fresh.ResultListBox, {8, 208, 329, 121}},
        {fresh.BitImage, {8, 344, 16, 14}},     {fresh.ViewVerseBtn, {112, 344, 81, 25}},
        {fresh.GotoBtn, {200, 344, 137, 25}},
    };
    for (const auto &[widget, rect] : placed)
        QCOMPARE(widget->geometry(), rect);
    // The check box is as stored, but wide enough for its text in the font
    // that stands in for the stored one.
    QCOMPARE(fresh.SearchAllCheck->geometry().topLeft(), QPoint(8, 104));
    QCOMPARE(fresh.SearchAllCheck->height(), 17);
    QCOMPARE(fresh.SearchAllCheck->width(), std::max(121, fresh.SearchAllCheck->sizeHint().width()));
    QCOMPARE(fresh.Label1->pos(), QPoint(8, 8));
    // The count where it is stored, or further right when the caption in
    // front of it is wider in the stand-in font.
    QCOMPARE(fresh.ResultLabel->y(), 192);
    QVERIFY(fresh.ResultLabel->x() >= 54);
    QCOMPARE(fresh.PageControl1->tabText(0), u"&Options"_s);
    QCOMPARE(fresh.SearchAllCheck->text(), u"Search All Chapters."_s);
    QCOMPARE(fresh.GotoBtn->text(), u"&Goto Surah/Chapter"_s);

    fresh.show();
    QVERIFY(QTest::qWaitForWindowActive(&fresh));
    QCOMPARE(fresh.focusWidget(), fresh.SearchEdit);
    QVERIFY(fresh.SearchAllCheck->isChecked());
    QVERIFY(fresh.BitImage->isHidden());
    QVERIFY(fresh.Animate->isHidden());
    QCOMPARE(fresh.SearchEdit->count(), 0);
    for (QPushButton *button : fresh.findChildren<QPushButton *>())
        QVERIFY2(!button->autoDefault() && !button->isDefault(), qPrintable(button->objectName()));

    // Tab goes through the options page first, then the buttons in their
    // stored order, the result list last; disabled controls are passed over.
    fresh.ResultListBox->setEnabled(true);
    fresh.ViewVerseBtn->setEnabled(true);
    fresh.GotoBtn->setEnabled(true);
    fresh.ChapterCombo->setEnabled(true);
    const QList<QWidget *> order = {fresh.ChapterCombo, fresh.SearchAllCheck, fresh.CancelBtn, fresh.FindBtn,
                                    fresh.ResetBtn,     fresh.ViewVerseBtn,   fresh.GotoBtn,   fresh.ResultListBox};
    for (QWidget *next : order) {
        QTest::keyClick(fresh.focusWidget(), Qt::Key_Tab);
        QCOMPARE(fresh.focusWidget(), next);
    }

    // Esc does not close it, Enter in the empty search text does nothing.
    QTest::keyClick(fresh.focusWidget(), Qt::Key_Escape);
    QVERIFY(fresh.isVisible());
}

void TestSearchDialog::layoutMadeLarger_data()
{
    // Where each control goes in the dialog made 154 wider and 144 higher:
    // the list takes the room, the buttons keep to the right and the
    // bottom, the options' page and its fields widen.
    QTest::addColumn<QString>("control");
    QTest::addColumn<QRect>("placed");
    QTest::newRow("options page") << u"PageControl1"_s << QRect(8, 8, 395, 169);
    QTest::newRow("search text") << u"SearchEdit"_s << QRect(8, 24, 371, 21);
    QTest::newRow("chapter") << u"ChapterCombo"_s << QRect(8, 72, 371, 21);
    QTest::newRow("all chapters") << u"SearchAllCheck"_s << QRect();
    QTest::newRow("caption") << u"Label1"_s << QRect();
    QTest::newRow("Cancel") << u"CancelBtn"_s << QRect(410, 28, 81, 25);
    QTest::newRow("Reset") << u"ResetBtn"_s << QRect(410, 58, 81, 25);
    QTest::newRow("Find Now") << u"FindBtn"_s << QRect(410, 88, 81, 25);
    QTest::newRow("animation") << u"Animate"_s << QRect(426, 128, 48, 50);
    QTest::newRow("upper bevel") << u"Bevel1"_s << QRect(8, 184, 483, 2);
    QTest::newRow("count") << u"ResultLabel"_s << QRect();
    QTest::newRow("results") << u"ResultListBox"_s << QRect(8, 208, 483, 265);
    QTest::newRow("lower bevel") << u"Bevel3"_s << QRect(8, 479, 483, 2);
    QTest::newRow("result glyph") << u"BitImage"_s << QRect(8, 488, 16, 14);
    QTest::newRow("View Verse") << u"ViewVerseBtn"_s << QRect(266, 488, 81, 25);
    QTest::newRow("Goto") << u"GotoBtn"_s << QRect(354, 488, 137, 25);
}

void TestSearchDialog::layoutMadeLarger()
{
    QFETCH(QString, control);
    QFETCH(QRect, placed); // none: where the layout put it

    TSearchDlg fresh;
    QCOMPARE(fresh.minimumSize(), QSize(346, 376));
    QCOMPARE(fresh.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    fresh.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fresh));
    QWidget *widget = fresh.findChild<QWidget *>(control);
    QVERIFY(widget);
    const QRect designed = widget->geometry();
    // Inside the options page, as far from its right edge as in the layout.
    const int pageMargin = fresh.TabSheet1->width() - widget->geometry().right();

    fresh.resize(500, 520);
    QTRY_COMPARE(fresh.size(), QSize(500, 520));
    QCOMPARE(widget->geometry(), placed.isValid() ? placed : designed);
    if (widget->parentWidget() == fresh.TabSheet1 && placed.isValid())
        QCOMPARE(fresh.TabSheet1->width() - widget->geometry().right(), pageMargin);

    // It goes no smaller than its layout, and back there the control is
    // where the layout put it.
    fresh.resize(300, 300);
    QTRY_COMPARE(fresh.size(), QSize(346, 376));
    QCOMPARE(widget->geometry(), designed);
}

void TestSearchDialog::resultCountStandsApartFromItsCaption_data()
{
    QTest::addColumn<QString>("count");
    // The texts the label can carry differ in width, from one digit to four digits or a word; the
    // gap must hold for the shortest and the longest.
    QTest::newRow("none") << "None.";
    QTest::newRow("one hit") << "1";
    QTest::newRow("every line") << "6237";
}

void TestSearchDialog::resultCountStandsApartFromItsCaption()
{
    QFETCH(QString, count);

    TSearchDlg fresh;
    fresh.ResultLabel->setText(count);
    const QRect caption = fresh.ResultMessageLabel->geometry();
    const QRect counter = fresh.ResultLabel->geometry();
    QCOMPARE(caption.top(), 192);
    QCOMPARE(counter.top(), 192);
    // right() is the last column inside a rectangle, so a strict "less than" means that the two
    // labels do not share a column.
    QVERIFY2(
        caption.right() < counter.left(),
        qPrintable(QStringLiteral("caption ends at %1, count starts at %2").arg(caption.right()).arg(counter.left())));
    // Drawn, at least a blank's width lies between the caption's last ink
    // and the count's first, and the count is drawn whole.
    const auto [captionFirst, captionLast] = inkedColumns(fresh.ResultMessageLabel);
    const int countFirst = inkedColumns(fresh.ResultLabel).first;
    // inkedColumns gives -1 for a label that draws nothing. Without this line an undrawn caption
    // would make the gap below look larger and pass.
    QVERIFY(captionFirst >= 8 && countFirst > 0);
    const int blank = fresh.ResultLabel->fontMetrics().horizontalAdvance(u' ');
    // The number of columns strictly between the two inks: a caption ending at 50 and a count
    // starting at 57 leave 57 - 50 - 1 = 6 blank ones.
    QVERIFY2(countFirst - captionLast - 1 >= blank,
             qPrintable(QStringLiteral("%1 blank columns between \"Results :\" and \"%2\", a blank is %3")
                            .arg(countFirst - captionLast - 1)
                            .arg(count)
                            .arg(blank)));
    QVERIFY(fresh.ResultLabel->width() >= fresh.ResultLabel->sizeHint().width());
    QVERIFY(counter.right() < fresh.width());
}

void TestSearchDialog::searchText()
{
    // At most 20 characters go in; Enter runs the search, with the text
    // trimmed, and is not typed.
    SearchDlg->SearchEdit->setEditText(QString());
    SearchDlg->SearchEdit->setFocus();
    QTest::keyClicks(SearchDlg->SearchEdit, QStringLiteral("abcdefghijklmnopqrstuvwxyz"));
    QCOMPARE(SearchDlg->SearchEdit->currentText(), u"abcdefghijklmnopqrst"_s);

    SearchDlg->SearchEdit->setEditText(QStringLiteral("  Mercy \t"));
    QTest::keyClick(SearchDlg->SearchEdit, Qt::Key_Return);
    QCOMPARE(listedRecords(), expectedRecords("mercy"));
    QCOMPARE(SearchDlg->SearchEdit->currentText(), u"  Mercy \t"_s);
    QCOMPARE(dropDownItems(), QStringList{u"Mercy"_s});

    // A blank text is no search.
    SearchDlg->ResetBtn->click();
    SearchDlg->SearchEdit->setEditText(QStringLiteral("   "));
    QTest::keyClick(SearchDlg->SearchEdit, Qt::Key_Return);
    QTest::mouseClick(SearchDlg->FindBtn, Qt::LeftButton);
    QCOMPARE(dialogState(), readyState());
}

void TestSearchDialog::searchesWholeBook_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("pattern");

    QTest::newRow("a word") << "mercy" << QByteArray("mercy");
    QTest::newRow("the word in capitals") << "MERCY" << QByteArray("mercy");
    QTest::newRow("digits match numbers") << "7" << QByteArray("7");
    // Each index line holds a separator, so this row lists the whole book and is the heaviest load
    // for the list.
    QTest::newRow("separator finds every line") << "|" << QByteArray("|");
    QTest::newRow("across the separator") << "2|25" << QByteArray("2|25");
    QTest::newRow("one letter") << "q" << QByteArray("q");
    QTest::newRow("no such text") << "zzq" << QByteArray("zzq");
    // The Greek letter has no place in Windows-1252, the index's code page. The empty pattern
    // tells the test to expect no hits.
    QTest::newRow("not in the code page") << QString(QChar(0x03BB)) << QByteArray();
}

void TestSearchDialog::searchesWholeBook()
{
    QFETCH(QString, typed);
    QFETCH(QByteArray, pattern);

    // An empty pattern must not reach expectedRecords: find() with an empty string succeeds at
    // position 0, so each line would count as a hit.
    const std::vector<std::string> expected =
        pattern.isEmpty() ? std::vector<std::string>() : expectedRecords(pattern.toStdString());
    runSearch(typed);
    QCOMPARE(listedRecords(), expected);
    // A search without hits does not stop in the results state. The dialog goes back to ready on
    // its own and gives the focus to the text for another try.
    if (expected.empty()) {
        QCOMPARE(dialogState(), readyState());
        QCOMPARE(SearchDlg->focusWidget(), SearchDlg->SearchEdit);
        return;
    }
    QCOMPARE(dialogState(), resultsState(expected.size()));
    QCOMPARE(SearchDlg->ResultListBox->count(), int(expected.size()));
    // The list's layout holds every entry once the search is over.
    QListWidget *list = SearchDlg->ResultListBox;
    // The entries are 16 pixels high and the list is not scrolled, so the last of 3 starts at 32.
    // Entries not yet laid out would give another position.
    QCOMPARE(list->visualItemRect(list->item(list->count() - 1)).top(), 16 * (list->count() - 1));
    // Each entry names its hit's chapter and verse.
    for (int i : {0, int(expected.size()) - 1}) {
        const std::string &record = expected[std::size_t(i)];
        const std::string chapter = record.substr(0, record.find('|'));
        // In "7|3|text" the chapter is 1 character long and the second separator is at 3, so the
        // verse is the 3 - 1 - 1 = 1 character from position 2: "3".
        const std::string verse =
            record.substr(chapter.size() + 1, record.find('|', chapter.size() + 1) - chapter.size() - 1);
        QCOMPARE(SearchDlg->ResultListBox->item(i)->text(),
                 Cp1252::toUnicode("Chapter " + chapter + " : " + chapterName(std::stoi(chapter)) + ", Verse " + verse
                                   + "."));
    }
}

void TestSearchDialog::searchesOneChapter_data()
{
    QTest::addColumn<int>("chapter");
    QTest::addColumn<QString>("typed");

    QTest::newRow("a word in chapter 7") << 7 << "mercy";
    // "|" is in each line, so only the chapter test decides here; a comparison by prefix would let
    // in chapters 10 to 19 and those above 99.
    QTest::newRow("chapter 1 is not chapter 11") << 1 << "|";
    QTest::newRow("the chapter's own number") << 12 << "12";
    QTest::newRow("nothing found") << 2 << "zzq";
    // Item 0 of the chapter choice is the whole book, so it searches everything even though the
    // "all chapters" box is not ticked.
    QTest::newRow("item 0, unticked: whole book") << 0 << "mercy";
}

void TestSearchDialog::searchesOneChapter()
{
    QFETCH(int, chapter);
    QFETCH(QString, typed);

    // init leaves the box ticked, so this one click unticks it and opens the chapter choice.
    QTest::mouseClick(SearchDlg->SearchAllCheck, Qt::LeftButton);
    QVERIFY(SearchDlg->ChapterCombo->isEnabled());
    SearchDlg->ChapterCombo->setCurrentIndex(chapter);

    const std::vector<std::string> expected = expectedRecords(typed.toStdString(), chapter);
    runSearch(typed);
    QCOMPARE(listedRecords(), expected);
    if (expected.empty()) {
        // Back to ready: the whole book again, unless a chapter is chosen.
        QCOMPARE(dialogState(), readyState(false));
        QCOMPARE(SearchDlg->ChapterCombo->currentIndex(), 0);
        QVERIFY(!SearchDlg->SearchAllCheck->isChecked());
    } else {
        QCOMPARE(dialogState(), resultsState(expected.size(), false));
        QCOMPARE(SearchDlg->ChapterCombo->currentIndex(), chapter);
    }

    // Ticking the box again chooses the whole book and locks the choice.
    SearchDlg->ResetBtn->click();
    // A chapter other than 0 is set first, so that the fall back to 0 after ticking is a change
    // that can be seen. Reset comes before it because the check box is locked while results are
    // listed.
    SearchDlg->ChapterCombo->setCurrentIndex(5);
    QTest::mouseClick(SearchDlg->SearchAllCheck, Qt::LeftButton);
    QCOMPARE(SearchDlg->ChapterCombo->currentIndex(), 0);
    QVERIFY(!SearchDlg->ChapterCombo->isEnabled());
}

void TestSearchDialog::statesOfASearch()
{
    const std::vector<std::string> expected = expectedRecords("light");
    QVERIFY(expected.size() > 1);
    QStringList seen;
    PaintCounter labelPaints(SearchDlg->ResultLabel);
    int paintsDuringSearch = 0;
    int slowLines = 3;
    runSearch(QStringLiteral("light"), [&] {
        const QString state = dialogState();
        if (seen.isEmpty() || seen.last() != state)
            seen.append(state);
        paintsDuringSearch = labelPaints.count;
        // A few lines that take longer than a frame, as on a busy machine:
        // the window is drawn after each of them.
        if (slowLines-- > 0) {
            QElapsedTimer busy;
            busy.start();
            while (busy.elapsed() < 20) { }
        }
    });
    QVERIFY2(paintsDuringSearch >= 3, qPrintable(QString::number(paintsDuringSearch)));
    // None. until the first hit, then the running count.
    QCOMPARE(seen.first(), searchingState(QStringLiteral("None.")));
    QCOMPARE(seen.at(1), searchingState(QStringLiteral("1")));
    QCOMPARE(seen.last(), searchingState(QString::number(expected.size())));
    QCOMPARE(seen.size(), int(expected.size()) + 1);
    QCOMPARE(dialogState(), resultsState(expected.size()));

    // Reset goes back to ready, keeping the text; the focus returns to it.
    QTest::mouseClick(SearchDlg->ResetBtn, Qt::LeftButton);
    QCOMPARE(dialogState(), readyState());
    QVERIFY(SearchDlg->Results.empty());
    QCOMPARE(SearchDlg->ResultListBox->count(), 0);
    QCOMPARE(SearchDlg->SearchEdit->currentText(), u"light"_s);
    QCOMPARE(SearchDlg->focusWidget(), SearchDlg->SearchEdit);
}

void TestSearchDialog::stop_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("hitsBeforeStop");

    QTest::newRow("after some hits") << "light" << 3;
    QTest::newRow("after the first hit") << "light" << 1;
    QTest::newRow("before any hit") << "zzq" << 0;
}

void TestSearchDialog::stop()
{
    QFETCH(QString, typed);
    QFETCH(int, hitsBeforeStop);

    const std::vector<std::string> all = expectedRecords(typed.toStdString());
    int linesSeen = 0;
    runSearch(typed, [&] {
        ++linesSeen;
        // The button is pressed only while it reads Stop. Once the results are shown the same
        // button is Reset, and a second press would throw away the hits the test is about to
        // compare. Without hits to count, the press comes after 100 lines.
        if (SearchDlg->ResetBtn->text() == QLatin1String("&Stop")
            && (hitsBeforeStop > 0 ? SearchDlg->ResultListBox->count() >= hitsBeforeStop : linesSeen > 100))
            QTest::mouseClick(SearchDlg->ResetBtn, Qt::LeftButton);
    });
    // The callback runs once for each line, so this shows that the press ended the search early
    // and that it did not simply run out of lines.
    QVERIFY(linesSeen < 6000);
    // Stopping with nothing found is treated like a search that found nothing: the dialog is ready
    // again and there is no empty results state.
    if (hitsBeforeStop == 0) {
        QCOMPARE(dialogState(), readyState());
        return;
    }
    // The hits found so far, counted, and the text kept for the next time.
    const std::vector<std::string> found(all.begin(), all.begin() + hitsBeforeStop);
    // Exactly the hits up to the press: the stop takes effect before another hit can be added.
    QCOMPARE(listedRecords(), found);
    QCOMPARE(dialogState(), resultsState(found.size()));
    QVERIFY(dropDownItems().contains(typed));
}

void TestSearchDialog::dropDownListKeepsEachTextOnce()
{
    SearchDlg->SearchEdit->clear();
    for (const QString &text : {u"light"_s, u" light "_s, u"Light"_s, u"zzq"_s, u"light"_s}) {
        runSearch(text);
        SearchDlg->ResetBtn->click();
    }
    QCOMPARE(dropDownItems(), (QStringList{u"light"_s, u"Light"_s}));
    QCOMPARE(SearchDlg->SearchEdit->currentText(), u"light"_s);
}

void TestSearchDialog::closingDuringSearch_data()
{
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("Cancel") << false;
    QTest::newRow("close box") << true;
}

void TestSearchDialog::closingDuringSearch()
{
    QFETCH(bool, closeBox);

    // exec() is to open the dialog itself, as the program does, so it is hidden first.
    SearchDlg->hide();
    const std::vector<std::string> expected = expectedRecords("light");
    bool asked = false;
    bool hiddenDuringSearch = false;
    execDialog(SearchDlg, [&] {
        runSearch(QStringLiteral("light"), [&] {
            // The close is asked for once, at the first callback; the later callbacks only watch
            // whether the window disappears too early.
            if (!asked) {
                asked = true;
                if (closeBox)
                    SearchDlg->close();
                else
                    QTest::mouseClick(SearchDlg->CancelBtn, Qt::LeftButton);
            }
            // Collected over all callbacks, since a window hidden for a moment and shown again
            // would be missed by a single check at the end.
            hiddenDuringSearch |= !SearchDlg->isVisible();
        });
    });
    // The search ran to the end, and only then was the dialog hidden.
    QVERIFY(asked);
    QVERIFY(!hiddenDuringSearch);
    QVERIFY(!SearchDlg->isVisible());
    QVERIFY(!SearchDlg->GotoRequested);
    QCOMPARE(listedRecords(), expected);

    // Shown again, it is as the search left it, with the entry chosen since.
    SearchDlg->ResultListBox->setCurrentRow(2);
    QString stateShown;
    std::string markerShown;
    execDialog(SearchDlg, [&] {
        stateShown = dialogState();
        markerShown = SearchDlg->GetSelectedMarker();
        QTest::mouseClick(SearchDlg->CancelBtn, Qt::LeftButton);
    });
    QCOMPARE(stateShown, resultsState(expected.size()));
    const std::string &third = expected[2];
    // For a record "2|257|text" the last separator is at 5, so the cut leaves "2|257"; the
    // separator at 1 becomes ':' and the marker is "[2:257]". Cutting at the last '|' is right
    // because the text of a record holds none.
    QCOMPARE(markerShown, "[" + third.substr(0, third.rfind('|')).replace(third.find('|'), 1, ":") + "]");
    QVERIFY(!SearchDlg->GotoRequested);
}

void TestSearchDialog::endOfSearchIsDrawnAtOnce_data()
{
    QTest::addColumn<QString>("typed");
    // How the search ends: "last line", "stop" once stopAtHits hits are
    // listed (0: after some lines, before any hit), or "cancel".
    QTest::addColumn<QString>("ending");
    QTest::addColumn<int>("stopAtHits");

    QTest::newRow("found") << "light"
                           << "last line" << 0;
    QTest::newRow("found in most verses") << "the"
                                          << "last line" << 0;
    QTest::newRow("none found") << "zzq"
                                << "last line" << 0;
    QTest::newRow("stopped after hits") << "light"
                                        << "stop" << 50;
    QTest::newRow("stopped before any hit") << "zzq"
                                            << "stop" << 0;
    QTest::newRow("cancelled") << "light"
                               << "cancel" << 0;
}

void TestSearchDialog::endOfSearchIsDrawnAtOnce()
{
    QFETCH(QString, typed);
    QFETCH(QString, ending);
    QFETCH(int, stopAtHits);

    // A blinking text cursor would change the picture between the two grabs.
    const int flashTime = QApplication::cursorFlashTime();
    QApplication::setCursorFlashTime(0);
    const auto restoreFlashTime = qScopeGuard([flashTime] { QApplication::setCursorFlashTime(flashTime); });

    // One frame of the search may or may not fall just before its end: many
    // searches in a row, as a user makes them, meet every case.
    for (int round = 1; round <= 12; ++round) {
        int linesSeen = 0;
        const auto stopWhenDue = [&] {
            ++linesSeen;
            if (SearchDlg->ResetBtn->text() == QLatin1String("&Stop")
                && (stopAtHits > 0 ? SearchDlg->ResultListBox->count() >= stopAtHits : linesSeen > 100))
                QTest::mouseClick(SearchDlg->ResetBtn, Qt::LeftButton);
        };
        if (ending == QLatin1String("cancel")) {
            SearchDlg->hide();
            bool cancelled = false;
            execDialog(SearchDlg, [&] {
                runSearch(typed, [&] {
                    if (!cancelled) {
                        cancelled = true;
                        QTest::mouseClick(SearchDlg->CancelBtn, Qt::LeftButton);
                    }
                });
            });
            QVERIFY(cancelled);
            QVERIFY(!SearchDlg->isVisible());
            // Shown again, the window draws the state the search left.
            SearchDlg->show();
            QVERIFY(QTest::qWaitForWindowExposed(SearchDlg));
        } else {
            runSearch(typed,
                      ending == QLatin1String("stop") ? std::function<void()>(stopWhenDue) : std::function<void()>());
        }
        QVERIFY(!SearchDlg->isSearching());
        QCOMPARE_NE(SearchDlg->ResetBtn->text(), u"&Stop"_s);

        // No forced drawing: only what the window scheduled for itself, as
        // soon as it has drawn it (the check below says what is still stale).
        static_cast<void>(QTest::qWaitFor([] { return staleOnScreen(SearchDlg).isEmpty(); }, 1000));
        const QStringList stale = staleOnScreen(SearchDlg);
        QVERIFY2(stale.isEmpty(),
                 qPrintable(
                     QStringLiteral("search %1 of \"%2\" ended (%3, label %4), "
                                    "but the screen still shows the old %5")
                         .arg(round)
                         .arg(typed, dialogState(), SearchDlg->ResultLabel->text(), stale.join(QStringLiteral(", ")))));
        SearchDlg->ResetBtn->click();
    }
}

void TestSearchDialog::resultEntriesAreDrawnByTheDialog()
{
    runSearch(QStringLiteral("light"));
    QListWidget *list = SearchDlg->ResultListBox;
    // Entry 1 is selected and entry 0 is not, so one picture of the list shows the glyph on both
    // backgrounds.
    list->setCurrentRow(1);
    QCOMPARE(list->visualItemRect(list->item(0)).height(), 16);
    QCOMPARE(list->visualItemRect(list->item(1)).top(), 16);

    const QImage glyph = SearchDlg->BitImage->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(glyph.size(), QSize(16, 14));
    const QImage drawn = list->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The colours of the active group are the right ones because init has made sure that the
    // dialog's window was active when shown.
    const QColor selection = list->palette().color(QPalette::Active, QPalette::Highlight);
    const QColor background = list->palette().color(QPalette::Active, QPalette::Base);
    int whitePixels = 0;
    int inkPixels = 0;
    for (int y = 0; y < glyph.height(); ++y) {
        for (int x = 0; x < glyph.width(); ++x) {
            const QRgb pixel = glyph.pixel(x, y);
            // Entry 0 unselected, entry 1 selected: the glyph at 2, 1 of each.
            const QRgb plain = drawn.pixel(2 + x, 1 + y);
            const QRgb selected = drawn.pixel(2 + x, 16 + 1 + y);
            // White in the glyph stands for "see through": there the entry's own background must
            // appear, plain or selected. All other pixels must come out unchanged on both entries.
            if (qRed(pixel) == 255 && qGreen(pixel) == 255 && qBlue(pixel) == 255) {
                ++whitePixels;
                QCOMPARE(QColor(plain), background);
                QCOMPARE(QColor(selected), selection);
            } else {
                ++inkPixels;
                QCOMPARE(plain, pixel);
                QCOMPARE(selected, pixel);
            }
        }
    }
    // A glyph that was all white or all ink would leave one of the two branches untested.
    QVERIFY(whitePixels > 0 && inkPixels > 0);

    // The text begins 24 pixels in: nothing between the glyph and there.
    const auto inkInColumns = [&](int from, int to, int top) {
        // Rows top to top + 15 are one entry. It is asked about entry 0 only, since on the
        // selected entry the background itself would count as ink.
        for (int x = from; x < to; ++x)
            for (int y = top; y < top + 16; ++y)
                if (QColor(drawn.pixel(x, y)) != background)
                    return true;
        return false;
    };
    // The glyph is 16 wide and starts at 2, so it covers columns 2 to 17, and 18 to 23 have to
    // stay empty.
    QVERIFY(!inkInColumns(18, 24, 0));
    QVERIFY(inkInColumns(24, 32, 0));
}

void TestSearchDialog::resultEntryNeverReadsPastTheNames()
{
    const std::vector<std::string> names = {"All", "First ", "Second"};
    // The chapter is used as an index into the names, "2" giving "Second". A name's trailing blank
    // is kept, as the next line shows.
    QCOMPARE(resultEntry("2", "5", names), std::string("Chapter 2 : Second, Verse 5."));
    QCOMPARE(resultEntry("1", "5", names), std::string("Chapter 1 : First , Verse 5."));
    QCOMPARE(resultEntry("2", "5", {}), std::string("Chapter 2, Verse 5."));
    // Each of these leaves the name out and keeps the chapter's text as it was: one past the end,
    // the whole book's place at 0, a negative number, no number, an empty field, digits followed
    // by a letter, and a number too large for an integer.
    for (const char *chapter : {"3", "0", "-1", "x", "", "1x", "99999999999999999999999"})
        QCOMPARE(resultEntry(chapter, "5", names), "Chapter " + std::string(chapter) + ", Verse 5.");
}

void TestSearchDialog::chapterNamesDrawnWithTheirHyphens_data()
{
    QTest::addColumn<int>("chapter");
    QTest::addColumn<QByteArray>("stored"); // Windows-1252
    for (const auto &[chapter, stored] : softHyphenNames())
        QTest::newRow(QByteArray::number(chapter)) << chapter << stored;
}

void TestSearchDialog::chapterNamesDrawnWithTheirHyphens()
{
    QFETCH(int, chapter);
    QFETCH(QByteArray, stored);

    // This is a reference into the dialog's own list, so the change takes effect for the next
    // search. The guard needs it to stay valid until the end of the test; the list must not be set
    // anew in between.
    std::string &name = SearchDlg->ChapterNames[std::size_t(chapter)];
    const std::string fixtureName = name;
    name = stored.toStdString();
    const auto restoreName = qScopeGuard([&] { name = fixtureName; });

    QTest::mouseClick(SearchDlg->SearchAllCheck, Qt::LeftButton);
    SearchDlg->ChapterCombo->setCurrentIndex(chapter);
    // The separator is in each line, so the first entry is the chapter's verse 1 and there is a
    // second entry that can take the selection.
    runSearch(QStringLiteral("|"));
    QListWidget *list = SearchDlg->ResultListBox;
    QVERIFY(list->count() > 1);

    // The entry holds the name's own text, soft hyphen and all.
    const QString entry = list->item(0)->text();
    // A character with no place in the code page gives an empty string here, which cannot equal
    // the expected text, so a failed conversion fails the check.
    QCOMPARE(Cp1252::fromUnicode(entry).value_or(std::string()),
             "Chapter " + std::to_string(chapter) + " : " + stored.toStdString() + ", Verse 1.");
    QString hyphenated = entry;
    hyphenated.replace(QChar(0x00AD), u'-');

    // Drawn, the entry is the picture of its text with a plain hyphen.
    list->setCurrentRow(1);
    const QRect entryRect = list->visualItemRect(list->item(0));
    const QImage drawn = list->viewport()->grab(entryRect).toImage();
    // The same entry is drawn twice in the same place, first with the soft hyphen and then with a
    // plain one, so only the hyphen could make the pictures differ. The stored text is put back
    // before the comparison can leave the function.
    list->item(0)->setText(hyphenated);
    const QImage plain = list->viewport()->grab(entryRect).toImage();
    list->item(0)->setText(entry);
    QVERIFY(drawn == plain);

    // The viewer's caption names the chapter the same way.
    list->setCurrentRow(0);
    QString caption;
    viewVerse([&] {
        caption = ViewVerseDlg->windowTitle();
        ViewVerseDlg->CloseBtn->click();
    });
    // The caption carries the plain hyphen, while the list entry still holds the soft one: the
    // replacement is made for display and does not reach the stored text.
    QCOMPARE(caption, hyphenated);
    QCOMPARE(list->item(0)->text(), entry);
}

void TestSearchDialog::verseDocument_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("searchText");
    QTest::addColumn<QByteArray>("body");

    // A hit is written with the letters of the search text, not the verse's: "ALPHA" comes out as
    // "alpha" when that is what was typed.
    QTest::newRow("each case shown as typed") << QByteArray("Alpha and ALPHA.") << QByteArray("alpha")
                                              << QByteArray("\\cf1 alpha\\cf0  and \\cf1 alpha\\cf0 .");
    // After a replacement the scan goes on behind it: in "aaa" the first two letters are taken and
    // the one left over is too short to match "aa".
    QTest::newRow("no overlaps") << QByteArray("aaa") << QByteArray("aa") << QByteArray("\\cf1 aa\\cf0 a");
    QTest::newRow("digits") << QByteArray("in 12 days") << QByteArray("12") << QByteArray("in \\cf1 12\\cf0  days");
    QTest::newRow("found only in the numbers")
        << QByteArray("none here ") << QByteArray("2|25") << QByteArray("none here ");
    // The text is split into two literals because a 'b' straight after \xAD would be read as
    // another hex digit of the escape.
    QTest::newRow("high bytes unchanged") << QByteArray("a\xAD"
                                                        "b\x85")
                                          << QByteArray("b") << QByteArray("a\xAD\\cf1 b\\cf0 \x85");
    QTest::newRow("empty text") << QByteArray() << QByteArray("x") << QByteArray();
}

void TestSearchDialog::verseDocument()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, searchText);
    QFETCH(QByteArray, body);

    // In RTF \cf1 picks the first colour of the table, red here, and \cf0 the default colour,
    // which is how the hits in the body are marked. \fs16 counts half points, so the text is 8
    // points high.
    const QByteArray header =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang2057{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset222 "
        "Tahoma;}}{\\colortbl;\\red255\\green0\\blue0;}\\viewkind4\\uc1\\pard\\f0\\fs16 ";
    QCOMPARE(header.size(), 150);
    // The leading :: is needed, because inside the class the plain name means this test method.
    // The expected bytes are header, body, a blank, the paragraph mark and the closing brace with
    // its line end.
    QCOMPARE(QByteArray::fromStdString(::verseDocument(text.toStdString(), searchText.toStdString())),
             header + body + " \\par}\r\n");
    // Replacing an empty text must give the input back; an empty match is found at each position,
    // so looking for it could go on without end.
    QCOMPARE(QByteArray::fromStdString(ReplaceTextNoCase(text.toStdString(), "", "x")), text);
}

void TestSearchDialog::viewVerseShowsSelectedHit_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("hit");

    QTest::newRow("a word, first hit") << "Light" << 0;
    QTest::newRow("a word, a later hit") << "light" << 5;
    QTest::newRow("found only in the numbers") << "2|25" << 0;
}

void TestSearchDialog::viewVerseShowsSelectedHit()
{
    QFETCH(QString, typed);
    QFETCH(int, hit);

    runSearch(typed);
    QListWidget *list = SearchDlg->ResultListBox;
    QVERIFY(list->count() > hit);
    list->setCurrentRow(hit);
    const std::string record = SearchDlg->Results[std::size_t(hit)];
    const QString verseText = Cp1252::toUnicode(record.substr(record.find('|', record.find('|') + 1) + 1));

    const QString arabic = arabicOfRecord(record);
    QVERIFY(!arabic.isEmpty());

    QString caption;
    QString shown;
    QStringList red;
    QStringList redInArabic;
    Qt::LayoutDirection arabicDirection = Qt::LeftToRight;
    bool closeFocused = false;
    viewVerse([&] {
        caption = ViewVerseDlg->windowTitle();
        shown = ViewVerseDlg->VerseEdit->toPlainText();
        red = redRuns(*ViewVerseDlg->VerseEdit->document());
        redInArabic = redRunsIn(ViewVerseDlg->VerseEdit->document()->firstBlock());
        arabicDirection = ViewVerseDlg->VerseEdit->document()->firstBlock().textDirection();
        closeFocused = ViewVerseDlg->focusWidget() == ViewVerseDlg->CloseBtn;
        QTest::keyClick(ViewVerseDlg->CloseBtn, Qt::Key_Return);
    });
    QCOMPARE(caption, list->item(hit)->text());
    QVERIFY(caption.startsWith(QLatin1String("Chapter ")) && caption.endsWith(u'.'));
    QVERIFY(closeFocused);
    // The verse's Arabic, right to left and nothing of it red, then the
    // verse's text with every occurrence red, as typed; none when the text
    // was found only in the numbers.
    QCOMPARE(shown.trimmed(), arabic + u'\n' + verseText.trimmed().replace(typed, typed, Qt::CaseInsensitive));
    QCOMPARE(arabicDirection, Qt::RightToLeft);
    QCOMPARE(redInArabic, QStringList());
    QCOMPARE(red.size(), int(verseText.count(typed, Qt::CaseInsensitive)));
    for (const QString &run : red)
        QCOMPARE(run, typed);
    // The search dialog is left as it was.
    QCOMPARE(dialogState(), resultsState(std::size_t(list->count())));
    QCOMPARE(list->currentRow(), hit);
}

void TestSearchDialog::gotoAndCancel()
{
    runSearch(QStringLiteral("light"));
    SearchDlg->hide();
    // Without an entry chosen, Goto and View Verse do nothing.
    SearchDlg->ResultListBox->clearSelection();
    bool stillOpen = false;
    execDialog(SearchDlg, [&] {
        QTest::mouseClick(SearchDlg->GotoBtn, Qt::LeftButton);
        QTest::mouseClick(SearchDlg->ViewVerseBtn, Qt::LeftButton);
        // The two presses must have had no effect: the dialog is still open and no viewer has been
        // put in front of it. Only then is an entry chosen, and the next Goto closes the dialog.
        stillOpen = SearchDlg->isVisible() && QApplication::activeModalWidget() == SearchDlg;
        SearchDlg->ResultListBox->setCurrentRow(4);
        QTest::mouseClick(SearchDlg->GotoBtn, Qt::LeftButton);
    });
    QVERIFY(stillOpen);
    QVERIFY(SearchDlg->GotoRequested);
    const std::vector<std::string> expected = expectedRecords("light");
    QCOMPARE(SearchDlg->GotoChapter, expected[4].substr(0, expected[4].find('|')));

    execDialog(SearchDlg, [&] { QTest::mouseClick(SearchDlg->CancelBtn, Qt::LeftButton); });
    // The request from the first opening must not survive: a caller that looks at it after Cancel
    // would otherwise jump to the old chapter.
    QVERIFY(!SearchDlg->GotoRequested);
}

void TestSearchDialog::linesOfAnyForm_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QByteArray>("firstRecord");
    QTest::addColumn<QString>("firstShown"); // the viewer's text for the first hit
    QTest::addColumn<QStringList>("firstRed");

    const QString eAcute(QChar(0xE9));
    QTest::newRow("accented letter matches itself only")
        << QString(u"caf"_s + eAcute) << QStringList{u"Chapter 7 : Name 7 , Verse 3."_s}
        << QByteArray("7|3|a caf\xE9\xAD"
                      "au lait\x85")
        << QString(u"a caf"_s + eAcute + QChar(0xAD) + u"au lait"_s + QChar(0x2026)) << QStringList{u"caf"_s + eAcute};
    QTest::newRow("capital accented letter")
        << QString(u"CAF"_s + QString(QChar(0xC9))) << QStringList{u"Chapter 7 : Name 7 , Verse 4."_s}
        << QByteArray("7|4|CAF\xC9") << QString(u"CAF"_s + QString(QChar(0xC9)))
        << QStringList{u"CAF"_s + QString(QChar(0xC9))};
    QTest::newRow("a line without a verse number")
        << u"second half"_s << QStringList{u"Chapter 12 : Name 12 , Verse and the second half of it."_s}
        << QByteArray("12|and the second half of it|") << QString() << QStringList();
    QTest::newRow("the verse number twice") << u"night"_s << QStringList{u"Chapter 52 : Name 52 , Verse 49."_s}
                                            << QByteArray("52|49|49") << "49" << QStringList();
    QTest::newRow("separators inside the text") << u"vol"_s << QStringList{u"Chapter 2 : Name 2 , Verse 83."_s}
                                                << QByteArray("2|83|text one") << "text one" << QStringList();
    QTest::newRow("chapter field beyond the names")
        << u"stray"_s << QStringList{u"Chapter 140, Verse 1."_s, u"Chapter x, Verse 2."_s} << QByteArray("140|1|stray")
        << u"stray"_s << QStringList{u"stray"_s};
}

void TestSearchDialog::linesOfAnyForm()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, entries);
    QFETCH(QByteArray, firstRecord);
    QFETCH(QString, firstShown);
    QFETCH(QStringList, firstRed);

    // The index is taken as it comes; these are the forms a line may have.
    const std::vector<std::string> index = SearchDlg->VerseLines;
    SearchDlg->VerseLines = {
        "1|1|In the name",
        "2|83|text one|vol 1|p 2",
        "7|3|a caf\xE9\xAD"
        "au lait\x85",
        "7|4|CAF\xC9",
        "12|1|Alif, Lam, Ra.",
        "12|and the second half of it",
        "52|49|49|And in the night",
        "140|1|stray",
        "x|2|stray",
    };
    runSearch(typed);
    SearchDlg->VerseLines = index;

    QStringList listed;
    for (int i = 0; i < SearchDlg->ResultListBox->count(); ++i)
        listed.append(SearchDlg->ResultListBox->item(i)->text());
    QCOMPARE(listed, entries);
    QCOMPARE(QByteArray::fromStdString(SearchDlg->Results.front()), firstRecord);

    SearchDlg->ResultListBox->setCurrentRow(0);
    QString shown;
    QStringList red;
    viewVerse([&] {
        shown = ViewVerseDlg->VerseEdit->toPlainText();
        red = redRuns(*ViewVerseDlg->VerseEdit->document());
        ViewVerseDlg->CloseBtn->click();
    });
    // The verse's Arabic above, where the record names a verse of the book;
    // the document ends with a blank before its paragraph mark.
    const QString arabic = arabicOfRecord(firstRecord.toStdString());
    QCOMPARE(shown,
             (arabic.isEmpty() ? QString() : arabic + u'\n')
                 + (firstShown.isEmpty() ? QStringLiteral(" ") : firstShown + u' '));
    QCOMPARE(red, firstRed);
}

// --- Arabic ----------------------------------------------------------------

void TestSearchDialog::searchesTheArabic_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("chapter");
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("among");
    QTest::newRow("al-rahman") << QString::fromUtf8("الرحمن") << 0 << 48 << QStringList{u"[1:1]"_s, u"[1:3]"_s};
    QTest::newRow("rabb al-alamin") << QString::fromUtf8("رب العالمين") << 0 << 42 << QStringList{u"[1:2]"_s};
    QTest::newRow("bismillah") << QString::fromUtf8("بسم الله") << 0 << 3
                               << QStringList{u"[1:1]"_s, u"[11:41]"_s, u"[27:30]"_s};
    QTest::newRow("allah") << QString::fromUtf8("الله") << 0 << 1746 << QStringList{u"[1:1]"_s};
    QTest::newRow("typed with the marks") << QString::fromUtf8("ٱلرَّحۡمَٰنِ") << 0 << 48 << QStringList{u"[1:1]"_s};
    QTest::newRow("one chapter") << QString::fromUtf8("الرحمن") << 1 << 2 << QStringList{u"[1:1]"_s, u"[1:3]"_s};
}

void TestSearchDialog::searchesTheArabic()
{
    QFETCH(QString, typed);
    QFETCH(int, chapter);
    QFETCH(int, count);
    QFETCH(QStringList, among);

    if (chapter > 0) {
        QTest::mouseClick(SearchDlg->SearchAllCheck, Qt::LeftButton);
        SearchDlg->ChapterCombo->setCurrentIndex(chapter);
    }
    runSearch(typed);
    // A search in one chapter leaves the "all chapters" box unticked, which the second value
    // passes on.
    QCOMPARE(dialogState(), resultsState(std::size_t(count), chapter == 0));
    QCOMPARE(SearchDlg->ResultListBox->count(), count);

    // The hits in the book's order, as the Arabic index's own matcher finds
    // them (tested against a plain scan with the index), each entry naming
    // its verse as for a hit in the English.
    const std::vector<ArabicIndexEntry> index = readArabicSearchIndex();
    // The expected hits are pointers into index, so that list must stay alive and unchanged until
    // the last check of this test.
    const std::vector<const ArabicIndexEntry *> expected = arabicHits(index, typed, chapter);
    QCOMPARE(int(expected.size()), count);
    QStringList markers;
    for (int row = 0; row < count; ++row) {
        // GetSelectedMarker speaks for the selected entry, so each row is selected in turn and its
        // marker compared with the hit at the same place.
        SearchDlg->ResultListBox->setCurrentRow(row);
        markers << QString::fromStdString(SearchDlg->GetSelectedMarker());
        const ArabicIndexEntry &hit = *expected[std::size_t(row)];
        QCOMPARE(markers.last(), QStringLiteral("[%1:%2]").arg(hit.chapter).arg(hit.verse));
    }
    for (const QString &marker : among)
        QVERIFY2(markers.contains(marker), qPrintable(marker));
    QCOMPARE(markers.first(), among.first());
    // From "[1:2]" mid(3) leaves "2]" and chopped(1) leaves "2", the verse. This and the fixed
    // "Chapter 1" hold because the first marker of each data row is a one-digit verse of chapter
    // 1.
    QCOMPARE(SearchDlg->ResultListBox->item(0)->text(),
             QString::fromStdString("Chapter 1 : " + chapterName(1) + ", Verse "
                                    + among.first().mid(3).chopped(1).toStdString() + "."));

    // Goto takes the last hit's chapter, as for English.
    SearchDlg->hide();
    execDialog(SearchDlg, [&] {
        SearchDlg->ResultListBox->setCurrentRow(count - 1);
        QTest::mouseClick(SearchDlg->GotoBtn, Qt::LeftButton);
    });
    QVERIFY(SearchDlg->GotoRequested);
    QCOMPARE(SearchDlg->GotoChapter, std::to_string(expected.back()->chapter));
}

void TestSearchDialog::wholeWordsLimitsEverySearch_data()
{
    QTest::addColumn<QString>("code"); // the translation searched
    QTest::addColumn<QString>("typed");
    QTest::newRow("English, a word most verses hold") << "en"
                                                      << "the";
    // "All" stands alone and begins Allah.
    QTest::newRow("English, capitals") << "en"
                                       << "ALL";
    QTest::newRow("French, a word inside others") << "fr" << QString::fromUtf8("Un");
    QTest::newRow("Arabic, with joined prefixes") << "en" << QString::fromUtf8("كتاب");
}

void TestSearchDialog::wholeWordsLimitsEverySearch()
{
    QFETCH(QString, code);
    QFETCH(QString, typed);
    const std::optional<TranslationLanguage> language = translationOfCode(code);
    QVERIFY(language);
    SearchDlg->useTranslation(*language);
    const auto restore = qScopeGuard([] { SearchDlg->useTranslation(englishTranslation()); });
    QVERIFY(!SearchDlg->wholeWordsCheck()->isChecked());
    QVERIFY(SearchDlg->wholeWordsCheck()->isEnabled());

    // The verses a search anywhere and a whole-word search must find: for
    // the Arabic as its matcher finds them, for a translation by a
    // regular expression over each line, no letter, digit or mark on
    // either side of the text.
    QStringList anywhere;
    QStringList whole;
    if (holdsArabicLetters(typed)) {
        const std::vector<ArabicIndexEntry> index = readArabicSearchIndex();
        for (const ArabicIndexEntry *hit : arabicHits(index, typed))
            anywhere << QStringLiteral("[%1:%2]").arg(hit->chapter).arg(hit->verse);
        for (const ArabicIndexEntry *hit : arabicHits(index, typed, 0, WordMatch::WholeWords))
            whole << QStringLiteral("[%1:%2]").arg(hit->chapter).arg(hit->verse);
    } else {
        const QString escaped = QRegularExpression::escape(typed);
        const QRegularExpression inside(escaped, QRegularExpression::CaseInsensitiveOption);
        const QRegularExpression alone(u"(?<![\\p{L}\\p{N}\\p{M}])"_s + escaped + u"(?![\\p{L}\\p{N}\\p{M}])"_s,
                                       QRegularExpression::CaseInsensitiveOption);
        for (const std::string &line : SearchDlg->VerseLines) {
            const QString text = code == u"en"_s ? Cp1252::toUnicode(line) : QString::fromStdString(line);
            const QStringList fields = text.split(u'|');
            const QString marker = QStringLiteral("[%1:%2]").arg(fields.value(0), fields.value(1));
            if (inside.match(text).hasMatch())
                anywhere << marker;
            if (alone.match(text).hasMatch())
                whole << marker;
        }
    }
    QVERIFY(!whole.isEmpty());
    QVERIFY(whole.size() < anywhere.size());

    const auto listedMarkers = [] {
        QStringList markers;
        for (int row = 0; row < SearchDlg->ResultListBox->count(); ++row) {
            SearchDlg->ResultListBox->setCurrentRow(row);
            markers << QString::fromStdString(SearchDlg->GetSelectedMarker());
        }
        return markers;
    };
    runSearch(typed);
    QCOMPARE(listedMarkers(), anywhere);

    SearchDlg->ResetBtn->click();
    QTest::mouseClick(SearchDlg->wholeWordsCheck(), Qt::LeftButton);
    const auto untick = qScopeGuard([] { SearchDlg->wholeWordsCheck()->setChecked(false); });
    runSearch(typed);
    QCOMPARE(listedMarkers(), whole);
    // The viewer marks the whole-word occurrences alone, in a verse that
    // also holds the text inside a longer word.
    if (!holdsArabicLetters(typed)) {
        const QRegularExpression alone(u"(?<![\\p{L}\\p{N}\\p{M}])"_s + QRegularExpression::escape(typed)
                                           + u"(?![\\p{L}\\p{N}\\p{M}])"_s,
                                       QRegularExpression::CaseInsensitiveOption);
        const auto wholeCount = [&alone](const QString &text) {
            int found = 0;
            for (auto it = alone.globalMatch(text); it.hasNext(); it.next())
                ++found;
            return found;
        };
        int row = 0;
        QString verseText;
        for (; row < SearchDlg->ResultListBox->count(); ++row) {
            const std::string text = ExtractField(SearchDlg->Results[std::size_t(row)], FieldDelimiter, 3);
            verseText = code == u"en"_s ? Cp1252::toUnicode(text) : QString::fromStdString(text);
            if (verseText.count(typed, Qt::CaseInsensitive) > wholeCount(verseText))
                break;
        }
        QVERIFY(row < SearchDlg->ResultListBox->count());
        SearchDlg->ResultListBox->setCurrentRow(row);
        QStringList red;
        viewVerse([&] {
            red = redRuns(*ViewVerseDlg->VerseEdit->document());
            ViewVerseDlg->CloseBtn->click();
        });
        const int wholeOccurrences = wholeCount(verseText);
        QCOMPARE(red.size(), wholeOccurrences);
        QVERIFY(red.size() < verseText.count(typed, Qt::CaseInsensitive));
    }
    // During a search and while its results stand, the box stays as it is.
    QVERIFY(!SearchDlg->wholeWordsCheck()->isEnabled());
    SearchDlg->ResetBtn->click();
    QVERIFY(SearchDlg->wholeWordsCheck()->isEnabled());
    QVERIFY(SearchDlg->wholeWordsCheck()->isChecked());
}

void TestSearchDialog::fieldTakesAPastedVerseWithoutItsMarks()
{
    QLineEdit *field = SearchDlg->SearchEdit->lineEdit();
    SearchDlg->SearchEdit->setEditText(QString());
    field->setFocus();
    // 35 characters as printed, 20 letters and blanks: all of them go in.
    field->insert(QString::fromUtf8("ذَٰلِكَ ٱلۡكِتَٰبُ لَا رَيۡبَۛ فِيهِۛ"));
    QCOMPARE(field->text(), QString::fromUtf8("ذلك ٱلكتب لا ريب فيه"));
    QVERIFY(!SearchDlg->searchTextNote()->isVisible());
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(SearchDlg->ResultListBox->count(), 1);
    SearchDlg->ResultListBox->setCurrentRow(0);
    QCOMPARE(SearchDlg->GetSelectedMarker(), std::string("[2:2]"));

    // A longer text is cut to 20, says so, and is no search until the
    // reader changes it.
    SearchDlg->ResetBtn->click();
    SearchDlg->SearchEdit->setEditText(QString());
    field->insert(QString::fromUtf8("مِنۡ بَعۡدِ مَا جَآءَتۡهُمُ ٱلۡبَيِّنَٰتُ"));
    QCOMPARE(field->text().size(), 20);
    QVERIFY(SearchDlg->searchTextNote()->isVisible());
    QVERIFY(SearchDlg->searchTextNote()->geometry().top() >= SearchDlg->ResultLabel->geometry().top());
    QVERIFY(SearchDlg->searchTextNote()->geometry().left() > SearchDlg->ResultLabel->geometry().right());
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(dialogState(), readyState());
    // A key typed into the full field leaves it, and the note, as they are.
    QTest::keyClick(field, Qt::Key_A);
    QCOMPARE(field->text().size(), 20);
    QVERIFY(SearchDlg->searchTextNote()->isVisible());
    QTest::keyClick(field, Qt::Key_Backspace);
    QVERIFY(!SearchDlg->searchTextNote()->isVisible());
    QTest::keyClick(field, Qt::Key_Return);
    const std::vector<ArabicIndexEntry> index = readArabicSearchIndex();
    const std::size_t expected = arabicHits(index, field->text()).size();
    QVERIFY(expected > 0);
    QCOMPARE(std::size_t(SearchDlg->ResultListBox->count()), expected);
}

void TestSearchDialog::arabicMarksAloneAreNoSearch()
{
    // As with an empty text, Find Now does nothing: a search that found
    // nothing would choose the whole book again.
    QTest::mouseClick(SearchDlg->SearchAllCheck, Qt::LeftButton);
    // Chapter 5 serves as the witness: a search that ran and found nothing would set the choice
    // back to 0.
    SearchDlg->ChapterCombo->setCurrentIndex(5);
    const QStringList dropDown = dropDownItems();
    // Vowel marks alone, marks with blanks between them, and the stretching stroke three times:
    // none of these leaves a letter to look for.
    for (const QString &marks : {QString::fromUtf8("َُ"), QString::fromUtf8(" ّ ۖ "), QString::fromUtf8("ـــ")}) {
        runSearch(marks);
        QCOMPARE(dialogState(), readyState(false));
        QCOMPARE(SearchDlg->ChapterCombo->currentIndex(), 5);
        QCOMPARE(dropDownItems(), dropDown);
    }
    // Letters among the marks are a search, here one that finds nothing.
    runSearch(QString::fromUtf8("َظظظَ"));
    // The choice has moved from 5 to 0, which shows that this time a search did run and came back
    // empty.
    QCOMPARE(SearchDlg->ChapterCombo->currentIndex(), 0);
}

void TestSearchDialog::arabicTypedAndPastedRightToLeft()
{
    QLineEdit *field = SearchDlg->SearchEdit->lineEdit();
    const QString word = QString::fromUtf8("الرحمن");
    for (const bool pasted : {false, true}) {
        SearchDlg->SearchEdit->setEditText(QString());
        field->setFocus();
        if (pasted) {
            // Pasting goes in by Ctrl+V as a whole, typing letter by letter. Both ways must give
            // the same text, the same place in the field and the same hits.
            QGuiApplication::clipboard()->setText(word);
            QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        } else {
            // As an Arabic keyboard layout types: key events that carry the
            // letters (QTest's own typing knows only ASCII).
            for (const QChar letter : word) {
                // The field inserts the text an event carries, so the key code can stay unknown.
                QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(letter));
                QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(letter));
                QApplication::sendEvent(field, &press);
                QApplication::sendEvent(field, &release);
            }
        }
        QCOMPARE(SearchDlg->SearchEdit->currentText(), word);
        // Drawn from the field's right edge, as Arabic is read.
        QCoreApplication::processEvents();
        const QImage drawn = field->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // The background is read at the middle of the top edge, above the letters. The scan below
        // leaves out a border of 2 pixels, so that the field's frame is not taken for ink.
        const QRgb ground = drawn.pixel(drawn.width() / 2, 1);
        int left = drawn.width();
        int right = -1;
        for (int y = 2; y < drawn.height() - 2; ++y) {
            for (int x = 2; x < drawn.width() - 2; ++x) {
                // Only pixels more than 80 grey levels darker than the background count, which
                // leaves out the faint edges of letters.
                if (qGray(drawn.pixel(x, y)) < qGray(ground) - 80) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        }
        // In a field 200 wide the ink has to reach beyond column 150 and must not start before
        // column 101. If nothing was drawn, right is still -1 and the check fails.
        QVERIFY2(right > drawn.width() * 3 / 4 && left > drawn.width() / 2,
                 qPrintable(QStringLiteral("ink from %1 to %2 of %3").arg(left).arg(right).arg(drawn.width())));
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(SearchDlg->ResultListBox->count(), 48);
        SearchDlg->ResetBtn->click();
    }
}

void TestSearchDialog::viewerShowsTheArabicHit()
{
    // Part of a word: the letters matched and their marks red, the word's
    // letters joined as in the verse shown whole.
    const QString typed = QString::fromUtf8("رحم");
    runSearch(typed);
    SearchDlg->ResultListBox->setCurrentRow(0);
    QCOMPARE(SearchDlg->GetSelectedMarker(), std::string("[1:1]"));
    const std::string englishLine = verseLines().front();
    const QString englishText = Cp1252::toUnicode(englishLine.substr(englishLine.rfind('|') + 1));

    QStringList blocks;
    QStringList red;
    QList<Qt::LayoutDirection> directions;
    QString arabicFamily;
    QImage withHit;
    QImage withoutHit;
    viewVerse([&] {
        QTextDocument &document = *ViewVerseDlg->VerseEdit->document();
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            // The zero-width joiner U+200D is taken out before comparing: it keeps letters joined
            // where the colour changes and is not part of the verse's text.
            blocks << block.text().remove(QChar(0x200D));
            directions << block.textDirection();
        }
        red = redRuns(document);
        arabicFamily = document.begin().begin().fragment().charFormat().font().families().value(0);
        // Pending layout and drawing are finished before the picture is taken, and again after the
        // document is exchanged below.
        QCoreApplication::processEvents();
        withHit = ViewVerseDlg->VerseEdit->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // The same verse and translation with an empty search text: the viewer shows them without
        // red, in the same place and size, for the comparison of the two pictures.
        loadRichText(document, arabicVerseDocument(arabicOfVerse(1, 1), englishText, QString(), englishTranslation()));
        QCoreApplication::processEvents();
        withoutHit = ViewVerseDlg->VerseEdit->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QTest::keyClick(ViewVerseDlg->CloseBtn, Qt::Key_Return);
    });
    QCOMPARE(blocks.size(), 2);
    QCOMPARE(blocks[0], arabicOfVerse(1, 1));
    QCOMPARE(blocks[1].trimmed(), englishText.trimmed());
    // value(0) gives a default when the list is empty, so a viewer without paragraphs fails a
    // check instead of reading past the end.
    QCOMPARE(directions.value(0), Qt::RightToLeft);
    QCOMPARE(arabicFamily, QStringLiteral("Scheherazade"));
    QStringList redWithoutJoiners;
    for (const QString &run : red)
        redWithoutJoiners << QString(run).remove(QChar(0x200D));
    // Ra, shadda, fatha, ha, sukun, mim, fatha, dagger alef; the nun after
    // them is not red.
    QCOMPARE(redWithoutJoiners, QStringList{QString::fromUtf16(u"\u0631\u0651\u064E\u062D\u06E1\u0645\u064E\u0670")});

    // Red ink on white keeps the green channel black ink would leave, so the
    // two pictures match there unless the letters took other forms.
    QCOMPARE(withHit.size(), withoutHit.size());
    // Red is (255, 0, 0) and black (0, 0, 0), so both leave 0 in the green channel on a white
    // ground of 255, and their soft edges agree as well. A letter that changed from its joined to
    // its separate form would move ink and differ in many pixels; fewer than 20 are let pass.
    int differing = 0;
    for (int y = 0; y < withHit.height(); ++y) {
        for (int x = 0; x < withHit.width(); ++x)
            differing += std::abs(qGreen(withHit.pixel(x, y)) - qGreen(withoutHit.pixel(x, y))) > 24;
    }
    QVERIFY2(differing < 20, qPrintable(QStringLiteral("%1 pixels differ").arg(differing)));
    // In full colour the pictures have to differ, or the check above would also pass with no red
    // drawn at all.
    QVERIFY(withHit != withoutHit);
}

void TestSearchDialog::viewerShowsTheArabicInTheChosenFace()
{
    // The face of each paragraph the viewer shows, first to last.
    const auto paragraphFaces = [] {
        QStringList faces;
        QTextDocument &document = *ViewVerseDlg->VerseEdit->document();
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
            faces << block.begin().fragment().charFormat().font().families().value(0);
        return faces;
    };
    QStringList faces;
    SearchDlg->useArabicFace(QStringLiteral("Amiri Quran"));
    runSearch(QString::fromUtf8("الرحمن"));
    SearchDlg->ResultListBox->setCurrentRow(0);
    viewVerse([&] {
        faces = paragraphFaces();
        QTest::keyClick(ViewVerseDlg->CloseBtn, Qt::Key_Return);
    });
    QCOMPARE(faces.size(), 2);
    QCOMPARE(faces[0], u"Amiri Quran"_s);
    QVERIFY(faces[1] != faces[0]);

    // A translation in Arabic letters keeps the face that has them all.
    const TranslationLanguage urdu = *translationOfCode(QStringLiteral("ur"));
    QTextDocument document;
    loadRichText(document,
                 arabicVerseDocument(arabicOfVerse(1, 1), QString::fromUtf8("اللہ کے نام سے"), QString(), urdu,
                                     QStringLiteral("Amiri Quran")));
    QCOMPARE(document.begin().begin().fragment().charFormat().font().families().value(0), u"Amiri Quran"_s);
    QCOMPARE(document.lastBlock().begin().fragment().charFormat().font().families().value(0), u"Scheherazade"_s);

    SearchDlg->useArabicFace(QStringLiteral("Scheherazade"));
    SearchDlg->ResetBtn->click();
}

void TestSearchDialog::viewerShowsTheArabicAboveATranslation_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("face");
    QTest::newRow("Russian") << u"ru"_s << QString::fromUtf8("милостивого") << u"Scheherazade"_s;
    QTest::newRow("French, in the other face") << u"fr"_s << u"somnolence"_s << u"Amiri Quran"_s;
}

void TestSearchDialog::viewerShowsTheArabicAboveATranslation()
{
    QFETCH(QString, code);
    QFETCH(QString, typed);
    QFETCH(QString, face);

    const auto restore = qScopeGuard([] {
        SearchDlg->useTranslation(englishTranslation());
        SearchDlg->useArabicFace(QStringLiteral("Scheherazade"));
    });
    SearchDlg->useTranslation(*translationOfCode(code));
    SearchDlg->useArabicFace(face);
    runSearch(typed);
    QVERIFY(SearchDlg->ResultListBox->count() > 0);
    SearchDlg->ResultListBox->setCurrentRow(0);
    const std::string record = SearchDlg->Results.front();
    const QString translation = QString::fromStdString(record.substr(record.find('|', record.find('|') + 1) + 1));

    QStringList blocks;
    QList<Qt::LayoutDirection> directions;
    QStringList faces;
    QList<QStringList> red;
    viewVerse([&] {
        const QTextDocument &document = *ViewVerseDlg->VerseEdit->document();
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            blocks << block.text();
            directions << block.textDirection();
            faces << block.begin().fragment().charFormat().font().families().value(0);
            red << redRunsIn(block);
        }
        ViewVerseDlg->CloseBtn->click();
    });
    QCOMPARE(blocks.size(), 2);
    QCOMPARE(blocks[0], arabicOfRecord(record));
    QCOMPARE(directions[0], Qt::RightToLeft);
    QCOMPARE(faces[0], face);
    QCOMPARE(red[0], QStringList());
    // The translation beneath it as without the Arabic, its hits red.
    QCOMPARE(blocks[1].trimmed(), translation.trimmed());
    QCOMPARE(directions[1], Qt::LeftToRight);
    QVERIFY(faces[1] != face);
    QVERIFY(!red[1].isEmpty());
    for (const QString &run : std::as_const(red[1]))
        QCOMPARE(run.toLower(), typed.toLower());
}

// --- The viewer's size --------------------------------------------------------

void TestSearchDialog::viewerLayoutMadeLarger()
{
    TViewVerseDlg fresh;
    QCOMPARE(fresh.size(), QSize(385, 216));
    QCOMPARE(fresh.minimumSize(), QSize(385, 216));
    fresh.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fresh));
    QCOMPARE(fresh.size(), QSize(385, 216));
    QCOMPARE(fresh.VerseEdit->geometry(), QRect(8, 8, 369, 161));
    QCOMPARE(fresh.Bevel1->geometry(), QRect(8, 176, 369, 2));
    QCOMPARE(fresh.CloseBtn->geometry(), QRect(302, 184, 75, 25));

    fresh.resize(600, 400);
    QTRY_COMPARE(fresh.size(), QSize(600, 400));
    QCOMPARE(fresh.VerseEdit->geometry(), QRect(8, 8, 584, 345));
    QCOMPARE(fresh.Bevel1->geometry(), QRect(8, 360, 584, 2));
    QCOMPARE(fresh.CloseBtn->geometry(), QRect(517, 368, 75, 25));
}

void TestSearchDialog::viewerShowsALongVerseWhole_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("typed");
    QTest::newRow("English") << u"en"_s << u"drowsiness"_s;
    QTest::newRow("French") << u"fr"_s << u"somnolence"_s;
    QTest::newRow("Arabic") << u"en"_s << QString::fromUtf8("القيوم");
}

void TestSearchDialog::viewerShowsALongVerseWhole()
{
    QFETCH(QString, code);
    QFETCH(QString, typed);

    const QScreen *screen = QGuiApplication::primaryScreen();
    QCOMPARE(screen->size(), QSize(1280, 1024));
    const auto restore = qScopeGuard([] {
        SearchDlg->useReadingAppearance({});
        SearchDlg->useTranslation(englishTranslation());
    });
    SearchDlg->useReadingAppearance({.textSize = 200});
    SearchDlg->useTranslation(*translationOfCode(code));
    QTest::mouseClick(SearchDlg->SearchAllCheck, Qt::LeftButton);
    SearchDlg->ChapterCombo->setCurrentIndex(2);
    runSearch(typed);
    QVERIFY(selectHit("[2:255]"));
    const std::string record = SearchDlg->Results[std::size_t(SearchDlg->ResultListBox->currentRow())];

    QStringList blocks;
    int scrollRange = -1;
    int documentHeight = 0;
    int viewportHeight = 0;
    QRect frame;
    QSize size;
    viewVerse([&] {
        QTextEdit *edit = ViewVerseDlg->VerseEdit;
        QCoreApplication::processEvents();
        for (QTextBlock block = edit->document()->begin(); block.isValid(); block = block.next())
            blocks << block.text().remove(QChar(0x200D));
        scrollRange = edit->verticalScrollBar()->maximum();
        documentHeight = int(std::ceil(edit->document()->size().height()));
        viewportHeight = edit->viewport()->height();
        frame = ViewVerseDlg->frameGeometry();
        size = ViewVerseDlg->size();
        ViewVerseDlg->CloseBtn->click();
    });
    QCOMPARE(blocks.size(), 2);
    QCOMPARE(blocks[0], arabicOfVerse(2, 255));
    QVERIFY(blocks[1].size() > 300);
    // Nothing to scroll: the viewer grew, within the screen, to show it all.
    QCOMPARE(scrollRange, 0);
    QVERIFY2(documentHeight <= viewportHeight,
             qPrintable(QStringLiteral("%1 high in %2").arg(documentHeight).arg(viewportHeight)));
    QVERIFY(size.width() >= 385 && size.height() > 216);
    QVERIFY2(
        screen->availableGeometry().contains(frame),
        qPrintable(QStringLiteral("%1,%2 %3x%4").arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height())));
}

void TestSearchDialog::viewerKeepsTheReadersSize()
{
    const auto restore = qScopeGuard([] { SearchDlg->useReadingAppearance({}); });
    SearchDlg->useReadingAppearance({.textSize = 200});
    // Shows the hit for marker, found in its chapter by typed, and resizes
    // the viewer to resized, as the reader would, unless it is empty; gives
    // the size the viewer was shown at and whether it had anything to scroll.
    const auto view = [](const QString &typed, int chapter, const std::string &marker, QSize resized = {}) {
        SearchDlg->ResetBtn->click();
        if (SearchDlg->SearchAllCheck->isChecked())
            QTest::mouseClick(SearchDlg->SearchAllCheck, Qt::LeftButton);
        SearchDlg->ChapterCombo->setCurrentIndex(chapter);
        runSearch(typed);
        QSize shown;
        bool scrolls = true;
        if (!selectHit(marker))
            return std::pair(shown, scrolls);
        viewVerse([&] {
            QCoreApplication::processEvents();
            shown = ViewVerseDlg->size();
            scrolls = ViewVerseDlg->VerseEdit->verticalScrollBar()->maximum() > 0;
            if (resized.isValid())
                ViewVerseDlg->resize(resized);
            ViewVerseDlg->CloseBtn->click();
        });
        return std::pair(shown, scrolls);
    };
    const QString shortVerse = QStringLiteral("Entirely Merciful");

    // A short verse, even at twice the size, keeps the layout's size.
    QCOMPARE(view(shortVerse, 1, "[1:3]", QSize(620, 420)), std::pair(QSize(385, 216), false));
    // The size the reader gave it holds from then on, for a short verse and
    // as the start of a long one's.
    QCOMPARE(view(shortVerse, 1, "[1:3]"), std::pair(QSize(620, 420), false));
    const auto [longShown, longScrolls] = view(QStringLiteral("drowsiness"), 2, "[2:255]");
    QVERIFY(!longScrolls);
    QVERIFY(longShown.width() >= 620 && longShown.height() > 420);
    QCOMPARE(view(shortVerse, 1, "[1:3]", QSize(385, 216)), std::pair(QSize(620, 420), false));
    QCOMPARE(view(shortVerse, 1, "[1:3]"), std::pair(QSize(385, 216), false));
}

// The viewer is sized for the screen it shows on: the tests give it one of
// 1280x1024, for the offscreen platform's own is 800x800.
void useReadersScreen()
{
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen")
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + SCREEN_CONFIG);
}

int main(int argc, char *argv[])
{
    return runTests<TApplication, TestSearchDialog>(argc, argv, {.beforeApplication = useReadersScreen});
}

#include "tst_searchdialog.moc"
