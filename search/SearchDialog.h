#pragma once

// The search dialog: finds the verses that contain a text, in the whole book
// or in one chapter, and lists them. It is created once and keeps its lists
// and the state of its controls between uses; the main window fills the
// chapter names, shows it modally and then reads whether a hit was asked for.

#include "ui_SearchDialog.h"

#include "ArabicFaces.h"
#include "ArabicSearch.h"
#include "DialogForm.h"
#include "ReadingAppearance.h"
#include "SearchTextFilter.h"
#include "Translations.h"
#include "VerseRecords.h"
#include "WholeWords.h"
#include "ZoSearch.h"

#include <QElapsedTimer>
#include <QImage>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QCheckBox;
class QLabel;
class QMovie;
class QPainter;

class TSearchDlg : public TDialogForm, public Ui::TSearchDlg
{
    Q_OBJECT

public:
    explicit TSearchDlg(QWidget *parent = nullptr);

    TTZoSearch Searcher;
    // The verse index, one line per entry.
    std::vector<std::string> VerseLines;
    // The verse record (chapter|verse|text) of each entry of ResultListBox,
    // in the same order.
    std::vector<std::string> Results;
    bool StopRequested = false;
    // Entry k names chapter k, entry 0 the whole book; filled by the main
    // window at its first use of the dialog.
    std::vector<std::string> ChapterNames;
    // Set when the dialog was closed with Goto; GotoChapter is then the
    // chosen hit's chapter field.
    bool GotoRequested = false;
    std::string GotoChapter;

    // Searches language's verse index from now on (the English one is
    // VerseLines as read at start), and clears the results of another.
    void useTranslation(const TranslationLanguage &language);

    // Shows the verses' Arabic in the viewer, and Arabic typed into the
    // search text, in family (content/ArabicFaces.h).
    void useArabicFace(const QString &family);

    // Shows the verse viewer's text in appearance from now on.
    void useReadingAppearance(const ReadingAppearance &appearance) { m_appearance = appearance; }

    // Takes the chapter names, entry 0 for the whole book, into
    // ChapterNames and the chapter box, which then shows the whole book.
    void setChapterNames(std::vector<std::string> names);

    // The verse marker "[chapter:verse]" of the selected hit; empty when no
    // entry is selected.
    std::string GetSelectedMarker() const;

    void FormCreate(QObject *Sender);
    void FindBtnClick(QObject *Sender);
    void ResetSearch();
    void ResetBtnClick(QObject *Sender);
    void GotoBtnClick(QObject *Sender);
    void CancelBtnClick(QObject *Sender);
    void ViewVerseBtnClick(QObject *Sender);
    void SearchAllCheckClick(QObject *Sender);
    // Key is a character typed into the search text; setting it to the null
    // character keeps it out of the field.
    void SearchEditKeyPress(QObject *Sender, QChar &Key);
    void ResultListBoxDblClick(QObject *Sender);
    void ResultListBoxMeasureItem(QObject *Sender, int Index, int &Height);
    // Draws entry Index into Rect with the painter's brush as background and
    // its pen for the text, as the list has set them up for the entry's state.
    void ResultListBoxDrawItem(QObject *Sender, int Index, QPainter &Canvas, const QRect &Rect);

    // Limits every search to whole words; off as the dialog opens first.
    QCheckBox *wholeWordsCheck() const { return m_wholeWordsCheck; }
    // Says that the search text was cut to fit the field, and is no search.
    QLabel *searchTextNote() const { return m_searchTextNote; }

    // Whether a search is running: Find Now's handler is still scanning.
    bool isSearching() const { return m_searching; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void enterSearchingState();
    void leaveSearchingState(const QString &searchText);
    // Takes what every line is matched against from the search text.
    void prepareMatching(const QString &searchText);
    bool isHit(std::size_t lineIndex, const VerseLineFields &fields);
    // Whether the English line holds the search text as the search asks.
    bool englishLineHolds(const std::string &line);
    // Adds the controls the dialog's form does not hold.
    void addSearchOptions();
    void addResult(std::string_view chapter, std::string_view verse, std::string_view text);
    // The index of the selected entry of ResultListBox, or -1.
    int selectedResultIndex() const;
    // SearchEdit's text without its leading and trailing blanks and control
    // characters, as the user typed it.
    QString trimmedSearchText() const;
    // The same in the verse index's code page; nothing when it holds a
    // character the code page lacks, which no verse can contain.
    std::optional<std::string> searchPattern() const;
    // Closes now, or once the running search has ended.
    void closeWhenIdle();
    // Handles the pending events once, as the search does after every line.
    void pumpMessages();
    // Turns the window's updates on and draws it whole before returning.
    void drawWholeWindow();
    // The search text in the Arabic's face while it holds Arabic letters,
    // in the form's font otherwise.
    void showSearchTextInItsFace();

    QMovie *m_findAnimation = nullptr;
    // The result glyph with its white pixels transparent, so that they show
    // the entry's background.
    QImage m_resultGlyph;
    QElapsedTimer m_sinceDrawn;
    bool m_searching = false;
    bool m_closeRequested = false;
    // The translation searched; for any but English each line's text folded
    // for the search, and the search text folded the same way.
    TranslationLanguage m_translation = englishTranslation();
    std::vector<QString> m_foldedTexts;
    QString m_foldedPattern;
    // The search text in the index's code page, as the matcher takes it;
    // nothing when it holds a character the code page lacks.
    std::optional<std::string> m_pattern;
    // Every verse's Arabic as the search reads it, in the order of the
    // verse index, read at the first search for Arabic.
    std::vector<ArabicIndexEntry> m_arabicIndex;
    bool m_arabicIndexRead = false;
    // What the Arabic is searched for; none when the search text holds no
    // Arabic letters.
    std::vector<QString> m_arabicKeys;
    WordMatch m_wordMatch = WordMatch::Anywhere;
    SearchTextFilter *m_textFilter = nullptr;
    QCheckBox *m_wholeWordsCheck = nullptr;
    QLabel *m_searchTextNote = nullptr;
    // Whether the hits listed are of a search for Arabic, which the viewer
    // shows with the verse's Arabic.
    bool m_resultsInArabic = false;
    QString m_arabicFace = defaultArabicFace();
    ReadingAppearance m_appearance;
};

// The one instance, created at start-up and shown again on every use.
extern TSearchDlg *SearchDlg;
