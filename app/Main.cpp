#include "Main.h"

#include "AboutDialog.h"
#include "BookShape.h"
#include "ComServ.h"
#include "Cp1252.h"
#include "CustomDoc.h"
#include "ErrorReport.h"
#include "GotoChapterDialog.h"
#include "HelpCommand.h"
#include "InformationDialog.h"
#include "IntegerValue.h"
#include "PageStyle.h"
#include "ReadersGuide.h"
#include "SearchDialog.h"
#include "Shell.h"
#include "Translations.h"
#include "Trim.h"
#include "VersePlace.h"
#include "VerseMarker.h"
#include "WindowPlacement.h"

#include <QAccessible>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStatusBar>
#include <QWheelEvent>
#include <QPointer>
#include <QMessageBox>
#include <QTimer>

#include <array>
#include <cstring>
#include <optional>
#include <stdexcept>

TMainForm *MainForm = nullptr;
TComPtr<TDocHostUIHandler> UIHandler;

TMainForm::TMainForm(QWidget *parent)
    : QMainWindow(parent)
{
    setupUi(this);

    // The stored size is the area below the menu bar.
    resize(width(), height() + MainMenu->sizeHint().height());
    QIcon icon;
    for (const int size : {16, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/forms/MainForm/WindowIcon%1.png").arg(size), QSize(size, size));
    setWindowIcon(icon);

    // The chapter panel keeps its width as the window grows; the page view
    // takes the rest.
    Splitter1->setStretchFactor(0, 0);
    Splitter1->setStretchFactor(1, 1);
    Splitter1->setSizes({301, width() - 301 - Splitter1->handleWidth()});

    ListView1->setColumnWidth(0, 50);
    ListView1->resizeColumnToContents(1);
    ListView1->resizeColumnToContents(2);
    // The selected row reads as selected even while another control has the
    // focus.
    ListView1->keepSelectionColours(ListView1->palette());
    // The panel's picture from the drawing that suits the screen's density
    // (the stored layout's pixmap has one density only).
    Image1->setPixmap(QIcon(QStringLiteral(":/forms/MainForm/Image1.png")).pixmap(Image1->size(), devicePixelRatioF()));

    CloseChapterBtn->raise();
    // Its caption "X" says nothing read aloud.
    CloseChapterBtn->setAccessibleName(tr("Close index"));
    ChapterTopPanel->installEventFilter(this);
    // The mouse's side buttons reach whichever control is under the mouse,
    // the page view's inner widget among them; they are taken before any
    // control sees them.
    qApp->installEventFilter(this);

    Timer = new QTimer(this);
    Timer->setInterval(1000);

    connectControls();
    FormCreate(this);
}

TMainForm::~TMainForm()
{
    // Choices the window owns go only after this destructor, with the
    // window's other children; by then there is no window to tell.
    if (m_choices)
        disconnect(m_choices, nullptr, this, nullptr);
}

void TMainForm::connectControls()
{
    // Every handler is called through reportingFailures: a failure it lets
    // through is reported where it was called.
    connect(Timer, &QTimer::timeout, this, reportingFailures([this] { TimerTimer(Timer); }));
    connect(ListView1, &TListView::Change, this, reportingFailures([this] { ListView1Change(ListView1); }));
    connect(WebBrowser_V11, &TWebBrowser::NavigateComplete2, this,
            reportingFailures([this](QObject *pDisp, const QString &URL) {
                WebBrowser_V11NavigateComplete2(WebBrowser_V11, pDisp, URL);
            }));
    Splitter1->setCanResizeHandler(
        [this](QObject *Sender, int &NewSize, bool &Accept) { Splitter1CanResize(Sender, NewSize, Accept); });

    const auto onClick = [this](TExplorerButton *button, void (TMainForm::*handler)(QObject *)) {
        connect(button, &TExplorerButton::clicked, this,
                reportingFailures([this, button, handler] { (this->*handler)(button); }));
    };
    onClick(HomeBtn, &TMainForm::HomeBtnClick);
    onClick(BackBtn, &TMainForm::BackBtnClick);
    onClick(ForwardBtn, &TMainForm::ForwardBtnClick);
    onClick(ChapterBtn, &TMainForm::ChapterBtnClick);
    onClick(SearchBtn, &TMainForm::SearchBtnClick);
    onClick(InformationBtn, &TMainForm::InformationBtnClick);
    onClick(GotoBtn, &TMainForm::GotoBtnClick);
    onClick(HelpBtn, &TMainForm::HelpBtnClick);
    onClick(CloseChapterBtn, &TMainForm::CloseChapterBtnClick);

    const auto onTrigger = [this](QAction *item, void (TMainForm::*handler)(QObject *)) {
        connect(item, &QAction::triggered, this, reportingFailures([this, item, handler] { (this->*handler)(item); }));
    };
    onTrigger(MainExit, &TMainForm::MainExitClick);
    onTrigger(MainToolbar, &TMainForm::MainToolbarClick);
    onTrigger(MainChapters, &TMainForm::MainChaptersClick);
    onTrigger(MainInformation, &TMainForm::InformationBtnClick);
    onTrigger(MainSearch, &TMainForm::SearchBtnClick);
    onTrigger(MainContents, &TMainForm::HelpBtnClick);
    onTrigger(MainAbout, &TMainForm::MainAboutClick);
}

// --- Start-up and close ---------------------------------------------------

void TMainForm::FormCreate(QObject *)
{
    // Made directly, not for a client: it does not keep the server running.
    UIHandler = TComPtr<TDocHostUIHandler>(new TDocHostUIHandler);
    WebBrowser_V11->Navigate(QString::fromUtf16(HomePageAddress));
}

void TMainForm::FormShow(QObject *)
{
    Timer->start();
}

void TMainForm::TimerTimer(QObject *)
{
    // Growing by a pixel makes every control lay itself out again now that
    // the window is on screen. A maximised or minimised window keeps the
    // size the desktop gave it.
    if (!(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)))
        resize(width(), height() + 1);
    Timer->stop();
    // A row the reader (or a command) chose in the meantime stands; the
    // home row is only the choice made for a reader who made none.
    if (!ListView1->Selected())
        ListView1->selectRow(ListView1->topLevelItem(0));
}

void TMainForm::FormClose(QObject *)
{
    // The window closes and the program ends with it; nothing of the run is
    // kept. A document still shown keeps the handler until it goes.
    UIHandler.reset();
}

void TMainForm::showEvent(QShowEvent *event)
{
    m_closed = false;
    if (!m_placed) {
        m_placed = true;
        centreOnScreen(this);
    }
    QMainWindow::showEvent(event);
    raiseFormShowOnce();
}

void TMainForm::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        raiseFormShowOnce();
}

