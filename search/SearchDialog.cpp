#include "SearchDialog.h"

#include "ArabicFolding.h"
#include "Cp1252.h"
#include "DisplayText.h"
#include "EdgeAnchoring.h"
#include "ErrorReport.h"
#include "FrameInterval.h"
#include "ReadingAppearance.h"
#include "ResourceStore.h"
#include "ResultEntryDelegate.h"
#include "RichText.h"
#include "TranslatedPage.h"
#include "Trim.h"
#include "VerseMarker.h"
#include "VerseViewerDocument.h"
#include "ViewVerseDialog.h"
#include "WindowPlacement.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMovie>
#include <QPainter>

#include <algorithm>
#include <cstdlib>

TSearchDlg *SearchDlg = nullptr;

namespace {

const QString ResetCaption = QStringLiteral("&Reset");
const QString StopCaption = QStringLiteral("&Stop");

} // namespace

TSearchDlg::TSearchDlg(QWidget *parent)
    : TDialogForm(parent)
{
    setupUi(this);
    setResizableDialogBorder(this);

    fitLabelsToText({Label1, Label2, ResultMessageLabel});
    keepAfterCaption(ResultLabel, ResultMessageLabel);
    // The count keeps the size the form gives it. Said so, a new count asks
    // for no new layout of the dialog: the search rewrites it at every hit,
    // and a request each time would cost the search a quarter of its time.
    ResultLabel->setFixedSize(ResultLabel->size());
    SearchAllCheck->resize(std::max(SearchAllCheck->width(), SearchAllCheck->sizeHint().width()),
                           SearchAllCheck->height());

    addSearchOptions();
    // The text stays as typed: no completion from the earlier texts, which
    // would also switch it to an earlier text differing only in case.
    SearchEdit->setCompleter(nullptr);
    SearchEdit->installEventFilter(this);
    SearchEdit->lineEdit()->installEventFilter(this);
    connect(SearchEdit->lineEdit(), &QLineEdit::textChanged, this, [this] { showSearchTextInItsFace(); });

    BitImage->setPixmap(QPixmap(QStringLiteral(":/forms/SearchDialog/BitImage.bmp")));
    BitImage->adjustSize();
    BitImage->hide();
    m_resultGlyph = withWhiteTransparent(BitImage->pixmap().toImage());

    m_findAnimation = new QMovie(QStringLiteral(":/forms/SearchDialog/FindAnimation.gif"), QByteArray(), this);
    m_findAnimation->setCacheMode(QMovie::CacheAll);
    Animate->setMovie(m_findAnimation);
    Animate->hide();

    // Made larger, the dialog gives the room to the list of hits.
    auto *anchoring = new EdgeAnchoring(this);
    anchoring->anchor({PageControl1, SearchEdit, ChapterCombo, Bevel1}, Qt::LeftEdge | Qt::RightEdge);
    anchoring->anchor({CancelBtn, ResetBtn, FindBtn, Animate}, Qt::RightEdge);
    anchoring->anchor({m_searchTextNote}, Qt::LeftEdge | Qt::RightEdge);
    anchoring->anchor({ResultListBox}, Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge);
    anchoring->anchor({Bevel3}, Qt::LeftEdge | Qt::RightEdge | Qt::BottomEdge);
    anchoring->anchor({BitImage}, Qt::BottomEdge);
    anchoring->anchor({ViewVerseBtn, GotoBtn}, Qt::RightEdge | Qt::BottomEdge);

    ResultListBox->setItemDelegate(new ResultEntryDelegate(this));
    ResultListBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Every entry is as high as ResultListBoxMeasureItem says, the same for
    // all; the list then need not ask for each of thousands of hits.
    ResultListBox->setUniformItemSizes(true);

    connect(FindBtn, &QPushButton::clicked, this, reportingFailures([this] { FindBtnClick(FindBtn); }));
    connect(ResetBtn, &QPushButton::clicked, this, reportingFailures([this] { ResetBtnClick(ResetBtn); }));
    connect(CancelBtn, &QPushButton::clicked, this, reportingFailures([this] { CancelBtnClick(CancelBtn); }));
    connect(GotoBtn, &QPushButton::clicked, this, reportingFailures([this] { GotoBtnClick(GotoBtn); }));
    connect(ViewVerseBtn, &QPushButton::clicked, this, reportingFailures([this] { ViewVerseBtnClick(ViewVerseBtn); }));
    connect(SearchAllCheck, &QCheckBox::clicked, this,
            reportingFailures([this] { SearchAllCheckClick(SearchAllCheck); }));
    connect(ResultListBox, &QListWidget::itemDoubleClicked, this,
            reportingFailures([this] { ResultListBoxDblClick(ResultListBox); }));

    SearchEdit->setFocus();
    FormCreate(this);
}

