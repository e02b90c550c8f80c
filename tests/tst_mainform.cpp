// The main window: start-up, the chapter index and its navigation buttons,
// the view controls, the keyboard and the default error report, through the
// real page view and the real embedded pages.

#include "AboutDialog.h"
#include "Application.h"
#include "ComServ.h"
#include "Cp1252.h"
#include "CustomDoc.h"
#include "GotoChapterDialog.h"
#include "InformationDialog.h"
#include "IntroductionText.h"
#include "Main.h"
#include "MessageBoxProbe.h"
#include "ModalAnswer.h"
#include "PageEngine.h"
#include "PageProbe.h"
#include "ShowCommand.h"
#include "SearchDialog.h"
#include "SoftHyphenNames.h"
#include "Startup.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEnterEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSplitterHandle>
#include <QStyledItemDelegate>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>

#include <functional>
#include <stdexcept>

namespace {

// A name as the program draws it: the catalogue's soft hyphens shown as
// hyphens.
QString drawnName(QString stored)
{
    return stored.replace(QChar(0x00AD), u'-');
}

QString pageAddress(int chapter)
{
    return QStringLiteral("res://Velmora.exe/s%1").arg(chapter);
}

int selectedRow()
{
    QTreeWidgetItem *selected = MainForm->ListView1->Selected();
    return selected ? MainForm->ListView1->indexOfTopLevelItem(selected) : -1;
}

QStringList requestedAddresses(const QSignalSpy &requests)
{
    QStringList addresses;
    for (const QList<QVariant> &request : requests)
        addresses.append(request.at(1).toString());
    return addresses;
}

void makeHot(TExplorerButton *button)
{
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(button, &enter);
}

// Drags the splitter bar as a mouse would: press on the bar, one move to
// each x (in the splitter's coordinates, where the bar's left edge is the
// chapter panel's width), release at the last.
void dragSplitterBar(const QList<int> &barPositions)
{
    QSplitterHandle *bar = MainForm->Splitter1->handle(1);
    const auto send = [bar](QEvent::Type type, int splitterX, Qt::MouseButtons buttons) {
        const QPoint local = bar->mapFrom(MainForm->Splitter1, QPoint(splitterX, 100));
        QMouseEvent event(type, local, bar->mapToGlobal(local), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(bar, &event);
    };
    send(QEvent::MouseButtonPress, bar->x(), Qt::LeftButton);
    for (int x : barPositions)
        send(QEvent::MouseMove, x, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, barPositions.last(), Qt::NoButton);
}

// Where the verse selected in the page shows: the top of its row and the
// first line of its Arabic, in the view's coordinates, with the view's height
// and how far the page is scrolled.
struct VerseInView {
    double rowTop = -1;
    double arabicTop = -1;
    double arabicBottom = -1;
    double viewHeight = 0;
    double scrollY = -1;
};

VerseInView selectedVerseInView(QWebEnginePage *page)
{
    const QVariantList answer = evaluateInPage(page, QStringLiteral(R"js((() => {
        const row = getSelection().getRangeAt(0).startContainer.parentElement.closest('tr');
        const arabic = document.createRange();
        arabic.selectNodeContents(row.querySelector('font[face="Courier New" i]'));
        const lines = [...arabic.getClientRects()].filter(r => r.width > 0);
        const top = Math.min(...lines.map(r => r.top));
        const first = lines.find(r => r.top === top);
        return [row.getBoundingClientRect().top, first.top, first.bottom, innerHeight, scrollY];
    })())js")).toList();
    if (answer.size() != 5)
        return {};
    return {answer[0].toDouble(), answer[1].toDouble(), answer[2].toDouble(), answer[3].toDouble(), answer[4].toDouble()};
}

// Checks that the verse selected in the page shows from its first line: its
// row at the top of the view, or, with pageTop, the page at its top and the
// verse's first line in view below it.
bool verseShowsFromItsStart(QWebEnginePage *page, bool pageTop)
{
    const VerseInView verse = selectedVerseInView(page);
    bool shown = verse.arabicTop >= 0 && verse.arabicBottom <= verse.viewHeight;
    shown = shown && (pageTop ? verse.scrollY == 0 : qAbs(verse.rowTop) < 1);
    if (!shown)
        qWarning("row at %g, first Arabic line %g to %g, view %g high, scrolled %g", verse.rowTop, verse.arabicTop,
                 verse.arabicBottom, verse.viewHeight, verse.scrollY);
    return shown;
}

// Presses Goto and answers the dialog: chapter and verse typed and Go
// pressed, or Cancel when chapter is empty.
void runGotoCommand(const QString &chapter, const QString &verse)
{
    answerModal(GotoChapterDlg, [] { QTest::mouseClick(MainForm->GotoBtn, Qt::LeftButton); }, [&] {
        if (chapter.isEmpty()) {
            GotoChapterDlg->CancelBtn->click();
            return;
        }
        GotoChapterDlg->ChapterEdit->setText(chapter);
        GotoChapterDlg->VerseEdit->setText(verse);
        GotoChapterDlg->GoBtn->click();
    });
}


// Presses Search and answers the dialog: text searched, then the entry that
// choose picks from the hits' records selected and Goto pressed, or Cancel
// when it picks -1. An empty text is Cancel at once, the dialog untouched.
void runSearchCommand(const QString &text, const std::function<int(std::vector<std::string> &)> &choose)
{
    answerModal(SearchDlg, [] { QTest::mouseClick(MainForm->SearchBtn, Qt::LeftButton); }, [&] {
        if (text.isEmpty()) {
            SearchDlg->CancelBtn->click();
            return;
        }
        SearchDlg->ResetBtn->click();
        SearchDlg->SearchEdit->setEditText(text);
        SearchDlg->FindBtn->click();
        const int hit = choose(SearchDlg->Results);
        if (hit < 0) {
            SearchDlg->CancelBtn->click();
            return;
        }
        SearchDlg->ResultListBox->setCurrentRow(hit);
        SearchDlg->GotoBtn->click();
    });
}
// What the information dialog showed, if it was shown.
struct InformationShown
{
    bool shown = false;
    QString heading;
    QString text;
    QTextCharFormat firstFormat;
};

// Runs trigger, which may show the information dialog, and closes the
// dialog with its Close button once it is up.
InformationShown runInformationCommand(const std::function<void()> &trigger)
{
    InformationShown seen;
    answerModal(InformationDlg, trigger, [&] {
        seen.shown = true;
        seen.heading = InformationDlg->SurahLabel->text();
        seen.text = InformationDlg->RichEdit1->toPlainText();
        seen.firstFormat = InformationDlg->RichEdit1->document()->firstBlock().begin().fragment().charFormat();
        InformationDlg->CloseBtn->click();
    });
    return seen;
}
} // namespace

class TestMainForm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { delete MainForm; }

    void chapterRowsAsStored_data();
    void chapterRowsAsStored();
    void indexDrawsSoftHyphensAsHyphens_data();
    void indexDrawsSoftHyphensAsHyphens();
    void layoutAsStored();
    void windowIconAtEverySize_data();
    void windowIconAtEverySize();
    void rightClickInPageShowsNoMenu();
    void indexButtons_data();
    void indexButtons();
    void mouseSideButtonsRunBackAndForward_data();
    void mouseSideButtonsRunBackAndForward();
    void selectingTheSelectedRowRequestsNothing();
    void arrowKeysRequestEveryRow();
    void completedPageClearsEveryToolbarHighlight();
    void indexToggles_data();
    void indexToggles();
    void toolbarToggleKeepsIndexState();
    void splitterLimits();
    void toolbarTakesAltLettersBeforeMenus_data();
    void toolbarTakesAltLettersBeforeMenus();
    void helpWithoutHelpFileShowsNothing();
    void executeFileBuffers();
    void defaultErrorReport_data();
    void defaultErrorReport();
    void failureInPageCompleteHandlerIsReported();
    void gotoBringsVerseToTop_data();
    void gotoBringsVerseToTop();
    void locateVerseAsksMarkerOfCompletePage();
    void closingLeavesHandlerWithShownDocument();
    void closingWindowEndsWaitForPage();
    void searchFillsChapterNamesOnce();
    void searchGotoBringsHitToTop_data();
    void searchGotoBringsHitToTop();
    void searchGotoOfNoChapterWarns_data();
    void searchGotoOfNoChapterWarns();
    void informationShowsSelectedChapter_data();
    void informationShowsSelectedChapter();
    void informationWithoutIntroductionReports_data();
    void informationWithoutIntroductionReports();
    void informationWithoutSelectedRowDoesNothing();
    void pageFollowsIndexAfterSideButtonsOverPage();
    void aboutLeavesMainWindowAsItWas();
    void minimisedStartShowsOnRestore();
    void rowChosenBeforeTimerStands();
    void showCommandFromSwitches_data();
    void showCommandFromSwitches();