void TMainForm::raiseFormShowOnce()
{
    // A window started minimised is first shown when the user restores it.
    if (m_formShowRaised || !isVisible() || isMinimized())
        return;
    m_formShowRaised = true;
    FormShow(this);
}

void TMainForm::closeEvent(QCloseEvent *event)
{
    // Other programs may still hold objects this program serves.
    if (!ComServer().CanClose(this)) {
        event->ignore();
        return;
    }
    FormClose(this);
    QMainWindow::closeEvent(event);
    m_closed = event->isAccepted();
}

// --- Chapter index navigation ---------------------------------------------

void TMainForm::ListView1Change(QObject *)
{
    const QTreeWidgetItem *selected = ListView1->Selected();
    if (!selected)
        return;
    const QString caption = Trim(selected->text(0)).toString();
    if (caption.isEmpty())
        return;
    try {
        // A chapter's page in the translation chosen; the home page is one.
        const TranslationLanguage translation = m_choices ? m_choices->translation() : englishTranslation();
        const QString suffix = caption == u"0" ? QString() : translationSuffix(translation).toLower();
        WebBrowser_V11->Navigate(QString::fromUtf16(PageAddressPrefix) + caption + suffix);
    } catch (const std::exception &) {
        const auto answer = QMessageBox::information(
            this, QStringLiteral("Information"),
            QStringLiteral("An error occured while loading one of the surahs. You may need to close application "
                           "and start again."),
            QMessageBox::Ok | QMessageBox::Cancel);
        if (answer == QMessageBox::Ok)
            close();
    }
}

