#pragma once

// The main window: the chapter index beside the page view, the tool bar and
// the menus. The selected row of the index is the current chapter; every
// command that changes the chapter selects a row, and the row's change event
// asks for its page.

#include "HelpCommand.h"
#include "IEDocHostUIHandler.h"
#include "ReaderChoices.h"
#include "ReadingAppearance.h"
#include "Shell.h"
#include "Translations.h"
#include "ui_MainForm.h"

#include <QMainWindow>

#include <functional>
#include <string>

class QTimer;

class TMainForm : public QMainWindow, public Ui::TMainForm
{
    Q_OBJECT

public:
    // The home page's address; the module name in it is fixed text.
    static constexpr const char16_t *HomePageAddress = u"res://Velmora.exe/s0";
    // A chapter's page address is this followed by its number.
    static constexpr const char16_t *PageAddressPrefix = u"res://Velmora.exe/s";

    explicit TMainForm(QWidget *parent = nullptr);
    ~TMainForm() override;

    // One-shot start-up timer: enabled when the window is first shown, it
    // selects the home row a second later.
    QTimer *Timer = nullptr;

    void FormCreate(QObject *Sender);
    void FormShow(QObject *Sender);
    void FormClose(QObject *Sender);
    void TimerTimer(QObject *Sender);

    // Chapter index navigation.
    void ListView1Change(QObject *Sender);
    void HomeBtnClick(QObject *Sender);
    void BackBtnClick(QObject *Sender);
    void ForwardBtnClick(QObject *Sender);
    void WebBrowser_V11NavigateComplete2(QObject *Sender, QObject *pDisp, const QString &URL);

    // View controls.
    void ChapterBtnClick(QObject *Sender);
    void MainChaptersClick(QObject *Sender);
    void CloseChapterBtnClick(QObject *Sender);
    void MainToolbarClick(QObject *Sender);
    void Splitter1CanResize(QObject *Sender, int &NewSize, bool &Accept);
    void ChapterTopPanelResize(QObject *Sender);

    // Commands.
    void SearchBtnClick(QObject *Sender);
    void InformationBtnClick(QObject *Sender);
    void GotoBtnClick(QObject *Sender);
    void HelpBtnClick(QObject *Sender);
    // Tells the user what failed, if anything, and shows the guide if asked.
    void carryOutHelp(const HelpOutcome &outcome);
    void MainExitClick(QObject *Sender);
    void MainAboutClick(QObject *Sender);

    // Brings a verse of the page being loaded or shown into view: waits
    // until the page is complete, scrolls it to its top, then finds the text
    // that marker returns in the page's text, selects it and scrolls the
    // verse's row to the top of the view (the first verse of a chapter
    // shows below the page's top, where the view holds both). While an
    // assistive technology is active, the verse's row also becomes the
    // page's focused element, which is what a screen reader follows in the
    // page. marker is called once, only when the page is complete; a failure in it or in the page counts as not found. button
    // takes the focus in every case, unless the window was closed during
    // the wait.
    void LocateVerse(const std::function<QString()> &marker, TExplorerButton *button);

    // The reader's choices, which the window holds and follows: their items
    // join the View and Options menus, Ctrl with the wheel over the page
    // steps the text size, and the window shows them now and after every
    // change, in the page view, the index, its controls and its dialogs.
    void useReaderChoices(ReaderChoices &choices);
    ReaderChoices *readerChoices() const { return m_choices; }

    // Asks for the selected row's page again (in the translation chosen now),
    // with the verse at the top of the view brought back to the top.
    void showChapterAgainAtSameVerse();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void connectControls();
    // Makes the document now shown consult UIHandler (none when it is empty).
    void attachUIHandler();
    // Home, Back and Forward: unless no row is selected or the selected
    // row's trimmed caption is boundary, selects the row targetRow gives for
    // the selected row's index and gives the focus to button.
    void moveSelection(QStringView boundary, int (*targetRow)(int selectedRow), TExplorerButton *button);
    void raiseFormShowOnce();
    // A mouse's back or forward side button anywhere in the window runs Back
    // or Forward; true when the event was such a button's and is used up.
    bool takeSideButton(QObject *watched, QEvent *event);
    // Processes events, sleeping until each next one, until the page view's
    // page is complete. False when the window was closed meanwhile.
    bool waitForCompletePage();
    // Ctrl with the wheel over the page view; true when the event is used up.
    bool takeTextSizeWheel(QObject *watched, QEvent *event);
    void showTextSize(int percent);
    void showNightView(bool night);
    void showTranslation(const TranslationLanguage &language);
    void showArabicFace(const QString &family);
    // The reader's appearance, or the stored look while no choices are held.
    ReadingAppearance appearanceShown() const;
    // Hands the appearance to the dialogs that show text to be read.
    void passAppearanceOn(const ReadingAppearance &appearance);

    bool m_placed = false;
    bool m_formShowRaised = false;
    bool m_closed = false;
    // The desktop's opener that Help started has not ended yet.
    bool m_helpOpening = false;
    // Cleared when the choices go before the window (a test's).
    ReaderChoices *m_choices = nullptr;
};

// How long a passing word in the status bar stays (a text size step, a
// Help click while Help.chm is still being opened).
constexpr int StatusMessageMilliseconds = 3000;

// The show command that asks for a normal window.
constexpr int SW_SHOWNORMAL = 1;

// Opens FileName (in DefaultDir; the current directory when it is empty)
// with the desktop's program for it, passing Params where that program takes
// them, and returns the opener's result: above 32 means it was started. Each
// string is copied into an 80-character buffer, so it may hold at most 79
// characters; a longer one is refused (the result is 32 or below) rather than
// cut, so that a shortened name never opens some other file. When the opener,
// once started, ends, ended is told how from the event loop.
int ExecuteFile(const std::string &FileName, const std::string &Params, const std::string &DefaultDir, int ShowCmd,
                const Shell::OpenerEnded &ended = {});

// The one main window, created first at start-up.
extern TMainForm *MainForm;

// The page view's one host UI handler: created with the main window, which
// holds it until it closes, and attached to every document the view shows.
// Each document holds it as well, for as long as the document is shown.
extern TComPtr<TDocHostUIHandler> UIHandler;