private:
    void selectRowAndFocusList(int row);

    // The documents the handler was found attached to while the window
    // started, by their numbers.
    QList<quint64> m_documentsWithHandlerAtStart;
};

namespace {

// The handler the document now shown consults.
IDocHostUIHandler *shownDocumentHandler()
{
    const TComPtr<IUnknown> document = MainForm->WebBrowser_V11->DocumentObject();
    const auto customDoc = TComPtr<ICustomDoc>::Query(document.get());
    return customDoc ? static_cast<TCustomDoc *>(customDoc.get())->UIHandler() : nullptr;
}

// Passes the question about a context menu on to another handler, and
// counts it.
class TAskedHandler : public TDocHostUIHandler
{
public:
    explicit TAskedHandler(IDocHostUIHandler *answering)
        : m_answering(answering)
    {
    }

    HRESULT ShowContextMenu(DWORD dwID, TPoint *ppt, IUnknown *pcmdtReserved, IUnknown *pdispReserved) override
    {
        ++asked;
        return m_answering->ShowContextMenu(dwID, ppt, pcmdtReserved, pdispReserved);
    }

    int asked = 0;

private:
    TComPtr<IDocHostUIHandler> m_answering;
};

// Counts the context menus shown.
class MenuCounter : public QObject
{
public:
    MenuCounter() { qApp->installEventFilter(this); }
    int shown = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<QMenu *>(watched))
            ++shown;
        return false;
    }
};

void rightClickInPage()
{
    QWidget *page = MainForm->WebBrowser_V11->focusProxy();
    QTest::mouseClick(page, Qt::RightButton, Qt::NoModifier, QPoint(page->width() / 2, 100));
}

} // namespace

void TestMainForm::initTestCase()
{
    CreateWindows();
    TWebBrowser *browser = MainForm->WebBrowser_V11;
    // The main window's own handler, made with it, keeps no server running.
    QVERIFY(UIHandler);
    QVERIFY(UIHandler->NonCountedObject());
    QCOMPARE(UIHandler->Factory(), &DocHostUIHandlerFactory());
    QCOMPARE(ComServer().ObjectCount(), 0);
    const QMetaObject::Connection attachments = connect(browser, &TWebBrowser::NavigateComplete2, this, [this, browser] {
        if (UIHandler && shownDocumentHandler() == UIHandler.get())
            m_documentsWithHandlerAtStart.append(browser->DocumentNumber());
    });
    // Creating the window has asked for the home page already; the page
    // engine starts loading it once events are processed.
    QCOMPARE(browser->ReadyState(), int(TWebBrowser::READYSTATE_LOADING));
    QSignalSpy loads(browser->page(), &QWebEnginePage::loadStarted);
    QSignalSpy requests(browser, &TWebBrowser::BeforeNavigate2);
    const int storedHeight = MainForm->height();
    QVERIFY(!MainForm->Timer->isActive());

    QElapsedTimer sinceShown;
    MainForm->show();
    sinceShown.start();
    QVERIFY(MainForm->Timer->isActive());
    QVERIFY(QTest::qWaitForWindowExposed(MainForm));

    // Until the timer fires no row is selected, and Home, Back and Forward
    // do nothing.
    QCOMPARE(selectedRow(), -1);
    MainForm->HomeBtn->click();
    MainForm->BackBtn->click();
    MainForm->ForwardBtn->click();
    QCOMPARE(selectedRow(), -1);
    QCOMPARE(requests.count(), 0);

    QTRY_COMPARE_WITH_TIMEOUT(requests.count(), 1, 5000);
    QVERIFY2(sinceShown.elapsed() >= 900, qPrintable(QString::number(sinceShown.elapsed())));
    QCOMPARE(requests.at(0).at(1).toString(), pageAddress(0));
    QCOMPARE(selectedRow(), 0);
    QCOMPARE(MainForm->height(), storedHeight + 1);
    QVERIFY(!MainForm->Timer->isActive());
    QTRY_COMPARE_WITH_TIMEOUT(browser->ReadyState(), int(TWebBrowser::READYSTATE_COMPLETE), 20000);
    QCOMPARE(browser->url(), QUrl(pageAddress(0)));

    // The timer has stopped for good (it is not active, checked above): no
    // third request. Two loads in all.
    QCOMPARE(requests.count(), 1);
    QCOMPARE(loads.count(), 2);
    QCOMPARE(MainForm->height(), storedHeight + 1);
    // Both home-page documents consult the handler.
    disconnect(attachments);
    QCOMPARE(m_documentsWithHandlerAtStart, QList<quint64>({1, 2}));

    MainForm->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(MainForm));
}

void TestMainForm::chapterRowsAsStored_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("arabic");
    QTest::addColumn<QString>("english");
    QTest::newRow("home row") << 0 << "Al-Qur'an" << "Velmora";
    QTest::newRow("trailing blanks survive") << 1 << QString::fromUtf8("Al-Fâtihah ") << "The Key ";
    QTest::newRow("capital A circumflex") << 3 << QString::fromUtf8("Âl-'Imrân") << "The Amramites";
    QTest::newRow("soft hyphen after 'or'") << 35 << QString::fromUtf8("Fâtir or Al\u00ADMalâ'ikah") << "Initiator";
    QTest::newRow("blanks at both ends") << 55 << QString::fromUtf8("Ar-Rahmân") << " Most Gracious ";
    QTest::newRow("last row") << 114 << QString::fromUtf8("An-Nâs") << "People";
}

void TestMainForm::chapterRowsAsStored()
{
    QFETCH(int, row);
    QFETCH(QString, arabic);
    QFETCH(QString, english);
    QCOMPARE(MainForm->ListView1->topLevelItemCount(), 115);
    const QTreeWidgetItem *item = MainForm->ListView1->topLevelItem(row);
    QCOMPARE(item->text(0), QString::number(row));
    QCOMPARE(item->text(1), arabic);
    QCOMPARE(item->text(2), english);
    // The home row has its own picture.
    const QImage picture = item->icon(0).pixmap(16, 16).toImage();
    const QImage homePicture = MainForm->ListView1->topLevelItem(0)->icon(0).pixmap(16, 16).toImage();
    QVERIFY(!picture.isNull());
    QCOMPARE(picture == homePicture, row == 0);
}

void TestMainForm::indexDrawsSoftHyphensAsHyphens_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QByteArray>("stored");  // Windows-1252
    for (const auto &[chapter, stored] : softHyphenNames())
        QTest::newRow(QByteArray::number(chapter)) << chapter << stored;
}

void TestMainForm::indexDrawsSoftHyphensAsHyphens()
{
    QFETCH(int, row);
    QFETCH(QByteArray, stored);

    TListView *list = MainForm->ListView1;
    QTreeWidgetItem *item = list->topLevelItem(row);
    const QString storedName = Cp1252::toUnicode(stored.toStdString());
    // The row holds the catalogue's text; the list shows a hyphen.
    QCOMPARE(item->text(1), storedName);
    const auto *delegate = qobject_cast<QStyledItemDelegate *>(list->itemDelegate());
    QVERIFY(delegate);
    QCOMPARE(delegate->displayText(item->data(1, Qt::DisplayRole), QLocale()), drawnName(storedName));

    // The row's picture is that of the name written with a plain hyphen.
    list->scrollToItem(item);
    const QImage drawn = list->viewport()->grab(list->visualItemRect(item)).toImage();
    {
        const QSignalBlocker quiet(list);
        item->setText(1, drawnName(storedName));
    }
    const QImage plain = list->viewport()->grab(list->visualItemRect(item)).toImage();
    {
        const QSignalBlocker quiet(list);
        item->setText(1, storedName);
    }
    QVERIFY(!drawn.isNull());
    QVERIFY(drawn == plain);
}