void TMainForm::HomeBtnClick(QObject *)
{
    const auto firstRow = [](int) { return 0; };
    moveSelection(u"0", firstRow, HomeBtn);
}

void TMainForm::BackBtnClick(QObject *)
{
    const auto rowBefore = [](int selected) { return selected - 1; };
    moveSelection(u"0", rowBefore, BackBtn);
}

void TMainForm::ForwardBtnClick(QObject *)
{
    const auto rowAfter = [](int selected) { return selected + 1; };
    moveSelection(QString::number(LastChapter), rowAfter, ForwardBtn);
}

void TMainForm::moveSelection(QStringView boundary, int (*targetRow)(int selectedRow), TExplorerButton *button)
{
    QTreeWidgetItem *selected = ListView1->Selected();
    if (!selected || Trim(selected->text(0)) == boundary)
        return;
    QTreeWidgetItem *target = ListView1->topLevelItem(targetRow(ListView1->indexOfTopLevelItem(selected)));
    if (!target)
        return;
    ListView1->selectRow(target);
    button->setFocus();
}

void TMainForm::WebBrowser_V11NavigateComplete2(QObject *, QObject *, const QString &)
{
    // A page that replaces the one under the mouse leaves no button lit.
    for (TExplorerButton *button :
         {HomeBtn, BackBtn, ForwardBtn, ChapterBtn, SearchBtn, InformationBtn, GotoBtn, HelpBtn})
        button->ClearHotState();
    attachUIHandler();
}

void TMainForm::attachUIHandler()
{
    // Whichever navigation completed, it is the document now shown that
    // consults the handler; a document that takes none keeps the page
    // engine's defaults.
    const TComPtr<IUnknown> document = WebBrowser_V11->documentObject();
    if (!document)
        return;
    const auto customDoc = TComPtr<ICustomDoc>::query(document.get());
    if (!customDoc)
        return;
    customDoc->SetUIHandler(UIHandler.get());
}

// --- View controls ---------------------------------------------------------

void TMainForm::ChapterBtnClick(QObject *)
{
    const bool shown = ChapterBtn->Down();
    // The bar goes before the panel, so that a panel shown again comes back
    // at the left with the bar at its right.
    Splitter1->handle(Splitter1->indexOf(ViewPanel))->setVisible(shown);
    ChapterPanel->setVisible(shown);
    MainChapters->setChecked(shown);
}

void TMainForm::MainChaptersClick(QObject *Sender)
{
    ChapterBtn->setDownState(!ChapterBtn->Down());
    ChapterBtnClick(Sender);
}

void TMainForm::CloseChapterBtnClick(QObject *Sender)
{
    // Pressable only while the panel is shown, so it always hides it.
    MainChaptersClick(Sender);
}

void TMainForm::MainToolbarClick(QObject *)
{
    CoolBar->setVisible(CoolBar->isHidden());
    MainToolbar->setChecked(!CoolBar->isHidden());
}

void TMainForm::Splitter1CanResize(QObject *, int &NewSize, bool &Accept)
{
    if (NewSize <= 200 || NewSize >= 460)
        Accept = false;
}

void TMainForm::ChapterTopPanelResize(QObject *)
{
    CloseChapterBtn->move(ChapterTopPanel->width() - 20, CloseChapterBtn->y());
}