void TSearchDlg::addSearchOptions()
{
    // The field keeps at most 20 characters, not counting the marks a text
    // copied from the verses carries, which the search passes over anyway.
    m_textFilter = new SearchTextFilter(SearchEdit->lineEdit());
    SearchEdit->lineEdit()->setValidator(m_textFilter);

    m_wholeWordsCheck = new QCheckBox(tr("Whole &Words"), TabSheet1);
    m_wholeWordsCheck->setObjectName(QStringLiteral("WholeWordsCheck"));
    m_wholeWordsCheck->setGeometry(SearchAllCheck->x(), SearchAllCheck->y() + 20,
                                   std::max(SearchAllCheck->width(), m_wholeWordsCheck->sizeHint().width()),
                                   SearchAllCheck->height());

    m_searchTextNote = new QLabel(tr("Cut to 20 characters."), this);
    m_searchTextNote->setObjectName(QStringLiteral("SearchTextNote"));
    const int noteLeft = ResultLabel->geometry().right() + 9;
    m_searchTextNote->setGeometry(noteLeft, ResultLabel->y(), ResultListBox->geometry().right() + 1 - noteLeft,
                                  ResultLabel->height());
    m_searchTextNote->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_searchTextNote->hide();
    connect(m_textFilter, &SearchTextFilter::cutChanged, m_searchTextNote, &QWidget::setVisible);
}

void TSearchDlg::FormCreate(QObject *)
{
    GotoRequested = false;
    // Without the index the dialog still works; every search finds nothing.
    // The failure is reported once, now, and start-up goes on.
    try {
        VerseLines = ResourceStore::readLines("search");
    } catch (const ResourceStore::ResourceNotFound &) {
        reportCurrentException();
    }
}

// --- Searching ---------------------------------------------------------------

void TSearchDlg::useTranslation(const TranslationLanguage &language)
{
    if (QLatin1StringView(language.code) == QLatin1StringView(m_translation.code))
        return;
    if (m_searching)
        StopRequested = true;
    m_translation = language;
    m_foldedTexts.clear();
    try {
        VerseLines = ResourceStore::readLines(verseIndexName(language).toStdString());
    } catch (const ResourceStore::ResourceNotFound &) {
        VerseLines.clear();
        reportCurrentException();
    }
    if (!translationSuffix(language).isEmpty()) {
        m_foldedTexts.reserve(VerseLines.size());
        for (const std::string &line : VerseLines)
            m_foldedTexts.push_back(
                foldedForSearch(QString::fromStdString(ExtractField(line, FieldDelimiter, 3)), language));
    }
    ResetSearch();
}

void TSearchDlg::useArabicFace(const QString &family)
{
    m_arabicFace = family;
    showSearchTextInItsFace();
}

void TSearchDlg::showSearchTextInItsFace()
{
    QFont font = SearchEdit->font();
    if (holdsArabicLetters(SearchEdit->lineEdit()->text()))
        font.setFamilies({m_arabicFace});
    if (SearchEdit->lineEdit()->font() != font)
        SearchEdit->lineEdit()->setFont(font);
}

void TSearchDlg::FindBtnClick(QObject *)
{
    const QString searchText = trimmedSearchText();
    // Arabic marks alone fold to nothing, and are no search either.
    if (foldedArabic(searchText).trimmed().isEmpty())
        return;
    // A text cut to fit the field may end in half a word.
    if (m_textFilter->holdsCutText()) {
        QApplication::beep();
        return;
    }
    prepareMatching(searchText);

    enterSearchingState();
    // The chapter chosen, and its number as field 1 of a line writes it.
    int chosenChapter = 0;
    std::string chosenField;
    for (std::size_t lineIndex = 0; lineIndex < VerseLines.size(); ++lineIndex) {
        const VerseLineFields fields = splitVerseLine(VerseLines[lineIndex]);

        // Read for every line: a chapter chosen during the search applies
        // from the next line on.
        const int chosen = ChapterCombo->currentIndex();
        if (chosen != chosenChapter) {
            chosenChapter = chosen;
            chosenField = std::to_string(chosen);
        }
        if (chosen > 0 && fields.chapter != chosenField)
            continue;

        const bool hit = isHit(lineIndex, fields);
        if (hit)
            addResult(fields.chapter, fields.verse, fields.text);
        pumpMessages();
        if (StopRequested)
            break;
        // The count changes only with a hit.
        if (hit)
            ResultLabel->setText(QString::number(ResultListBox->count()));
    }
    leaveSearchingState(searchText);
}