void TestMainForm::layoutAsStored()
{
    QCOMPARE(MainForm->windowTitle(), QString("Velmora - English Translated."));
    QCOMPARE(QApplication::applicationName(), QString("Velmora"));
    // The area below the menu bar: 897 x 599 as stored, one pixel taller
    // since the start-up timer.
    QCOMPARE(MainForm->width(), 897);
    QCOMPARE(MainForm->height() - MainForm->MainMenu->height(), 600);
    QCOMPARE(MainForm->CoolBar->height(), 53);
    QCOMPARE(MainForm->StatusBar1->height(), 19);
    QCOMPARE(MainForm->StatusBar1->currentMessage(), QString());
    QCOMPARE(MainForm->ChapterPanel->width(), 301);
    QCOMPARE(MainForm->ViewPanel->x(), 304);
    QCOMPARE(MainForm->ChapterTopPanel->height(), 24);
    QCOMPARE(MainForm->CloseChapterBtn->geometry(), QRect(281, 3, 19, 17));
    QCOMPARE(MainForm->ListView1->columnWidth(0), 50);

    struct Expected { TExplorerButton *button; const char *caption; int left; int width; };
    const Expected buttons[] = {
        {MainForm->HomeBtn, "&Home", 0, 65},         {MainForm->BackBtn, "&Back", 73, 65},
        {MainForm->ForwardBtn, "&Forward", 138, 64}, {MainForm->ChapterBtn, " &Chapters", 210, 88},
        {MainForm->SearchBtn, "&Search", 298, 64},   {MainForm->InformationBtn, "&Information", 362, 88},
        {MainForm->GotoBtn, "&Goto", 458, 64},       {MainForm->HelpBtn, "&Help", 530, 64},
    };
    for (const Expected &expected : buttons) {
        QCOMPARE(expected.button->text(), QString(expected.caption));
        QCOMPARE(expected.button->x(), expected.left);
        QCOMPARE(expected.button->width(), expected.width);
        QCOMPARE(expected.button->height(), 41);
        QCOMPARE(expected.button->captionColor(), QColor(128, 128, 0));
        QCOMPARE(expected.button->pictureSize(), expected.button == MainForm->GotoBtn ? QSize(17, 17) : QSize(16, 16));
    }
    QVERIFY(MainForm->ChapterBtn->Down());
    QVERIFY(!MainForm->GotoBtn->disabledPicture().isNull());

    const QList<QAction *> menus = MainForm->MainMenu->actions();
    QStringList titles;
    for (QAction *menu : menus)
        titles.append(menu->text());
    QCOMPARE(titles, QStringList({"&File", "&View", "&Options", "&Help"}));
    QStringList viewItems;
    for (QAction *item : MainForm->MainView->actions())
        viewItems.append(item->isSeparator() ? QString("-") : item->text());
    QCOMPARE(viewItems, QStringList({"&Toolbar", "&Chapters Index", "-", "&Chapter Information"}));
    QVERIFY(MainForm->MainToolbar->isChecked());
    QVERIFY(MainForm->MainChapters->isChecked());
    for (QAction *item : MainForm->findChildren<QAction *>())
        QVERIFY2(item->shortcut().isEmpty(), qPrintable(item->objectName()));
}

void TestMainForm::windowIconAtEverySize_data()
{
    QTest::addColumn<int>("size");
    for (const int size : {16, 32, 48, 64, 128, 256})
        QTest::addRow("%dx%d", size, size) << size;
}

// The window shows the installed hicolor icon's own drawing at each of its
// sizes, not another size scaled.
void TestMainForm::windowIconAtEverySize()
{
    QFETCH(int, size);
    const QIcon icon = MainForm->windowIcon();
    QVERIFY(icon.availableSizes().contains(QSize(size, size)));
    // Compared premultiplied, as the icon keeps its pixmaps, so that the
    // rounding of half-transparent edges is the same on both sides.
    const QImage drawn =
        icon.pixmap(QSize(size, size), 1.0).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage installed = QImage(QString::fromLatin1(FORMS_DIR "/MainForm/WindowIcon%1.png").arg(size))
                                 .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QCOMPARE(installed.size(), QSize(size, size));
    QCOMPARE(drawn, installed);
}

void TestMainForm::selectRowAndFocusList(int row)
{
    TListView *list = MainForm->ListView1;
    list->SelectRow(list->topLevelItem(row));
    list->setFocus();
    QTRY_VERIFY(list->hasFocus());
}

void TestMainForm::indexButtons_data()
{
    QTest::addColumn<QString>("buttonName");
    QTest::addColumn<int>("fromRow");
    QTest::addColumn<int>("toRow"); // -1: the button does nothing
    QTest::newRow("Home from 5") << "HomeBtn" << 5 << 0;
    QTest::newRow("Home at the home row") << "HomeBtn" << 0 << -1;
    QTest::newRow("Back from 5") << "BackBtn" << 5 << 4;
    QTest::newRow("Back from 1 to the home row") << "BackBtn" << 1 << 0;
    QTest::newRow("Back at the home row") << "BackBtn" << 0 << -1;
    QTest::newRow("Forward from 5") << "ForwardBtn" << 5 << 6;
    QTest::newRow("Forward to the last row, below the visible rows") << "ForwardBtn" << 113 << 114;
    QTest::newRow("Forward at the last row") << "ForwardBtn" << 114 << -1;
    QTest::newRow("Forward from the home row") << "ForwardBtn" << 0 << 1;
}

void TestMainForm::indexButtons()
{
    QFETCH(QString, buttonName);
    QFETCH(int, fromRow);
    QFETCH(int, toRow);
    auto *button = MainForm->findChild<TExplorerButton *>(buttonName);
    TListView *list = MainForm->ListView1;

    selectRowAndFocusList(fromRow);
    list->verticalScrollBar()->setValue(0);
    const QModelIndex focusMark = list->currentIndex();
    QSignalSpy requests(MainForm->WebBrowser_V11, &TWebBrowser::BeforeNavigate2);

    button->click();

    if (toRow < 0) {
        QCOMPARE(selectedRow(), fromRow);
        QCOMPARE(requests.count(), 0);
        QVERIFY(list->hasFocus());
        return;
    }
    QCOMPARE(selectedRow(), toRow);
    QCOMPARE(requestedAddresses(requests), QStringList({pageAddress(toRow)}));
    QVERIFY(button->hasFocus());
    // Selected from code: the focus mark stays and the list does not scroll.
    QCOMPARE(list->currentIndex(), focusMark);
    QCOMPARE(list->verticalScrollBar()->value(), 0);
}

void TestMainForm::mouseSideButtonsRunBackAndForward_data()
{
    QTest::addColumn<bool>("overPage"); // over the page, or over the index
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<int>("fromRow");
    QTest::addColumn<int>("toRow"); // -1: the button does nothing
    QTest::newRow("back over the page") << true << Qt::BackButton << 9 << 8;
    QTest::newRow("forward over the page") << true << Qt::ForwardButton << 9 << 10;
    QTest::newRow("back over the index") << false << Qt::BackButton << 9 << 8;
    QTest::newRow("forward over the index to the last row") << false << Qt::ForwardButton << 113 << 114;
    QTest::newRow("back at the home row") << true << Qt::BackButton << 0 << -1;
    QTest::newRow("forward at the last row") << true << Qt::ForwardButton << 114 << -1;
}