bool TMainForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ChapterTopPanel && event->type() == QEvent::Resize)
        ChapterTopPanelResize(ChapterTopPanel);
    if (takeSideButton(watched, event) || takeTextSizeWheel(watched, event))
        return true;
    return QMainWindow::eventFilter(watched, event);
}

bool TMainForm::takeSideButton(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonDblClick)
        return false;
    const Qt::MouseButton button = static_cast<QMouseEvent *>(event)->button();
    if (button != Qt::BackButton && button != Qt::ForwardButton)
        return false;
    const auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || widget->window() != this)
        return false;
    // Back and Forward move through the index as the tool bar's buttons do,
    // once per click, when the button comes up. The page engine never sees
    // the button, so its own history cannot change the page.
    if (type == QEvent::MouseButtonRelease) {
        if (button == Qt::BackButton)
            BackBtnClick(BackBtn);
        else
            ForwardBtnClick(ForwardBtn);
    }
    return true;
}

// --- The reader's choices ---------------------------------------------------

void TMainForm::useReaderChoices(ReaderChoices &choices)
{
    m_choices = &choices;
    connect(&choices, &QObject::destroyed, this, [this] { m_choices = nullptr; });
    choices.addItemsTo(*MainView, *MainOption);
    if (SearchDlg)
        SearchDlg->useTranslation(choices.translation());
    setPageTextSize(WebBrowser_V11->page(), choices.settings().textSize);
    showArabicFace(choices.settings().arabicFace);
    showNightView(choices.isNight());
    connect(&choices, &ReaderChoices::textSizeAsked, this, &TMainForm::showTextSize);
    connect(&choices, &ReaderChoices::textSizeChanged, this, [this](int percent) {
        setPageTextSize(WebBrowser_V11->page(), percent);
        passAppearanceOn(appearanceShown());
    });
    connect(&choices, &ReaderChoices::nightViewShown, this, &TMainForm::showNightView);
    connect(&choices, &ReaderChoices::translationChanged, this, &TMainForm::showTranslation);
    connect(&choices, &ReaderChoices::arabicFaceChanged, this, &TMainForm::showArabicFace);
    choices.askDesktop();
}

bool TMainForm::takeTextSizeWheel(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Wheel || !m_choices)
        return false;
    // The wheel reaches the page view's inner widget first.
    auto *wheel = static_cast<QWheelEvent *>(event);
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!(wheel->modifiers() & Qt::ControlModifier) || !widget
        || (widget != WebBrowser_V11 && !WebBrowser_V11->isAncestorOf(widget)))
        return false;
    m_choices->turnTextSizeWheel(wheel->angleDelta().y());
    return true;
}

void TMainForm::showTextSize(int percent)
{
    StatusBar1->showMessage(tr("Text size %1 %").arg(percent), StatusMessageMilliseconds);
}

void TMainForm::showNightView(bool night)
{
    showApplicationNight(night);
    passAppearanceOn(appearanceShown());
    setPageNightView(WebBrowser_V11->page(), night);
    // The controls whose colours the window sets itself, in the window and
    // the dialogs it owns.
    showWidgetsAtNight(*this, night);
}

ReadingAppearance TMainForm::appearanceShown() const
{
    return m_choices ? m_choices->appearance() : ReadingAppearance();
}

void TMainForm::passAppearanceOn(const ReadingAppearance &appearance)
{
    if (InformationDlg)
        InformationDlg->useReadingAppearance(appearance);
    if (SearchDlg)
        SearchDlg->useReadingAppearance(appearance);
}

void TMainForm::showTranslation(const TranslationLanguage &language)
{
    if (SearchDlg)
        SearchDlg->useTranslation(language);
    showChapterAgainAtSameVerse();
}

void TMainForm::showArabicFace(const QString &family)
{
    setPageArabicFace(WebBrowser_V11->page(), family);
    if (SearchDlg)
        SearchDlg->useArabicFace(family);
}