void TSearchDlg::prepareMatching(const QString &searchText)
{
    m_pattern = Cp1252::fromUnicode(searchText);
    m_foldedPattern = foldedForSearch(searchText, m_translation);
    m_arabicKeys.clear();
    m_wordMatch = m_wholeWordsCheck->isChecked() ? WordMatch::WholeWords : WordMatch::Anywhere;
    m_resultsInArabic = holdsArabicLetters(searchText);
    if (!m_resultsInArabic)
        return;
    if (!m_arabicIndexRead) {
        // Read at the first search for Arabic, which most readers never
        // make; without it such a search finds what the translation holds.
        m_arabicIndexRead = true;
        try {
            m_arabicIndex = readArabicSearchIndex();
        } catch (const ResourceStore::ResourceNotFound &) {
            reportCurrentException();
        }
    }
    m_arabicKeys = arabicSearchKeys(searchText);
}

void TSearchDlg::pumpMessages()
{
    // Drawing the window after every line would cost more than the search
    // itself: events are handled every time, but the window, whose updates
    // are off during the search, is drawn once per frame.
    if (!m_sinceDrawn.isValid() || m_sinceDrawn.elapsed() >= FrameMilliseconds) {
        drawWholeWindow();
        setUpdatesEnabled(false);
        m_sinceDrawn.restart();
    }
    QCoreApplication::processEvents();
}

void TSearchDlg::drawWholeWindow()
{
    // A request to draw the window that arrives while its updates are off is
    // dropped with what it was to draw still marked, and the window then
    // asks for no further drawing of anything marked since: turning updates
    // back on and calling update() would leave the screen as it was until
    // something else drew it. repaint() draws everything marked at once and
    // leaves nothing pending.
    setUpdatesEnabled(true);
    repaint();
}

bool TSearchDlg::isHit(std::size_t lineIndex, const VerseLineFields &fields)
{
    // A verse whose Arabic holds an Arabic search text, or whose translation
    // holds the text, Arabic letters or not (Urdu is written in them).
    if (!m_arabicKeys.empty() && lineIndex < m_arabicIndex.size()) {
        const ArabicIndexEntry &entry = m_arabicIndex[lineIndex];
        if (fields.chapter == std::to_string(entry.chapter) && fields.verse == std::to_string(entry.verse)
            && arabicEntryHolds(entry, m_arabicKeys, m_wordMatch))
            return true;
    }
    if (!m_foldedTexts.empty())
        return lineIndex < m_foldedTexts.size()
            && indexOfMatch(m_foldedTexts[lineIndex], m_foldedPattern, 0, m_wordMatch) >= 0;
    if (!m_pattern || m_pattern->empty())
        return false;
    return englishLineHolds(VerseLines[lineIndex]);
}

bool TSearchDlg::englishLineHolds(const std::string &line)
{
    Searcher.SetPattern(*m_pattern);
    if (m_wordMatch == WordMatch::Anywhere) {
        Searcher.SetText(line);
        while (!Searcher.AtEnd())
            Searcher.FindNext();
        return Searcher.Found();
    }
    for (std::int32_t at = Searcher.SetText(line); at > 0; at = Searcher.FindNext()) {
        if (isWholeWordAt(line, std::size_t(at - 1), m_pattern->size()))
            return true;
    }
    return false;
}

void TSearchDlg::addResult(std::string_view chapter, std::string_view verse, std::string_view text)
{
    ResultListBox->addItem(Cp1252::toUnicode(resultEntry(chapter, verse, ChapterNames)));
    std::string &record = Results.emplace_back();
    record.reserve(chapter.size() + verse.size() + text.size() + 2);
    record.append(chapter).append(1, FieldDelimiter).append(verse).append(1, FieldDelimiter).append(text);
}