void TestMainForm::mouseSideButtonsRunBackAndForward()
{
    QFETCH(bool, overPage);
    QFETCH(Qt::MouseButton, button);
    QFETCH(int, fromRow);
    QFETCH(int, toRow);
    TWebBrowser *browser = MainForm->WebBrowser_V11;

    // A page before the one shown, which the page engine's own back would
    // return to.
    MainForm->ListView1->SelectRow(MainForm->ListView1->topLevelItem(fromRow == 0 ? 1 : 0));
    QTRY_COMPARE_WITH_TIMEOUT(browser->ReadyState(), int(TWebBrowser::READYSTATE_COMPLETE), 20000);
    selectRowAndFocusList(fromRow);
    QTRY_COMPARE_WITH_TIMEOUT(browser->ReadyState(), int(TWebBrowser::READYSTATE_COMPLETE), 20000);
    QSignalSpy requests(browser, &TWebBrowser::BeforeNavigate2);
    QSignalSpy loads(browser->page(), &QWebEnginePage::loadStarted);

    QWidget *target = overPage ? browser->focusProxy() : MainForm->ListView1->viewport();
    QTest::mouseClick(target, button, Qt::NoModifier, QPoint(target->width() / 2, 40));

    if (toRow < 0) {
        QCOMPARE(selectedRow(), fromRow);
        QCOMPARE(requests.count(), 0);
        QVERIFY(!MainForm->BackBtn->hasFocus() && !MainForm->ForwardBtn->hasFocus());
        // Nor does the page engine step back or forward on its own.
        QTest::qWait(500);
        QCOMPARE(loads.count(), 0);
        QCOMPARE(browser->url(), QUrl(pageAddress(fromRow)));
        return;
    }
    QCOMPARE(selectedRow(), toRow);
    QCOMPARE(requestedAddresses(requests), QStringList({pageAddress(toRow)}));
    QVERIFY((button == Qt::BackButton ? MainForm->BackBtn : MainForm->ForwardBtn)->hasFocus());
    QTRY_COMPARE_WITH_TIMEOUT(browser->ReadyState(), int(TWebBrowser::READYSTATE_COMPLETE), 20000);
    QCOMPARE(browser->url(), QUrl(pageAddress(toRow)));
    QCOMPARE(loads.count(), 1);
}

void TestMainForm::pageFollowsIndexAfterSideButtonsOverPage()
{
    // A few chapters visited, then back four times over the page: the index
    // steps back four rows and the page, the information and a goto all
    // follow it.
    TWebBrowser *browser = MainForm->WebBrowser_V11;
    for (int row : {110, 111, 112, 113}) {
        MainForm->ListView1->SelectRow(MainForm->ListView1->topLevelItem(row));
        QTRY_COMPARE_WITH_TIMEOUT(browser->ReadyState(), int(TWebBrowser::READYSTATE_COMPLETE), 20000);
    }
    QWidget *page = browser->focusProxy();
    for (int press = 1; press <= 4; ++press) {
        QTest::mouseClick(page, Qt::BackButton, Qt::NoModifier, QPoint(page->width() / 2, 40));
        QCOMPARE(selectedRow(), 113 - press);
        QTRY_COMPARE_WITH_TIMEOUT(browser->ReadyState(), int(TWebBrowser::READYSTATE_COMPLETE), 20000);
    }
    QCOMPARE(browser->url(), QUrl(pageAddress(109)));
    QVERIFY(evaluateInPage(browser->page(), "document.body.innerText").toString().contains("-Surah 109-"));

    const InformationShown seen = runInformationCommand([] { MainForm->InformationBtn->click(); });
    QVERIFY(seen.shown);
    QCOMPARE(seen.heading, MainForm->ListView1->topLevelItem(109)->text(1));

    runGotoCommand("109", "3");
    QCOMPARE(selectedRow(), 109);
    QCOMPARE(browser->url(), QUrl(pageAddress(109)));
    QCOMPARE(evaluateInPage(browser->page(), "window.getSelection().toString()").toString(), QString("[109:3]"));
}

void TestMainForm::selectingTheSelectedRowRequestsNothing()
{
    TListView *list = MainForm->ListView1;
    list->SelectRow(list->topLevelItem(7));
    QSignalSpy requests(MainForm->WebBrowser_V11, &TWebBrowser::BeforeNavigate2);
    list->SelectRow(list->topLevelItem(7));
    QCOMPARE(requests.count(), 0);
}

void TestMainForm::arrowKeysRequestEveryRow()
{
    TListView *list = MainForm->ListView1;
    list->setCurrentItem(list->topLevelItem(3));
    selectRowAndFocusList(3);
    QSignalSpy requests(MainForm->WebBrowser_V11, &TWebBrowser::BeforeNavigate2);
    for (const auto &[key, row] : {std::pair{Qt::Key_Down, 4}, {Qt::Key_Down, 5}, {Qt::Key_Up, 4}}) {
        requests.clear();
        QTest::keyClick(list, key);
        QCOMPARE(selectedRow(), row);
        // Only the new row's page: the row left behind is not asked for
        // again on the way.
        QCOMPARE(requestedAddresses(requests), QStringList{pageAddress(row)});
    }
    // A click likewise.
    requests.clear();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(list->topLevelItem(6)).center());
    QCOMPARE(selectedRow(), 6);
    QCOMPARE(requestedAddresses(requests), QStringList{pageAddress(6)});
    QTRY_COMPARE_WITH_TIMEOUT(MainForm->WebBrowser_V11->ReadyState(), int(TWebBrowser::READYSTATE_COMPLETE), 20000);
    QCOMPARE(evaluateInPage(MainForm->WebBrowser_V11->page(), "document.title").toString(), QString("Al-An'âm - Livestock"));
}

void TestMainForm::completedPageClearsEveryToolbarHighlight()
{
    const QList<TExplorerButton *> toolbar = {MainForm->HomeBtn,   MainForm->BackBtn,        MainForm->ForwardBtn,
                                              MainForm->ChapterBtn, MainForm->SearchBtn,     MainForm->InformationBtn,
                                              MainForm->GotoBtn,    MainForm->HelpBtn};
    QStringList cleared;
    QList<QMetaObject::Connection> connections;
    for (TExplorerButton *button : toolbar) {
        makeHot(button);
        QVERIFY(button->IsHot());
        connections.append(connect(button, &TExplorerButton::MouseLeave, this,
                                   [&cleared, button] { cleared.append(button->objectName()); }));
    }
    makeHot(MainForm->CloseChapterBtn);

    QSignalSpy completed(MainForm->WebBrowser_V11, &TWebBrowser::NavigateComplete2);
    MainForm->ListView1->SelectRow(MainForm->ListView1->topLevelItem(9));
    QVERIFY(completed.wait(20000));

    for (const QMetaObject::Connection &connection : connections)
        disconnect(connection);
    for (TExplorerButton *button : toolbar)
        QVERIFY2(!button->IsHot(), qPrintable(button->objectName()));
    QCOMPARE(cleared.mid(0, 8), QStringList({"HomeBtn", "BackBtn", "ForwardBtn", "ChapterBtn", "SearchBtn",
                                             "InformationBtn", "GotoBtn", "HelpBtn"}));
    QVERIFY(MainForm->CloseChapterBtn->IsHot());
    MainForm->CloseChapterBtn->ClearHotState();
}

void TestMainForm::indexToggles_data()
{
    QTest::addColumn<QString>("hideWith");
    QTest::addColumn<QString>("showWith");
    QTest::newRow("button, then menu") << "button" << "menu";
    QTest::newRow("menu, then button") << "menu" << "button";
    QTest::newRow("X, then menu") << "X" << "menu";
    QTest::newRow("X, then button") << "X" << "button";
}