void TMainForm::showChapterAgainAtSameVerse()
{
    // The verse at the top of the view now, found in the page as shown.
    findPageTopVerse(WebBrowser_V11->page(), [guard = QPointer<TMainForm>(this)](const QString &marker) {
        // Read once: the window may have closed while the page answered.
        TMainForm *window = guard.data();
        if (!window)
            return;
        if (!marker.isEmpty()) {
            auto connection = std::make_shared<QMetaObject::Connection>();
            // Called only while the window, its context, lives.
            *connection =
                connect(window->WebBrowser_V11, &TWebBrowser::NavigateComplete2, window, [window, marker, connection] {
                    disconnect(*connection);
                    showPageVerseAtTop(window->WebBrowser_V11->page(), marker);
                });
        }
        window->ListView1Change(window->ListView1);
    });
}

// --- Commands ----------------------------------------------------------------

void TMainForm::SearchBtnClick(QObject *)
{
    try {
        SearchDlg->GotoRequested = false;
        if (SearchDlg->ChapterNames.empty()) {
            // Once only: later uses keep the names and the chosen chapter.
            std::vector<std::string> names;
            for (int row = 0; row < ListView1->topLevelItemCount(); ++row)
                names.push_back(Cp1252::fromUnicodeLossy(ListView1->topLevelItem(row)->text(1)));
            SearchDlg->setChapterNames(std::move(names));
        }
        SearchDlg->exec();
        SearchBtn->ClearHotState();
        if (SearchDlg->GotoRequested) {
            QTreeWidgetItem *row = ListView1->topLevelItem(integerValue(Cp1252::toUnicode(SearchDlg->GotoChapter)));
            if (!row)
                throw std::out_of_range("no such chapter");
            ListView1->selectRow(row);
            LocateVerse([] { return Cp1252::toUnicode(SearchDlg->GetSelectedMarker()); }, SearchBtn);
        }
    } catch (const std::exception &) {
        QMessageBox::warning(this, QStringLiteral("Warning"),
                             QStringLiteral("An error occured while initializing search option."));
    }
}

void TMainForm::InformationBtnClick(QObject *)
{
    const QTreeWidgetItem *selected = ListView1->Selected();
    if (!selected)
        return;
    // The name as the row holds it, a trailing blank and all.
    const QString name = selected->text(1);
    try {
        InformationDlg->LoadInformation(name, selected->text(0));
        InformationDlg->exec();
        InformationBtn->ClearHotState();
    } catch (const std::exception &) {
        QMessageBox::information(this, QStringLiteral("Information"),
                                 QStringLiteral("Failed to display information for surah : ") + name);
    }
}

void TMainForm::GotoBtnClick(QObject *)
{
    GotoChapterDlg->exec();
    GotoBtn->ClearHotState();
    const QStringView chapterText = Trim(GotoChapterDlg->ChapterText);
    if (chapterText.isEmpty())
        return;
    // The dialog accepted both texts for their values, leading zeros and
    // all; the pages write the numbers without them.
    const int chapter = integerValue(chapterText);
    const int verse = integerValue(Trim(GotoChapterDlg->VerseText));
    ListView1->selectRow(ListView1->topLevelItem(chapter));
    LocateVerse([chapter, verse] { return QString::fromStdString(verseMarker(chapter, verse)); }, GotoBtn);
}

void TMainForm::HelpBtnClick(QObject *)
{
    // The desktop's opener can take its time, or wait until the program it
    // started for the file is closed, and each click meanwhile would start
    // another. Until the one started has ended, a click only says so.
    if (m_helpOpening) {
        StatusBar1->showMessage(tr("The desktop is still opening Help.chm."), StatusMessageMilliseconds);
        return;
    }
    const QPointer<TMainForm> window(this);
    m_helpOpening = true;
    const int result = ExecuteFile("Help.chm", "text_file", "", SW_SHOWNORMAL, [window](const QString &failure) {
        TMainForm *const form = window.data();
        if (!form)
            return;
        form->m_helpOpening = false;
        if (!failure.isEmpty())
            form->carryOutHelp(helpFileFailed(failure));
    });
    if (result <= 32)
        m_helpOpening = false;
    carryOutHelp(helpOutcome(result));
}