void TSearchDlg::enterSearchingState()
{
    m_searching = true;
    Results.clear();
    StopRequested = false;
    SearchEdit->setEnabled(false);
    SearchAllCheck->setEnabled(false);
    m_wholeWordsCheck->setEnabled(false);
    FindBtn->setEnabled(false);
    ResultListBox->clear();
    ResultListBox->setEnabled(false);
    ViewVerseBtn->setEnabled(false);
    GotoBtn->setEnabled(false);
    GotoRequested = false;
    ResetBtn->setText(StopCaption);
    Animate->show();
    m_findAnimation->start();
    // The searching state is drawn at the first line.
    m_sinceDrawn.invalidate();
}

void TSearchDlg::leaveSearchingState(const QString &searchText)
{
    if (ResultListBox->count() == 0) {
        ResetSearch();
    } else {
        // Stop may end the loop between a hit and the count that follows it.
        ResultLabel->setText(QString::number(ResultListBox->count()));
        ResultListBox->setEnabled(true);
        ViewVerseBtn->setEnabled(true);
        GotoBtn->setEnabled(true);
        if (SearchEdit->findText(searchText, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0) {
            // Adding the first item would put it into the edit field; the
            // field keeps what the user typed.
            const QString typed = SearchEdit->currentText();
            SearchEdit->addItem(searchText);
            SearchEdit->setEditText(typed);
        }
    }
    Animate->hide();
    m_findAnimation->stop();
    m_findAnimation->jumpToFrame(0);
    ResetBtn->setText(ResetCaption);
    // The user sees the search's outcome now, not whenever the window is
    // next drawn for another reason.
    drawWholeWindow();

    m_searching = false;
    // Cancel or the close box during the search asked for this.
    if (m_closeRequested) {
        m_closeRequested = false;
        close();
    }
}

void TSearchDlg::ResetSearch()
{
    Results.clear();
    SearchAllCheck->setEnabled(true);
    m_wholeWordsCheck->setEnabled(true);
    ResultListBox->clear();
    FindBtn->setEnabled(true);
    SearchEdit->setEnabled(true);
    ResultListBox->setEnabled(false);
    ViewVerseBtn->setEnabled(false);
    GotoBtn->setEnabled(false);
    ResultLabel->setText(QStringLiteral("None."));
    ChapterCombo->setCurrentIndex(ChapterCombo->count() > 0 ? 0 : -1);
    GotoRequested = false;
    SearchEdit->setFocus();
}

void TSearchDlg::ResetBtnClick(QObject *)
{
    StopRequested = true;
    if (ResetBtn->text() != ResetCaption) {
        // A search is running; it ends after the line it is on.
        ResetBtn->setText(ResetCaption);
        return;
    }
    ResetSearch();
}

// --- Leaving and viewing -----------------------------------------------------

void TSearchDlg::GotoBtnClick(QObject *)
{
    const int index = selectedResultIndex();
    if (index < 0)
        return;
    GotoRequested = true;
    GotoChapter = ExtractField(Results[static_cast<std::size_t>(index)], FieldDelimiter, 1);
    closeWhenIdle();
}

void TSearchDlg::CancelBtnClick(QObject *)
{
    GotoRequested = false;
    closeWhenIdle();
}

void TSearchDlg::closeWhenIdle()
{
    if (m_searching)
        m_closeRequested = true;
    else
        close();
}

void TSearchDlg::closeEvent(QCloseEvent *event)
{
    // The search runs on to the end of the index and hides the dialog when
    // it is done, so that the next opening finds its results.
    if (m_searching) {
        m_closeRequested = true;
        event->ignore();
        return;
    }
    TDialogForm::closeEvent(event);
}

void TSearchDlg::setChapterNames(std::vector<std::string> names)
{
    ChapterNames = std::move(names);
    // The box shows each name as drawn elsewhere and keeps the catalogue's
    // text with it.
    ChapterCombo->clear();
    for (const std::string &name : ChapterNames) {
        const QString text = Cp1252::toUnicode(name);
        ChapterCombo->addItem(withVisibleSoftHyphens(text), text);
    }
    ChapterCombo->setCurrentIndex(0);
}

std::string TSearchDlg::GetSelectedMarker() const
{
    const int index = selectedResultIndex();
    if (index < 0)
        return {};
    const std::string &record = Results[static_cast<std::size_t>(index)];
    return verseMarker(ExtractField(record, FieldDelimiter, 1), ExtractField(record, FieldDelimiter, 2));
}

void TSearchDlg::ViewVerseBtnClick(QObject *)
{
    const int index = selectedResultIndex();
    if (index < 0)
        return;
    const std::string &record = Results[static_cast<std::size_t>(index)];
    const std::string text = ExtractField(record, FieldDelimiter, 3);
    const QString arabic = arabicOfVerse(std::atoi(ExtractField(record, FieldDelimiter, 1).c_str()),
                                         std::atoi(ExtractField(record, FieldDelimiter, 2).c_str()));
    std::string document;
    if (m_resultsInArabic) {
        const QString translation = m_foldedTexts.empty() ? Cp1252::toUnicode(text) : QString::fromStdString(text);
        document =
            arabicVerseDocument(arabic, translation, trimmedSearchText(), m_translation, m_arabicFace, m_wordMatch);
    } else if (m_foldedTexts.empty()) {
        document = verseDocument(arabic, text, searchPattern().value_or(std::string()), m_arabicFace, m_wordMatch);
    } else {
        document = translatedVerseDocument(arabic, QString::fromStdString(text), trimmedSearchText(), m_translation,
                                           m_arabicFace, m_wordMatch);
    }
    loadRichText(*ViewVerseDlg->VerseEdit->document(), document);
    adaptReadingDocument(*ViewVerseDlg->VerseEdit->document(), m_appearance);
    ViewVerseDlg->setWindowTitle(withVisibleSoftHyphens(ResultListBox->item(index)->text()));
    ViewVerseDlg->exec();
}

void TSearchDlg::ResultListBoxDblClick(QObject *)
{
    ViewVerseBtnClick(ResultListBox);
}

// --- Controls ----------------------------------------------------------------

void TSearchDlg::SearchAllCheckClick(QObject *)
{
    ChapterCombo->setEnabled(!SearchAllCheck->isChecked());
    if (SearchAllCheck->isChecked() && ChapterCombo->count() > 0)
        ChapterCombo->setCurrentIndex(0);
}

void TSearchDlg::SearchEditKeyPress(QObject *, QChar &Key)
{
    if (Key == u'\r') {
        Key = QChar();
        FindBtnClick(FindBtn);
    }
}

bool TSearchDlg::eventFilter(QObject *watched, QEvent *event)
{
    // The combo box passes its keys on to its edit field directly; whichever
    // of the two has the focus, Enter is seen here once.
    if ((watched == SearchEdit || watched == SearchEdit->lineEdit()) && event->type() == QEvent::KeyPress) {
        const auto *keyEvent = static_cast<QKeyEvent *>(event);
        if (keyEvent->key() == Qt::Key_Return || keyEvent->key() == Qt::Key_Enter) {
            QChar Key = u'\r';
            SearchEditKeyPress(SearchEdit, Key);
            if (Key.isNull())
                return true;
        }
    }
    return TDialogForm::eventFilter(watched, event);
}

void TSearchDlg::ResultListBoxMeasureItem(QObject *, int, int &Height)
{
    Height = 16;
}

void TSearchDlg::ResultListBoxDrawItem(QObject *, int Index, QPainter &Canvas, const QRect &Rect)
{
    Canvas.fillRect(Rect, Canvas.brush());
    int textLeft = Rect.left();
    if (!m_resultGlyph.isNull()) {
        Canvas.drawImage(QPoint(Rect.left() + 2, Rect.top() + 1), m_resultGlyph);
        textLeft = Rect.left() + m_resultGlyph.width() + 8;
    }
    const QRect textRect(textLeft, Rect.top(), Rect.right() - textLeft + 1, Rect.height());
    Canvas.drawText(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                    withVisibleSoftHyphens(ResultListBox->item(Index)->text()));
}

int TSearchDlg::selectedResultIndex() const
{
    const QList<QListWidgetItem *> selected = ResultListBox->selectedItems();
    return selected.isEmpty() ? -1 : ResultListBox->row(selected.first());
}

QString TSearchDlg::trimmedSearchText() const
{
    return Trim(SearchEdit->currentText()).toString();
}

std::optional<std::string> TSearchDlg::searchPattern() const
{
    return Cp1252::fromUnicode(trimmedSearchText());
}