void TestMainForm::indexToggles()
{
    QFETCH(QString, hideWith);
    QFETCH(QString, showWith);
    const auto toggleWith = [](const QString &way) {
        if (way == u"button")
            MainForm->ChapterBtn->click();
        else if (way == u"menu")
            MainForm->MainChapters->trigger();
        else
            MainForm->CloseChapterBtn->click();
    };
    QSplitterHandle *bar = MainForm->Splitter1->handle(1);
    dragSplitterBar({340});
    QCOMPARE(MainForm->ChapterPanel->width(), 340);

    toggleWith(hideWith);
    QVERIFY(!MainForm->ChapterPanel->isVisible());
    QVERIFY(!bar->isVisible());
    QVERIFY(!MainForm->ChapterBtn->Down());
    QVERIFY(!MainForm->MainChapters->isChecked());
    QTRY_COMPARE(MainForm->ViewPanel->geometry(), MainForm->Splitter1->rect());

    toggleWith(showWith);
    QVERIFY(MainForm->ChapterPanel->isVisible());
    QVERIFY(bar->isVisible());
    QVERIFY(MainForm->ChapterBtn->Down());
    QVERIFY(MainForm->MainChapters->isChecked());
    QTRY_COMPARE(MainForm->ChapterPanel->width(), 340);
    QCOMPARE(MainForm->ChapterPanel->x(), 0);
    // The 3-pixel bar lies between the panel and the page view.
    QCOMPARE(MainForm->ViewPanel->x(), 340 + 3);

    dragSplitterBar({301});
    QCOMPARE(MainForm->ChapterPanel->width(), 301);
}

void TestMainForm::toolbarToggleKeepsIndexState()
{
    const int panelTop = MainForm->MainPanel->y();
    MainForm->MainToolbar->trigger();
    QVERIFY(MainForm->CoolBar->isHidden());
    QVERIFY(!MainForm->MainToolbar->isChecked());
    QTRY_COMPARE(MainForm->MainPanel->y(), panelTop - MainForm->CoolBar->height());

    MainForm->MainChapters->trigger();
    QVERIFY(!MainForm->ChapterPanel->isVisible());
    QVERIFY(!MainForm->ChapterBtn->Down());

    MainForm->MainToolbar->trigger();
    QVERIFY(MainForm->CoolBar->isVisible());
    QVERIFY(MainForm->MainToolbar->isChecked());
    QVERIFY(!MainForm->ChapterBtn->Down());
    QTRY_COMPARE(MainForm->MainPanel->y(), panelTop);

    MainForm->MainChapters->trigger();
    QVERIFY(MainForm->ChapterPanel->isVisible());
    QVERIFY(MainForm->ChapterBtn->Down());
}

void TestMainForm::splitterLimits()
{
    TListView *list = MainForm->ListView1;
    const auto closeButtonInPlace = [] {
        return MainForm->CloseChapterBtn->geometry().right() == MainForm->ChapterPanel->width() - 2
            && MainForm->CloseChapterBtn->y() == 3;
    };
    struct Step { QList<int> moves; int width; };
    const Step steps[] = {
        {{250}, 250},
        {{201}, 201},
        {{200}, 201},          // 200 is refused
        {{260, 120}, 260},     // a jump past the limit stays at the last width accepted
        {{459}, 459},
        {{460}, 459},
        {{300, 700}, 300},
        {{301}, 301},
    };
    for (const Step &step : steps) {
        dragSplitterBar(step.moves);
        QCOMPARE(MainForm->ChapterPanel->width(), step.width);
        QCOMPARE(list->width(), step.width);
        QVERIFY2(closeButtonInPlace(), qPrintable(QString::number(MainForm->CloseChapterBtn->x())));
    }
}

void TestMainForm::toolbarTakesAltLettersBeforeMenus_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("expectedRow");      // -1: selection unchanged
    QTest::addColumn<QString>("expectedMenu"); // the menu that opens, if any
    QTest::newRow("Alt+H presses Home, not Help") << int(Qt::Key_H) << 0 << "";
    QTest::newRow("Alt+F presses Forward, not File") << int(Qt::Key_F) << 6 << "";
    QTest::newRow("Alt+B presses Back") << int(Qt::Key_B) << 4 << "";
    QTest::newRow("Alt+C presses Chapters") << int(Qt::Key_C) << -1 << "";
    QTest::newRow("Alt+V opens View") << int(Qt::Key_V) << -1 << "MainView";
    QTest::newRow("Alt+O opens Options") << int(Qt::Key_O) << -1 << "MainOption";
}

void TestMainForm::toolbarTakesAltLettersBeforeMenus()
{
    QFETCH(int, key);
    QFETCH(int, expectedRow);
    QFETCH(QString, expectedMenu);
    selectRowAndFocusList(5);

    QTest::keyClick(MainForm->ListView1, Qt::Key(key), Qt::AltModifier);

    QCOMPARE(selectedRow(), expectedRow < 0 ? 5 : expectedRow);
    QCOMPARE(MainForm->ChapterPanel->isVisible(), key != Qt::Key_C);
    QCOMPARE(MainForm->ChapterBtn->Down(), key != Qt::Key_C);
    if (key == Qt::Key_C)
        MainForm->ChapterBtn->click();
    if (expectedMenu.isEmpty()) {
        QVERIFY(!QApplication::activePopupWidget());
        return;
    }
    QTRY_VERIFY(QApplication::activePopupWidget());
    QCOMPARE(QApplication::activePopupWidget()->objectName(), expectedMenu);
    QApplication::activePopupWidget()->close();
    QTRY_VERIFY(!QApplication::activePopupWidget());
}

void TestMainForm::helpWithoutHelpFileShowsNothing()
{
    QTemporaryDir empty;
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(empty.path()));
    const QWidgetList before = QApplication::topLevelWidgets();

    MainForm->HelpBtn->click();
    MainForm->MainContents->trigger();

    QVERIFY(QDir::setCurrent(previous));
    QVERIFY(!QApplication::activeModalWidget());
    for (QWidget *window : QApplication::topLevelWidgets())
        QVERIFY2(before.contains(window) || !window->isVisible(), qPrintable(window->objectName()));
    QCOMPARE(ExecuteFile("Help.chm", "text_file", empty.path().toStdString(), SW_SHOWNORMAL), 2);
}