void TMainForm::carryOutHelp(const HelpOutcome &outcome)
{
    if (!outcome.message.isEmpty())
        QMessageBox::warning(this, tr("Help"), outcome.message);
    if (!outcome.showGuide)
        return;
    const QString failure = showReadersGuide(this, appearanceShown());
    if (!failure.isEmpty())
        QMessageBox::warning(this, tr("Help"), guideFailedMessage(failure));
}

void TMainForm::MainExitClick(QObject *)
{
    close();
}

void TMainForm::MainAboutClick(QObject *)
{
    AboutDlg->exec();
}

// --- Bringing a verse into view ------------------------------------------

void TMainForm::LocateVerse(const std::function<QString()> &marker, TExplorerButton *button)
{
    if (!waitForCompletePage())
        return;
    try {
        const auto shownDocument = [this] {
            std::optional<THTMLDocument> document = WebBrowser_V11->Document();
            if (!document)
                throw std::runtime_error("No page is shown");
            return *document;
        };
        shownDocument().parentWindow().scrollTo(0, 0);
        THTMLTextRange range = shownDocument().body().createTextRange();
        const QString wanted = marker();
        if (range.findText(wanted)) {
            // A screen reader follows the page's focus, not its selection,
            // so the verse takes the page's focus first (selecting after
            // focusing keeps the selection).
            if (QAccessible::isActive())
                range.focusEnclosingRow();
            range.select();
            // A verse comes into view from its first line; the first verse
            // of a chapter with the chapter's header and opening above it.
            if (verseOfMarker(wanted.toStdString()) == 1)
                range.scrollIntoViewBelowPageTop();
            else
                range.scrollIntoView();
        }
    } catch (...) {
        // Whatever went wrong, the page stays as it is: the verse is simply
        // not shown.
    }
    button->setFocus();
}

bool TMainForm::waitForCompletePage()
{
    // The page loads while events are processed; between them the thread
    // sleeps until the page engine or the user has something new.
    while (WebBrowser_V11->ReadyState() != TWebBrowser::READYSTATE_COMPLETE) {
        if (m_closed)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

bool TMainForm::event(QEvent *event)
{
    // The tool bar takes an Alt+letter before the menu bar: a key no control
    // of the window claimed reaches the window as a shortcut override, and a
    // button that takes it keeps the menu bar from seeing it.
    if (event->type() == QEvent::ShortcutOverride
        && TExplorerButton::pressAccelerator(this, static_cast<QKeyEvent *>(event))) {
        event->accept();
        return true;
    }
    return QMainWindow::event(event);
}

// --- Opening a file with the desktop ----------------------------------------

namespace {

using ShellBuffer = std::array<char, 80>;

// The text as a zero-terminated string in an 80-character buffer, or nothing
// when it does not fit.
std::optional<ShellBuffer> toShellBuffer(const std::string &text)
{
    ShellBuffer buffer{};
    if (text.size() >= buffer.size())
        return std::nullopt;
    std::memcpy(buffer.data(), text.data(), text.size());
    return buffer;
}

} // namespace

int ExecuteFile(const std::string &FileName, const std::string &Params, const std::string &DefaultDir, int ShowCmd,
                const Shell::OpenerEnded &ended)
{
    const auto file = toShellBuffer(FileName);
    const auto parameters = toShellBuffer(Params);
    const auto directory = toShellBuffer(DefaultDir);
    if (!file || !parameters || !directory)
        return Shell::FileNotFound;
    return Shell::ShellExecute(MainForm, file->data(), parameters->data(), directory->data(), ShowCmd, ended);
}