void TestMainForm::executeFileBuffers()
{
    // With no opener on the path, a file that is found and passed on gives
    // "no program for it" (31); one refused before that gives "not found".
    QTemporaryDir directory;
    const std::string fits(79, 'a');
    const std::string tooLong(80, 'b');
    for (const std::string &name : {fits, tooLong}) {
        QFile file(directory.filePath(QString::fromStdString(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", "");
    const int foundAndPassedOn = ExecuteFile(fits, "text_file", directory.path().toStdString(), SW_SHOWNORMAL);
    const int refused = ExecuteFile(tooLong, "", directory.path().toStdString(), SW_SHOWNORMAL);
    qputenv("PATH", path);
    QCOMPARE(foundAndPassedOn, 31);
    QCOMPARE(refused, 2);
}

void TestMainForm::defaultErrorReport_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("a full stop is added") << "The page view cannot open it" << "The page view cannot open it.";
    QTest::newRow("one full stop is enough") << "Nothing to show." << "Nothing to show.";
    QTest::newRow("Windows-1252 text") << QString::fromUtf8("'Fâtihah' is not a valid integer value")
                                       << QString::fromUtf8("'Fâtihah' is not a valid integer value.");
}

void TestMainForm::defaultErrorReport()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    const std::string bytes = *Cp1252::fromUnicode(message);
    MessageBoxProbe probe;
    bool carriedOn = false;
    QTimer::singleShot(0, this, [bytes] { throw std::runtime_error(bytes); });
    QTimer::singleShot(50, this, [&carriedOn] { carriedOn = true; });

    QTRY_VERIFY(probe.seen);
    QCOMPARE(probe.title, QString("Velmora"));
    QCOMPARE(probe.icon, QMessageBox::Critical);
    QCOMPARE(probe.text, shown);
    QCOMPARE(probe.buttons, QStringList({"OK"}));
    QTRY_VERIFY(carriedOn);
}

void TestMainForm::failureInPageCompleteHandlerIsReported()
{
    // The page view raises its completion from inside the page engine; a
    // failure there still reaches the report, and the engine goes on.
    const auto connection = connect(MainForm->WebBrowser_V11, &TWebBrowser::NavigateComplete2, this,
                                    [] { throw std::runtime_error("Handler failed"); });
    MessageBoxProbe probe;
    MainForm->ListView1->SelectRow(MainForm->ListView1->topLevelItem(11));
    QTRY_VERIFY_WITH_TIMEOUT(probe.seen, 20000);
    disconnect(connection);
    QCOMPARE(probe.title, QString("Velmora"));
    QCOMPARE(probe.text, QString("Handler failed."));

    QSignalSpy completed(MainForm->WebBrowser_V11, &TWebBrowser::NavigateComplete2);
    MainForm->ListView1->SelectRow(MainForm->ListView1->topLevelItem(12));
    QVERIFY(completed.wait(20000));
}

void TestMainForm::gotoBringsVerseToTop_data()
{
    QTest::addColumn<int>("shownChapter");
    QTest::addColumn<QString>("chapter");
    QTest::addColumn<QString>("verse");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("selected"); // empty: nothing selected
    QTest::addColumn<bool>("loads");
    QTest::addColumn<bool>("atTop"); // the page at its top

    QTest::newRow("another chapter") << 0 << "2" << "255" << 2 << "[2:255]" << true << false;
    QTest::newRow("typed with leading zeros") << 0 << "007" << "05" << 7 << "[7:5]" << true << false;
    // The first verse shows below the chapter's header.
    QTest::newRow("the first verse, not the tenth") << 3 << "12" << "1" << 12 << "[12:1]" << true << true;
    QTest::newRow("the first verse, under the invocation") << 0 << "2" << "1" << 2 << "[2:1]" << true << true;
    QTest::newRow("the first verse, no invocation") << 0 << "9" << "1" << 9 << "[9:1]" << true << true;
    QTest::newRow("a chapter far down the list") << 0 << "068" << "2" << 68 << "[68:2]" << true << false;
    QTest::newRow("within the shown chapter") << 2 << "2" << "10" << 2 << "[2:10]" << false << false;
    QTest::newRow("beyond the chapter's end") << 2 << "1" << "286" << 1 << QString() << true << true;
    QTest::newRow("beyond the end, shown chapter") << 3 << "3" << "250" << 3 << QString() << false << true;
    QTest::newRow("cancelled") << 3 << QString() << QString() << 3 << QString() << false << false;
}

void TestMainForm::gotoBringsVerseToTop()
{
    QFETCH(int, shownChapter);
    QFETCH(QString, chapter);
    QFETCH(QString, verse);
    QFETCH(int, row);
    QFETCH(QString, selected);
    QFETCH(bool, loads);
    QFETCH(bool, atTop);

    TWebBrowser *browser = MainForm->WebBrowser_V11;
    if (selectedRow() != shownChapter) {
        MainForm->ListView1->SelectRow(MainForm->ListView1->topLevelItem(shownChapter));
        QTRY_COMPARE_WITH_TIMEOUT(browser->ReadyState(), int(TWebBrowser::READYSTATE_COMPLETE), 20000);
    }
    evaluateInPage(browser->page(), "getSelection().removeAllRanges(); scrollTo(0, 3000); 1");
    MainForm->ListView1->setFocus();
    const int listScroll = MainForm->ListView1->verticalScrollBar()->value();
    QSignalSpy requests(browser, &TWebBrowser::BeforeNavigate2);
    MessageBoxProbe noMessage;

    runGotoCommand(chapter, verse);

    QCOMPARE(selectedRow(), row);
    QCOMPARE(MainForm->ListView1->verticalScrollBar()->value(), listScroll);
    QCOMPARE(requestedAddresses(requests), loads ? QStringList{pageAddress(row)} : QStringList());
    QCOMPARE(browser->ReadyState(), int(TWebBrowser::READYSTATE_COMPLETE));
    QVERIFY(!noMessage.seen);
    QCOMPARE(evaluateInPage(browser->page(), "getSelection().toString()").toString(), selected);
    if (!selected.isEmpty()) {
        // The verse's own marker, its verse shown from its first line.
        QCOMPARE(evaluateInPage(browser->page(), "getSelection().getRangeAt(0).startContainer.parentElement.textContent")
                     .toString(),
                 selected);
        QVERIFY(verseShowsFromItsStart(browser->page(), atTop));
    }
    if (atTop)
        QCOMPARE(evaluateInPage(browser->page(), "scrollY").toDouble(), 0.0);
    QCOMPARE(MainForm->focusWidget(), chapter.isEmpty() ? static_cast<QWidget *>(MainForm->ListView1) : MainForm->GotoBtn);
}

void TestMainForm::locateVerseAsksMarkerOfCompletePage()
{
    TWebBrowser *browser = MainForm->WebBrowser_V11;
    MainForm->ListView1->SelectRow(MainForm->ListView1->topLevelItem(5));
    QCOMPARE(browser->ReadyState(), int(TWebBrowser::READYSTATE_LOADING));
    const quint64 documentBefore = browser->DocumentNumber();
    MessageBoxProbe noMessage;

    // A marker that cannot be given counts as not found: the page stays
    // at its top, nothing is said, the button takes the focus.
    int readyStateWhenAsked = -1;
    quint64 documentWhenAsked = 0;
    MainForm->LocateVerse(
        [&]() -> QString {
            readyStateWhenAsked = browser->ReadyState();
            documentWhenAsked = browser->DocumentNumber();
            throw std::runtime_error("no marker");
        },
        MainForm->SearchBtn);

    QCOMPARE(readyStateWhenAsked, int(TWebBrowser::READYSTATE_COMPLETE));
    QCOMPARE(documentWhenAsked, documentBefore + 1);
    QCOMPARE(evaluateInPage(browser->page(), "getSelection().toString()").toString(), QString());
    QCOMPARE(evaluateInPage(browser->page(), "scrollY").toDouble(), 0.0);
    QVERIFY(!noMessage.seen);
    QCOMPARE(MainForm->focusWidget(), MainForm->SearchBtn);
}

void TestMainForm::rightClickInPageShowsNoMenu()
{
    QCOMPARE(shownDocumentHandler(), UIHandler.get());
    // The document asks the window's handler through one that tells when it
    // is asked: the page engine asks after the click, in its own time.
    const TComPtr<TAskedHandler> asked(new TAskedHandler(UIHandler.get()));
    const auto customDoc = TComPtr<ICustomDoc>::Query(MainForm->WebBrowser_V11->DocumentObject().get());
    customDoc->SetUIHandler(asked.get());
    MenuCounter menus;
    rightClickInPage();
    QTRY_COMPARE(asked->asked, 1);
    QCOMPARE(menus.shown, 0);
    QVERIFY(!QApplication::activePopupWidget());
    customDoc->SetUIHandler(UIHandler.get());
}

void TestMainForm::closingLeavesHandlerWithShownDocument()
{
    QApplication::setQuitOnLastWindowClosed(false);
    TDocHostUIHandler *handler = UIHandler.get();
    QCOMPARE(shownDocumentHandler(), handler);
    // Held by the window and by the document shown.
    QCOMPARE(handler->RefCount(), ULONG(2));
    MainForm->close();
    QVERIFY(!UIHandler);
    QCOMPARE(shownDocumentHandler(), handler);
    QCOMPARE(handler->RefCount(), ULONG(1));

    // Shown again, the window's new pages have no handler to consult.
    MainForm->show();
    QVERIFY(QTest::qWaitForWindowActive(MainForm));
    const quint64 before = MainForm->WebBrowser_V11->DocumentNumber();
    MainForm->ListView1->SelectRow(MainForm->ListView1->topLevelItem(selectedRow() == 3 ? 4 : 3));
    QTRY_VERIFY_WITH_TIMEOUT(MainForm->WebBrowser_V11->DocumentNumber() > before, 20000);
    QCOMPARE(shownDocumentHandler(), nullptr);
}

void TestMainForm::closingWindowEndsWaitForPage()
{
    QApplication::setQuitOnLastWindowClosed(false);
    MainForm->ListView1->SelectRow(MainForm->ListView1->topLevelItem(9));
    QTimer::singleShot(0, MainForm, &QWidget::close);
    bool asked = false;
    MainForm->LocateVerse([&] { asked = true; return QStringLiteral("[9:1]"); }, MainForm->GotoBtn);
    QVERIFY(!MainForm->isVisible());
    QVERIFY(!asked);

    // Shown again, the window waits for its pages as before.
    MainForm->show();
    QVERIFY(QTest::qWaitForWindowActive(MainForm));
    MainForm->ListView1->SelectRow(MainForm->ListView1->topLevelItem(10));
    MainForm->LocateVerse([&] { asked = true; return QStringLiteral("[10:1]"); }, MainForm->GotoBtn);
    QVERIFY(asked);
    QCOMPARE(evaluateInPage(MainForm->WebBrowser_V11->page(), "getSelection().toString()").toString(),
             QString("[10:1]"));
}

void TestMainForm::searchFillsChapterNamesOnce()
{
    runSearchCommand(QString(), [](const auto &) { return -1; });
    QCOMPARE(SearchDlg->ChapterNames.size(), std::size_t(115));
    QCOMPARE(SearchDlg->ChapterCombo->count(), 115);
    for (int row : {0, 1, 12, 20, 35, 114}) {
        const QString name = MainForm->ListView1->topLevelItem(row)->text(1);
        // The names keep the catalogue's bytes; the chapter box shows them
        // with their hyphens.
        QCOMPARE(Cp1252::toUnicode(SearchDlg->ChapterNames[std::size_t(row)]), name);
        QCOMPARE(SearchDlg->ChapterCombo->itemText(row), drawnName(name));
        QCOMPARE(SearchDlg->ChapterCombo->itemData(row).toString(), name);
        QVERIFY(!SearchDlg->ChapterCombo->itemText(row).contains(QChar(0x00AD)));
    }
    QVERIFY(SearchDlg->ChapterNames[20].find('\xAD') != std::string::npos);
    QCOMPARE(SearchDlg->ChapterCombo->currentIndex(), 0);

    // Later uses leave the names and the chosen chapter alone.
    SearchDlg->ChapterNames[1] = "Kept";
    SearchDlg->ChapterCombo->setCurrentIndex(3);
    runSearchCommand(QString(), [](const auto &) { return -1; });
    QCOMPARE(SearchDlg->ChapterNames[1], std::string("Kept"));
    QCOMPARE(SearchDlg->ChapterCombo->currentIndex(), 3);
    SearchDlg->ChapterNames[1] = Cp1252::fromUnicodeLossy(MainForm->ListView1->topLevelItem(1)->text(1));
    SearchDlg->ChapterCombo->setCurrentIndex(0);
}

void TestMainForm::searchGotoBringsHitToTop_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("row");
    QTest::addColumn<QByteArray>("record"); // the chosen hit's record made this, when given
    QTest::addColumn<QString>("selected");  // empty: nothing selected

    QTest::newRow("across the separator") << "2|255" << 2 << QByteArray() << "[2:255]";
    QTest::newRow("the first verse of a chapter") << "12|1|" << 12 << QByteArray() << "[12:1]";
    QTest::newRow("far down the list") << "68|40|" << 68 << QByteArray() << "[68:40]";
    // A line that continues the verse before it has text for a verse number.
    QTest::newRow("a line without a verse number")
        << "12|1|" << 12 << QByteArray("12|and the second half of it|") << QString();
    QTest::newRow("cancelled") << "light" << -1 << QByteArray() << QString();
}

void TestMainForm::searchGotoBringsHitToTop()
{
    QFETCH(QString, text);
    QFETCH(int, row);
    QFETCH(QByteArray, record);
    QFETCH(QString, selected);

    TWebBrowser *browser = MainForm->WebBrowser_V11;
    MainForm->ListView1->SelectRow(MainForm->ListView1->topLevelItem(3));
    QTRY_COMPARE_WITH_TIMEOUT(browser->ReadyState(), int(TWebBrowser::READYSTATE_COMPLETE), 20000);
    evaluateInPage(browser->page(), "getSelection().removeAllRanges(); scrollTo(0, 3000); 1");
    QSignalSpy requests(browser, &TWebBrowser::BeforeNavigate2);
    MessageBoxProbe noMessage;

    bool chosen = false;
    runSearchCommand(text, [&](std::vector<std::string> &records) {
        for (std::size_t i = 0; row >= 0 && i < records.size(); ++i) {
            if (ExtractField(records[i], '|', 1) == std::to_string(row)) {
                chosen = true;
                if (!record.isEmpty())
                    records[i] = record.toStdString();
                return int(i);
            }
        }
        return -1;
    });

    QVERIFY(!noMessage.seen);
    if (row < 0) {
        QCOMPARE(selectedRow(), 3);
        QCOMPARE(requests.count(), 0);
        return;
    }
    QVERIFY(chosen);
    QCOMPARE(selectedRow(), row);
    QCOMPARE(requestedAddresses(requests), QStringList{pageAddress(row)});
    QCOMPARE(browser->ReadyState(), int(TWebBrowser::READYSTATE_COMPLETE));
    QCOMPARE(evaluateInPage(browser->page(), "getSelection().toString()").toString(), selected);
    if (selected.isEmpty())
        QCOMPARE(evaluateInPage(browser->page(), "scrollY").toDouble(), 0.0);
    else
        QVERIFY(verseShowsFromItsStart(browser->page(), selected.endsWith(":1]")));
    QCOMPARE(MainForm->focusWidget(), MainForm->SearchBtn);
}

void TestMainForm::searchGotoOfNoChapterWarns_data()
{
    QTest::addColumn<QByteArray>("chapterField");
    QTest::newRow("not a number") << QByteArray("abc");
    QTest::newRow("no such row") << QByteArray("115");
    QTest::newRow("negative") << QByteArray("-1");
}

void TestMainForm::searchGotoOfNoChapterWarns()
{
    QFETCH(QByteArray, chapterField);

    const int shown = selectedRow();
    MessageBoxProbe warning;
    // The index is trusted; a record with a broken chapter field can only be
    // made here.
    runSearchCommand(QStringLiteral("light"), [&](std::vector<std::string> &records) {
        records[0] = chapterField.toStdString() + "|1|light";
        return 0;
    });
    QTRY_VERIFY(warning.seen);
    QCOMPARE(warning.title, QString("Warning"));
    QCOMPARE(warning.text, QString("An error occured while initializing search option."));
    QCOMPARE(warning.icon, QMessageBox::Warning);
    QCOMPARE(warning.buttons, QStringList{"OK"});
    QCOMPARE(selectedRow(), shown);
    // The dialog keeps its hits for the next use.
    QVERIFY(!SearchDlg->Results.empty());
    QVERIFY(SearchDlg->GotoBtn->isEnabled());
}

void TestMainForm::informationShowsSelectedChapter_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("fromMenu");

    QTest::newRow("row 7 from the toolbar") << 7 << false;
    QTest::newRow("row 7 from the menu") << 7 << true;
    QTest::newRow("the home row") << 0 << true;
    QTest::newRow("a name ending in a blank") << 1 << false;
    QTest::newRow("a name with a soft hyphen") << 20 << false;
    QTest::newRow("a soft hyphen and a blank") << 32 << true;
}

void TestMainForm::informationShowsSelectedChapter()
{
    QFETCH(int, row);
    QFETCH(bool, fromMenu);

    TWebBrowser *browser = MainForm->WebBrowser_V11;
    QTreeWidgetItem *item = MainForm->ListView1->topLevelItem(row);
    MainForm->ListView1->SelectRow(item);
    QTRY_COMPARE_WITH_TIMEOUT(browser->ReadyState(), int(TWebBrowser::READYSTATE_COMPLETE), 20000);
    QSignalSpy requests(browser, &TWebBrowser::BeforeNavigate2);
    makeHot(MainForm->InformationBtn);

    const InformationShown seen = runInformationCommand([&] {
        if (fromMenu)
            MainForm->MainInformation->trigger();
        else
            QTest::mouseClick(MainForm->InformationBtn, Qt::LeftButton);
    });

    QVERIFY(seen.shown);
    // The Arabic-name column as the row holds it, a soft hyphen drawn as a
    // hyphen.
    QCOMPARE(seen.heading, drawnName(item->text(1)));
    if (row == 1)
        QVERIFY(seen.heading.endsWith(u' '));
    QCOMPARE(seen.text, introductionText(QString::number(row)));
    if (row == 7)
        QVERIFY(seen.text.startsWith(QStringLiteral("Name\n")));
    if (row == 0)
        QVERIFY(seen.text.contains(QStringLiteral("Introduction\n")));
    QCOMPARE(seen.firstFormat.fontWeight(), int(QFont::Bold));
    QVERIFY(seen.firstFormat.fontUnderline());
    QCOMPARE(seen.firstFormat.foreground().color(), QColor(128, 128, 0));

    QVERIFY(!MainForm->InformationBtn->IsHot());
    QCOMPARE(selectedRow(), row);
    QCOMPARE(requests.count(), 0);
}

void TestMainForm::informationWithoutIntroductionReports_data()
{
    QTest::addColumn<int>("row");
    QTest::newRow("a name ending in a blank") << 1;
    QTest::newRow("a name with a soft hyphen") << 20;
}

void TestMainForm::informationWithoutIntroductionReports()
{
    QFETCH(int, row);
    QTreeWidgetItem *item = MainForm->ListView1->topLevelItem(row);
    MainForm->ListView1->SelectRow(item);
    TWebBrowser *browser = MainForm->WebBrowser_V11;
    QTRY_COMPARE_WITH_TIMEOUT(browser->ReadyState(), int(TWebBrowser::READYSTATE_COMPLETE), 20000);
    // A chapter number without an introduction, without the page request
    // that a changed row would otherwise raise.
    {
        const QSignalBlocker quiet(MainForm->ListView1);
        item->setText(0, QStringLiteral("999"));
    }
    makeHot(MainForm->InformationBtn);

    MessageBoxProbe message;
    const InformationShown seen =
        runInformationCommand([] { QTest::mouseClick(MainForm->InformationBtn, Qt::LeftButton); });
    {
        const QSignalBlocker quiet(MainForm->ListView1);
        item->setText(0, QString::number(row));
    }

    QVERIFY(!seen.shown);
    QVERIFY(message.seen);
    QCOMPARE(message.title, QString("Information"));
    // The message names the chapter with the catalogue's own text.
    QCOMPARE(message.text, QStringLiteral("Failed to display information for surah : ") + item->text(1));
    if (row == 1)
        QVERIFY(message.text.endsWith(u' '));
    else
        QVERIFY(message.text.contains(QChar(0x00AD)));
    QCOMPARE(message.icon, QMessageBox::Information);
    QCOMPARE(message.buttons, QStringList{"OK"});
    QCOMPARE(selectedRow(), row);
}

void TestMainForm::informationWithoutSelectedRowDoesNothing()
{
    QTreeWidgetItem *item = MainForm->ListView1->Selected();
    QVERIFY(item);
    {
        const QSignalBlocker quiet(MainForm->ListView1);
        item->setSelected(false);
    }
    QVERIFY(!MainForm->ListView1->Selected());

    MessageBoxProbe noMessage;
    const InformationShown seen = runInformationCommand([] { MainForm->MainInformation->trigger(); });
    QCoreApplication::processEvents();
    {
        const QSignalBlocker quiet(MainForm->ListView1);
        item->setSelected(true);
    }
    QVERIFY(!seen.shown);
    QVERIFY(!noMessage.seen);
}

void TestMainForm::aboutLeavesMainWindowAsItWas()
{
    TWebBrowser *browser = MainForm->WebBrowser_V11;
    MainForm->ListView1->SelectRow(MainForm->ListView1->topLevelItem(4));
    QTRY_COMPARE_WITH_TIMEOUT(browser->ReadyState(), int(TWebBrowser::READYSTATE_COMPLETE), 20000);
    QSignalSpy requests(browser, &TWebBrowser::BeforeNavigate2);
    makeHot(MainForm->HelpBtn);

    bool shown = false;
    QPoint centre;
    QWidget *focus = nullptr;
    bool openAfterEsc = false;
    bool closedByEnter = false;
    answerModal(AboutDlg, [] { MainForm->MainAbout->trigger(); }, [&] {
        shown = true;
        centre = AboutDlg->frameGeometry().center();
        focus = QApplication::focusWidget();
        QTest::keyClick(AboutDlg, Qt::Key_Escape);
        openAfterEsc = AboutDlg->isVisible();
        QTest::keyClick(AboutDlg, Qt::Key_Return);
        closedByEnter = !AboutDlg->isVisible();
        AboutDlg->reject(); // closed in any case, so that a failure cannot hang the test
    });

    QVERIFY(shown);
    QCOMPARE(centre, AboutDlg->screen()->availableGeometry().center());
    QCOMPARE(focus, AboutDlg->OKBtn);
    QVERIFY(openAfterEsc);
    QVERIFY(closedByEnter);
    QVERIFY(!AboutDlg->isVisible());
    QCOMPARE(selectedRow(), 4);
    QCOMPARE(requests.count(), 0);
    QCOMPARE(browser->url(), QUrl(pageAddress(4)));
    QVERIFY(MainForm->HelpBtn->IsHot());
    MainForm->HelpBtn->ClearHotState();
}

void TestMainForm::minimisedStartShowsOnRestore()
{
    TMainForm form;
    showWindow(&form, startShowCommand({"velmora", "-iconic"}));
    QVERIFY(form.isMinimized());
    QVERIFY(!form.Timer->isActive());
    form.setWindowState(Qt::WindowNoState);
    QTRY_VERIFY(form.Timer->isActive());
}

void TestMainForm::rowChosenBeforeTimerStands()
{
    // A window of its own, started afresh; the program's handler is put
    // back afterwards.
    const TComPtr<TDocHostUIHandler> programHandler = UIHandler;
    {
        TMainForm form;
        const int storedHeight = form.height();
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QVERIFY(form.Timer->isActive());
        QSignalSpy requests(form.WebBrowser_V11, &TWebBrowser::BeforeNavigate2);

        // The reader clicks chapter 5 before the timer has fired.
        TListView *list = form.ListView1;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                          list->visualItemRect(list->topLevelItem(5)).center());
        QVERIFY(form.Timer->isActive());
        QCOMPARE(list->indexOfTopLevelItem(list->Selected()), 5);

        // The timer still lays the window out again, and leaves the choice.
        QTRY_VERIFY_WITH_TIMEOUT(!form.Timer->isActive(), 5000);
        QCOMPARE(form.height(), storedHeight + 1);
        QCOMPARE(list->indexOfTopLevelItem(list->Selected()), 5);
        QTRY_COMPARE_WITH_TIMEOUT(form.WebBrowser_V11->ReadyState(), int(TWebBrowser::READYSTATE_COMPLETE), 20000);
        QCOMPARE(requestedAddresses(requests), QStringList{pageAddress(5)});
        QCOMPARE(form.WebBrowser_V11->url(), QUrl(pageAddress(5)));
        form.close();
    }
    UIHandler = programHandler;
}

void TestMainForm::showCommandFromSwitches_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("command");
    QTest::newRow("nothing asked") << QStringList{"velmora"} << int(ShowCommand::Normal);
    QTest::newRow("iconic") << QStringList{"velmora", "-iconic"} << int(ShowCommand::Minimized);
    QTest::newRow("maximised") << QStringList{"velmora", "--maximized"} << int(ShowCommand::Maximized);
    QTest::newRow("other switches ignored") << QStringList{"velmora", "-regserver", "x"} << int(ShowCommand::Normal);
    QTest::newRow("the program's own name is no switch") << QStringList{"-iconic"} << int(ShowCommand::Normal);
}

void TestMainForm::showCommandFromSwitches()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, command);
    QCOMPARE(int(::startShowCommand(arguments)), command);
}

int main(int argc, char *argv[])
{
    preparePageEngine();
    TApplication application(argc, argv);
    TApplication::setTitle(QStringLiteral("Velmora"));
    TestMainForm test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_mainform.moc"
