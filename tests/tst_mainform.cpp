// The main window: start-up, the chapter index and its navigation buttons,
// the view controls, the keyboard and the default error report, through the
// real page view and the real embedded pages. Its commands are
// tst_maincommands'.

#include "Application.h"
#include "ComServ.h"
#include "Cp1252.h"
#include "CustomDoc.h"
#include "Main.h"
#include "MainWindowProbe.h"
#include "ReaderChoices.h"
#include "MessageBoxProbe.h"
#include "PageEngine.h"
#include "PageProbe.h"
#include "ShowCommand.h"
#include "SoftHyphenNames.h"
#include "Startup.h"
#include "TestMain.h"

#include <QAccessible>
#include <QElapsedTimer>
#include <QEnterEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSplitterHandle>
#include <QStyledItemDelegate>
#include <QTest>

#include <functional>
#include <stdexcept>

using namespace Qt::StringLiterals;

// Drives one real main window through Qt Test, which runs these slots in the order they are
// declared. initTestCase creates the window and waits for its start-up to finish, and the later
// tests work on that same window, finding the index row, page, panel widths and focus the test
// before has left. A typical test selects a row, attaches signal spies, acts through a button, key
// or mouse event, then compares the selected row with the addresses requested and the page loaded.
// closingLeavesHandlerWithShownDocument empties the shared UIHandler, so the tests that compare
// the shown document's handler with it come earlier.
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
    void defaultErrorReport_data();
    void defaultErrorReport();
    void failureInPageCompleteHandlerIsReported();
    void closingLeavesHandlerWithShownDocument();
    void pageFollowsIndexAfterSideButtonsOverPage();
    void minimisedStartShowsOnRestore();
    void rowChosenBeforeTimerStands();
    void showCommandFromSwitches_data();
    void showCommandFromSwitches();

private:
    // Puts a test at a known row with the keyboard focus in the index. The focus comes second and
    // is waited for, because it may arrive only once events are processed.
    void selectRowAndFocusList(int row);

    // The documents the handler was found attached to while the window
    // started, by their numbers.
    QList<quint64> m_documentsWithHandlerAtStart;
};

namespace {

// The handler the document now shown consults.
IDocHostUIHandler *shownDocumentHandler()
{
    // Goes from the page view to its document, and from there to the handler attached to it. The
    // result is a plain pointer that leaves no reference behind, which lets
    // closingLeavesHandlerWithShownDocument compare exact reference counts around this call. A
    // document without ICustomDoc gives null, the same as a document with no handler.
    const TComPtr<IUnknown> document = MainForm->WebBrowser_V11->documentObject();
    const auto customDoc = TComPtr<ICustomDoc>::query(document.get());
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
        // Counted before the question is passed on, and the other handler's answer is returned
        // unchanged, so the page engine acts as if it had asked that handler directly.
        ++asked;
        return m_answering->ShowContextMenu(dwID, ppt, pcmdtReserved, pdispReserved);
    }

    int asked = 0;

private:
    // A counted reference, so the answering handler lives at least as long as this one.
    TComPtr<IDocHostUIHandler> m_answering;
};

// Counts the context menus shown.
class MenuCounter : public QObject
{
public:
    // Filtering on the application object shows the events of every widget, so a menu is noticed
    // whoever creates it. Qt drops the filter by itself when the counter is destroyed.
    MenuCounter() { qApp->installEventFilter(this); }
    int shown = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<QMenu *>(watched))
            ++shown;
        // False lets each event go on to its receiver: the counter watches without changing what
        // happens.
        return false;
    }
};

void rightClickInPage()
{
    // Mouse events go to the view's focus proxy, the inner widget that takes input for the page.
    // Sent to the outer view, they would not reach the page engine.
    QWidget *page = MainForm->WebBrowser_V11->focusProxy();
    QTest::mouseClick(page, Qt::RightButton, Qt::NoModifier, QPoint(page->width() / 2, 100));
}

} // namespace

void TestMainForm::initTestCase()
{
    createWindows();
    TWebBrowser *browser = MainForm->WebBrowser_V11;
    // The main window's own handler, made with it, keeps no server running.
    QVERIFY(UIHandler);
    // A handler that counted as a server object would raise the server's count above the 0
    // expected below.
    QVERIFY(UIHandler->nonCountedObject());
    QCOMPARE(UIHandler->Factory(), &docHostUIHandlerFactory());
    QCOMPARE(ComServer().ObjectCount(), 0);
    // Notes the number of each completed document that consults the window's handler. UIHandler is
    // tested first because with no handler at all both sides of the comparison would be null and
    // would count as a match.
    const QMetaObject::Connection attachments =
        connect(browser, &TWebBrowser::NavigateComplete2, this, [this, browser] {
            if (UIHandler && shownDocumentHandler() == UIHandler.get())
                m_documentsWithHandlerAtStart.append(browser->documentNumber());
        });
    // Creating the window has asked for the home page already; the page
    // engine starts loading it once events are processed.
    QCOMPARE(browser->ReadyState(), int(TWebBrowser::READYSTATE_LOADING));
    // Both spies are attached after the window has asked for the home page but before events are
    // processed. The first request is therefore missed while its load is still seen, which is why
    // the start ends with one request counted and two loads.
    QSignalSpy loads(browser->page(), &QWebEnginePage::loadStarted);
    QSignalSpy requests(browser, &TWebBrowser::BeforeNavigate2);
    // Read before the window is shown, as the start-up timer changes the height by one pixel.
    const int storedHeight = MainForm->height();
    QVERIFY(!MainForm->Timer->isActive());

    QElapsedTimer sinceShown;
    MainForm->show();
    // Started once show has returned, when the timer is already running, so the clock can read
    // slightly less than the timer's interval. The check further down is a lower bound for that
    // reason.
    sinceShown.start();
    QVERIFY(MainForm->Timer->isActive());
    QVERIFY(QTest::qWaitForWindowExposed(MainForm));

    // Until the timer fires no row is selected, and Home, Back and Forward
    // do nothing.
    QCOMPARE(selectedRow(), -1);
    // The clicks fall between showing the window and the timer firing, while no row is selected
    // and there is nothing to step from. A request made here would also spoil the count of one
    // expected from the timer.
    MainForm->HomeBtn->click();
    MainForm->BackBtn->click();
    MainForm->ForwardBtn->click();
    QCOMPARE(selectedRow(), -1);
    QCOMPARE(requests.count(), 0);

    // Waiting here processes events, so the timer can fire. It asks for the home page, selects row
    // 0, makes the window one pixel taller and stops; the checks below take these one by one.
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
    // Document 1 comes from creating the window and document 2 from the timer. A number missing
    // here would mean a home page that completed without the handler attached.
    QCOMPARE(m_documentsWithHandlerAtStart, QList<quint64>({1, 2}));

    // Later tests check which widget has the focus, and a widget has it only while its window is
    // active.
    MainForm->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(MainForm));
}

void TestMainForm::chapterRowsAsStored_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("arabic");
    QTest::addColumn<QString>("english");
    QTest::newRow("home row") << 0 << "Al-Qur'an"
                              << "Velmora";
    // The blank after the name belongs to the stored text in both columns, so trimming either one
    // would fail this row.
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
    // Row 0 is the home row and rows 1 to 114 are the chapters, 115 in all. A row's position is
    // thus also its chapter number, which the first column shows and the other tests rely on.
    QCOMPARE(MainForm->ListView1->topLevelItemCount(), 115);
    const QTreeWidgetItem *item = MainForm->ListView1->topLevelItem(row);
    QCOMPARE(item->text(0), QString::number(row));
    QCOMPARE(item->text(1), arabic);
    QCOMPARE(item->text(2), english);
    // The home row has its own picture.
    const QImage picture = item->icon(0).pixmap(16, 16).toImage();
    const QImage homePicture = MainForm->ListView1->topLevelItem(0)->icon(0).pixmap(16, 16).toImage();
    QVERIFY(!picture.isNull());
    // The pictures are compared by their pixels, and they must be equal exactly when the row is
    // the home row: row 35 has to differ from row 0, and row 0 equals itself.
    QCOMPARE(picture == homePicture, row == 0);
}

void TestMainForm::indexDrawsSoftHyphensAsHyphens_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QByteArray>("stored"); // Windows-1252
    // One data row for each name, labelled with its chapter number so that a failure tells which
    // name it was.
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
    // The item keeps the soft hyphen and the delegate replaces it only when the text is displayed.
    // Changing the item itself would break the stored text compared just above.
    QCOMPARE(delegate->displayText(item->data(1, Qt::DisplayRole), QLocale()), drawnName(storedName));

    // The row's picture is that of the name written with a plain hyphen.
    list->scrollToItem(item);
    // The row is scrolled into view first, because only the visible part of the list can be
    // grabbed. Both pictures are taken at the same place and in the same state, so the text alone
    // can make them differ.
    const QImage drawn = list->viewport()->grab(list->visualItemRect(item)).toImage();
    {
        // Changing an item's text makes the list emit its change signals; they are held back so
        // that nothing connected to the list reacts to this temporary name. The list is still
        // repainted, since its model is a separate object and is not blocked.
        const QSignalBlocker quiet(list);
        item->setText(1, drawnName(storedName));
    }
    const QImage plain = list->viewport()->grab(list->visualItemRect(item)).toImage();
    {
        // The stored name is put back before the pictures are checked. A failed check leaves the
        // function at once and would otherwise leave the changed name in the window for the later
        // tests.
        const QSignalBlocker quiet(list);
        item->setText(1, storedName);
    }
    QVERIFY(!drawn.isNull());
    QVERIFY(drawn == plain);
}

void TestMainForm::layoutAsStored()
{
    QCOMPARE(MainForm->windowTitle(), u"Velmora - English Translated."_s);
    QCOMPARE(QApplication::applicationName(), u"Velmora"_s);
    // The area below the menu bar: 897 x 599 as stored, one pixel taller
    // since the start-up timer.
    QCOMPARE(MainForm->width(), 897);
    // The menu bar is taken off the window's height before comparing: 599 stored plus the timer's
    // pixel makes 600. This holds only because initTestCase has waited for the timer.
    QCOMPARE(MainForm->height() - MainForm->MainMenu->height(), 600);
    QCOMPARE(MainForm->CoolBar->height(), 53);
    QCOMPARE(MainForm->StatusBar1->height(), 19);
    QCOMPARE(MainForm->StatusBar1->currentMessage(), QString());
    QCOMPARE(MainForm->ChapterPanel->width(), 301);
    // The page view begins where the index panel and the splitter bar end: 301 + 3 = 304.
    QCOMPARE(MainForm->ViewPanel->x(), 304);
    QCOMPARE(MainForm->ChapterTopPanel->height(), 24);
    // The button covers x 281 to 299 in a panel 301 wide, which leaves one pixel free at its
    // right. splitterLimits checks that this distance is kept at other widths.
    QCOMPARE(MainForm->CloseChapterBtn->geometry(), QRect(281, 3, 19, 17));
    // Read aloud by what it does, not by its caption "X" (the README's name).
    QCOMPARE(QAccessible::queryAccessibleInterface(MainForm->CloseChapterBtn)->text(QAccessible::Name),
             u"Close index"_s);
    QCOMPARE(MainForm->ListView1->columnWidth(0), 50);

    struct Expected {
        TExplorerButton *button;
        const char *caption;
        int left;
        int width;
    };
    // Buttons of one group touch and groups are 8 pixels apart: Home ends at 65 and Back starts at
    // 73, while Back ends at 73 + 65 = 138, where Forward starts. The blank before "&Chapters" is
    // part of the stored caption.
    const Expected buttons[] = {
        {MainForm->HomeBtn, "&Home", 0, 65},         {MainForm->BackBtn, "&Back", 73, 65},
        {MainForm->ForwardBtn, "&Forward", 138, 64}, {MainForm->ChapterBtn, " &Chapters", 210, 88},
        {MainForm->SearchBtn, "&Search", 298, 64},   {MainForm->InformationBtn, "&Information", 362, 88},
        {MainForm->GotoBtn, "&Goto", 458, 64},       {MainForm->HelpBtn, "&Help", 530, 64},
    };
    for (const Expected &expected : buttons) {
        QCOMPARE(expected.button->text(), QString::fromUtf8(expected.caption));
        QCOMPARE(expected.button->x(), expected.left);
        QCOMPARE(expected.button->width(), expected.width);
        QCOMPARE(expected.button->height(), 41);
        QCOMPARE(expected.button->captionColor(), QColor(128, 128, 0));
        // The Goto button alone has a picture of 17 x 17; the others have 16 x 16.
        QCOMPARE(expected.button->pictureSize(), expected.button == MainForm->GotoBtn ? QSize(17, 17) : QSize(16, 16));
    }
    // The button stays pressed as long as the index is shown.
    QVERIFY(MainForm->ChapterBtn->Down());
    QVERIFY(!MainForm->GotoBtn->disabledPicture().isNull());

    const QList<QAction *> menus = MainForm->MainMenu->actions();
    QStringList titles;
    for (QAction *menu : menus)
        titles.append(menu->text());
    QCOMPARE(titles, QStringList({u"&File"_s, u"&View"_s, u"&Options"_s, u"&Help"_s}));
    QStringList viewItems;
    // Separators are written as "-", so one list comparison checks both the items and where the
    // dividing lines fall.
    for (QAction *item : MainForm->MainView->actions())
        viewItems.append(item->isSeparator() ? u"-"_s : item->text());
    // The stored items come first; the text size and night view items
    // follow them (tst_readingcomfort).
    QCOMPARE(viewItems.mid(0, 5),
             QStringList({u"&Toolbar"_s, u"&Chapters Index"_s, u"-"_s, u"&Chapter Information"_s, u"-"_s}));
    QVERIFY(MainForm->MainToolbar->isChecked());
    QVERIFY(MainForm->MainChapters->isChecked());
    // The stored layout's items take no key of their own (the text size
    // items, which the layout does not hold, take theirs).
    const QList<QAction *> textSizeItems{MainForm->readerChoices()->largerTextItem(),
                                         MainForm->readerChoices()->smallerTextItem(),
                                         MainForm->readerChoices()->actualSizeItem()};
    // The search goes through all the window's descendants, so it covers the items inside each
    // menu as well as the window's own.
    for (QAction *item : MainForm->findChildren<QAction *>()) {
        if (!textSizeItems.contains(item))
            QVERIFY2(item->shortcut().isEmpty(), qPrintable(item->objectName()));
    }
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
    // Asked before drawing, because an icon without this size would quietly scale down a larger
    // picture.
    QVERIFY(icon.availableSizes().contains(QSize(size, size)));
    // Compared premultiplied, as the icon keeps its pixmaps, so that the
    // rounding of half-transparent edges is the same on both sides.
    const QImage drawn =
        icon.pixmap(QSize(size, size), 1.0).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage installed = QImage(QString::fromLatin1(FORMS_DIR "/MainForm/WindowIcon%1.png").arg(size))
                                 .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // A file that cannot be read gives an empty image of size 0 x 0, which stops the test here
    // rather than at a puzzling picture comparison.
    QCOMPARE(installed.size(), QSize(size, size));
    QCOMPARE(drawn, installed);
}

void TestMainForm::selectRowAndFocusList(int row)
{
    TListView *list = MainForm->ListView1;
    // Selecting from code moves the selection but not the list's current item, from which the
    // arrow keys start. A test that goes on with the arrow keys must set the current item itself,
    // as arrowKeysRequestEveryRow does.
    list->selectRow(list->topLevelItem(row));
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
    // With the list scrolled to the top row 114 is out of sight, so any scrolling caused by the
    // selection would show.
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
    // Scrolled to the top and the current item noted before the click, so that the checks at the
    // end can tell whether the button moved either of them.
    list->verticalScrollBar()->setValue(0);
    const QModelIndex focusMark = list->currentIndex();
    // Attached after the starting row is selected, so that row's own request is not counted.
    QSignalSpy requests(MainForm->WebBrowser_V11, &TWebBrowser::BeforeNavigate2);

    button->click();

    if (toRow < 0) {
        QCOMPARE(selectedRow(), fromRow);
        QCOMPARE(requests.count(), 0);
        // A button with nothing to do leaves the focus where it was. After a step it takes the
        // focus itself, as checked further down.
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
    MainForm->ListView1->selectRow(MainForm->ListView1->topLevelItem(fromRow == 0 ? 1 : 0));
    QTRY_COMPARE_WITH_TIMEOUT(browser->ReadyState(), int(TWebBrowser::READYSTATE_COMPLETE), 20000);
    selectRowAndFocusList(fromRow);
    // The starting page has to be complete before the spies are attached, or its own load would be
    // counted as the result of the click.
    QTRY_COMPARE_WITH_TIMEOUT(browser->ReadyState(), int(TWebBrowser::READYSTATE_COMPLETE), 20000);
    QSignalSpy requests(browser, &TWebBrowser::BeforeNavigate2);
    QSignalSpy loads(browser->page(), &QWebEnginePage::loadStarted);

    // For the list the target is its viewport, the widget inside a scrolling view that receives
    // the mouse.
    QWidget *target = overPage ? browser->focusProxy() : MainForm->ListView1->viewport();
    QTest::mouseClick(target, button, Qt::NoModifier, QPoint(target->width() / 2, 40));

    if (toRow < 0) {
        QCOMPARE(selectedRow(), fromRow);
        QCOMPARE(requests.count(), 0);
        QVERIFY(!MainForm->BackBtn->hasFocus() && !MainForm->ForwardBtn->hasFocus());
        // Nor does the page engine step back or forward on its own. Nothing
        // reports a step not taken, so it is given half a second.
        QTest::qWait(500);
        QCOMPARE(loads.count(), 0);
        QCOMPARE(browser->url(), QUrl(pageAddress(fromRow)));
        return;
    }
    QCOMPARE(selectedRow(), toRow);
    QCOMPARE(requestedAddresses(requests), QStringList({pageAddress(toRow)}));
    // The side button behaves as a press of the toolbar button, so that button takes the focus.
    QVERIFY((button == Qt::BackButton ? MainForm->BackBtn : MainForm->ForwardBtn)->hasFocus());
    QTRY_COMPARE_WITH_TIMEOUT(browser->ReadyState(), int(TWebBrowser::READYSTATE_COMPLETE), 20000);
    QCOMPARE(browser->url(), QUrl(pageAddress(toRow)));
    // Exactly one load, the page the index asked for. A step by the engine through its own history
    // would add another.
    QCOMPARE(loads.count(), 1);
}

void TestMainForm::pageFollowsIndexAfterSideButtonsOverPage()
{
    // A few chapters visited, then back four times over the page: the index
    // steps back four rows and the page, the information and a goto all
    // follow it.
    TWebBrowser *browser = MainForm->WebBrowser_V11;
    for (int row : {110, 111, 112, 113}) {
        MainForm->ListView1->selectRow(MainForm->ListView1->topLevelItem(row));
        QTRY_COMPARE_WITH_TIMEOUT(browser->ReadyState(), int(TWebBrowser::READYSTATE_COMPLETE), 20000);
    }
    QWidget *page = browser->focusProxy();
    for (int press = 1; press <= 4; ++press) {
        QTest::mouseClick(page, Qt::BackButton, Qt::NoModifier, QPoint(page->width() / 2, 40));
        // The index has moved by the time the click returns, while the page follows later and is
        // waited for. The four presses give rows 112, 111, 110 and 109.
        QCOMPARE(selectedRow(), 113 - press);
        QTRY_COMPARE_WITH_TIMEOUT(browser->ReadyState(), int(TWebBrowser::READYSTATE_COMPLETE), 20000);
    }
    QCOMPARE(browser->url(), QUrl(pageAddress(109)));
    QVERIFY(evaluateInPage(browser->page(), u"document.body.innerText"_s).toString().contains(u"-Surah 109-"_s));

    const InformationShown seen = runInformationCommand([] { MainForm->InformationBtn->click(); });
    QVERIFY(seen.shown);
    QCOMPARE(seen.heading, MainForm->ListView1->topLevelItem(109)->text(1));

    // The goto names the chapter already shown, so the row and the address stay as they are and
    // only the place selected in the page tells that it worked.
    runGotoCommand(u"109"_s, u"3"_s);
    QCOMPARE(selectedRow(), 109);
    QCOMPARE(browser->url(), QUrl(pageAddress(109)));
    QCOMPARE(evaluateInPage(browser->page(), u"window.getSelection().toString()"_s).toString(), u"[109:3]"_s);
}

void TestMainForm::selectingTheSelectedRowRequestsNothing()
{
    TListView *list = MainForm->ListView1;
    list->selectRow(list->topLevelItem(7));
    // The first selection makes sure row 7 is selected and comes before the spy, whose count
    // therefore covers the second selection alone.
    QSignalSpy requests(MainForm->WebBrowser_V11, &TWebBrowser::BeforeNavigate2);
    list->selectRow(list->topLevelItem(7));
    QCOMPARE(requests.count(), 0);
}

void TestMainForm::arrowKeysRequestEveryRow()
{
    TListView *list = MainForm->ListView1;
    // The arrow keys start from the current item, not from the selection. Without this the first
    // Down could start from any row an earlier test left current; with it Down leads from 3 to 4.
    list->setCurrentItem(list->topLevelItem(3));
    selectRowAndFocusList(3);
    QSignalSpy requests(MainForm->WebBrowser_V11, &TWebBrowser::BeforeNavigate2);
    for (const auto &[key, row] : {std::pair{Qt::Key_Down, 4}, {Qt::Key_Down, 5}, {Qt::Key_Up, 4}}) {
        // Cleared before each key, so that the comparison below sees the requests of one key press
        // only.
        requests.clear();
        QTest::keyClick(list, key);
        QCOMPARE(selectedRow(), row);
        // Only the new row's page: the row left behind is not asked for
        // again on the way.
        QCOMPARE(requestedAddresses(requests), QStringList{pageAddress(row)});
    }
    // A click likewise.
    requests.clear();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualItemRect(list->topLevelItem(6)).center());
    QCOMPARE(selectedRow(), 6);
    QCOMPARE(requestedAddresses(requests), QStringList{pageAddress(6)});
    // Waits for the last page, then checks by its title that the page shown is the one for the row
    // clicked.
    QTRY_COMPARE_WITH_TIMEOUT(MainForm->WebBrowser_V11->ReadyState(), int(TWebBrowser::READYSTATE_COMPLETE), 20000);
    QCOMPARE(evaluateInPage(MainForm->WebBrowser_V11->page(), u"document.title"_s).toString(),
             u"Al-An'âm - Livestock"_s);
}

void TestMainForm::completedPageClearsEveryToolbarHighlight()
{
    const QList<TExplorerButton *> toolbar = {MainForm->HomeBtn,    MainForm->BackBtn,   MainForm->ForwardBtn,
                                              MainForm->ChapterBtn, MainForm->SearchBtn, MainForm->InformationBtn,
                                              MainForm->GotoBtn,    MainForm->HelpBtn};
    QStringList cleared;
    QList<QMetaObject::Connection> connections;
    for (TExplorerButton *button : toolbar) {
        makeHot(button);
        // Makes sure the highlight is really on, as clearing it could not be observed otherwise.
        QVERIFY(button->isHot());
        connections.append(connect(button, &TExplorerButton::MouseLeave, this,
                                   [&cleared, button] { cleared.append(button->objectName()); }));
    }
    // The index's close button is not on the toolbar. It is highlighted as well, to show that a
    // completed page leaves it alone.
    makeHot(MainForm->CloseChapterBtn);

    QSignalSpy completed(MainForm->WebBrowser_V11, &TWebBrowser::NavigateComplete2);
    MainForm->ListView1->selectRow(MainForm->ListView1->topLevelItem(9));
    QVERIFY(completed.wait(20000));

    // The connected functions write into the local list, so they are detached before that list
    // goes out of use and before the results are compared.
    for (const QMetaObject::Connection &connection : connections)
        disconnect(connection);
    for (TExplorerButton *button : toolbar)
        QVERIFY2(!button->isHot(), qPrintable(button->objectName()));
    // Only the first eight entries are compared, in toolbar order, so buttons reporting again
    // afterwards do not matter.
    QCOMPARE(cleared.mid(0, 8),
             QStringList({u"HomeBtn"_s, u"BackBtn"_s, u"ForwardBtn"_s, u"ChapterBtn"_s, u"SearchBtn"_s,
                          u"InformationBtn"_s, u"GotoBtn"_s, u"HelpBtn"_s}));
    QVERIFY(MainForm->CloseChapterBtn->isHot());
    // The completed page left this highlight on, so it is removed here for the tests that follow.
    MainForm->CloseChapterBtn->ClearHotState();
}

void TestMainForm::indexToggles_data()
{
    QTest::addColumn<QString>("hideWith");
    QTest::addColumn<QString>("showWith");
    QTest::newRow("button, then menu") << "button"
                                       << "menu";
    QTest::newRow("menu, then button") << "menu"
                                       << "button";
    // The X lies on the panel it hides, so it appears only as a way of hiding.
    QTest::newRow("X, then menu") << "X"
                                  << "menu";
    QTest::newRow("X, then button") << "X"
                                    << "button";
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
    // A splitter's handle 0 is never shown; handle 1 is the bar between its first and second
    // widget, here the index and the page view.
    QSplitterHandle *bar = MainForm->Splitter1->handle(1);
    // A width other than the usual 301 shows that the index comes back as the reader left it, not
    // at its stored width.
    dragSplitterBar({340});
    QCOMPARE(MainForm->ChapterPanel->width(), 340);

    toggleWith(hideWith);
    QVERIFY(!MainForm->ChapterPanel->isVisible());
    QVERIFY(!bar->isVisible());
    QVERIFY(!MainForm->ChapterBtn->Down());
    QVERIFY(!MainForm->MainChapters->isChecked());
    // With the index and the bar gone the page view fills the whole splitter. The layout may
    // change only when events are processed, so the geometry is waited for.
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

    // The usual width is put back for the next data row and the tests after it.
    dragSplitterBar({301});
    QCOMPARE(MainForm->ChapterPanel->width(), 301);
}

void TestMainForm::toolbarToggleKeepsIndexState()
{
    const int panelTop = MainForm->MainPanel->y();
    MainForm->MainToolbar->trigger();
    QVERIFY(MainForm->CoolBar->isHidden());
    QVERIFY(!MainForm->MainToolbar->isChecked());
    // A hidden toolbar keeps its last height, so the main panel must have moved up by exactly that
    // much.
    QTRY_COMPARE(MainForm->MainPanel->y(), panelTop - MainForm->CoolBar->height());

    // The index is switched off while the toolbar is hidden, so that bringing the toolbar back can
    // be seen not to press the Chapters button again.
    MainForm->MainChapters->trigger();
    QVERIFY(!MainForm->ChapterPanel->isVisible());
    QVERIFY(!MainForm->ChapterBtn->Down());

    MainForm->MainToolbar->trigger();
    QVERIFY(MainForm->CoolBar->isVisible());
    QVERIFY(MainForm->MainToolbar->isChecked());
    QVERIFY(!MainForm->ChapterBtn->Down());
    QTRY_COMPARE(MainForm->MainPanel->y(), panelTop);

    // Shows the index again, as the next tests need it.
    MainForm->MainChapters->trigger();
    QVERIFY(MainForm->ChapterPanel->isVisible());
    QVERIFY(MainForm->ChapterBtn->Down());
}

void TestMainForm::splitterLimits()
{
    TListView *list = MainForm->ListView1;
    const auto closeButtonInPlace = [] {
        // The right edge of a QRect is its left plus its width less one. At the usual width that
        // is 281 + 19 - 1 = 299, two less than the panel's 301; the same distance must hold at
        // every width dragged to.
        return MainForm->CloseChapterBtn->geometry().right() == MainForm->ChapterPanel->width() - 2
            && MainForm->CloseChapterBtn->y() == 3;
    };
    struct Step {
        QList<int> moves;
        int width;
    };
    // The panel accepts widths from 201 to 459. Each step starts at the width the one before left,
    // so the refused 200 stays at 201 and the refused 460 at 459. In {300, 700} the first move is
    // accepted and the second refused, giving 300. The last step puts back 301.
    const Step steps[] = {
        {{250}, 250},      {{201}, 201}, {{200}, 201}, // 200 is refused
        {{260, 120}, 260}, // a jump past the limit stays at the last width accepted
        {{459}, 459},      {{460}, 459}, {{300, 700}, 300}, {{301}, 301},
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
    QTest::addColumn<int>("expectedRow"); // -1: selection unchanged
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
    // Row 5 has a neighbour on both sides and is not the home row, so Home, Back and Forward lead
    // to three different rows: 0, 4 and 6.
    selectRowAndFocusList(5);

    QTest::keyClick(MainForm->ListView1, Qt::Key(key), Qt::AltModifier);

    QCOMPARE(selectedRow(), expectedRow < 0 ? 5 : expectedRow);
    // Of the letters tried only C changes the index: it hides the panel and releases its button.
    // The click below shows it again, so that the next data row starts with the index visible.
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
    // An open menu takes the keyboard and mouse for itself, so it is closed, and seen to be gone,
    // before the next test.
    QApplication::activePopupWidget()->close();
    QTRY_VERIFY(!QApplication::activePopupWidget());
}

void TestMainForm::defaultErrorReport_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("a full stop is added") << "The page view cannot open it"
                                          << "The page view cannot open it.";
    QTest::newRow("one full stop is enough") << "Nothing to show."
                                             << "Nothing to show.";
    QTest::newRow("Windows-1252 text") << QString::fromUtf8("'Fâtihah' is not a valid integer value")
                                       << QString::fromUtf8("'Fâtihah' is not a valid integer value.");
}

void TestMainForm::defaultErrorReport()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    // An exception carries plain bytes, so the message is turned into Windows-1252 first, and the
    // report has to turn it back. The result is used without a check, which holds only for
    // messages made of characters that encoding has, as those above are.
    const std::string bytes = *Cp1252::fromUnicode(message);
    MessageBoxProbe probe;
    bool carriedOn = false;
    // Thrown from a timer, the exception leaves a slot called by the event loop, not this
    // function, and so arrives where the application reports errors. The probe already exists by
    // then, because the timer cannot fire before events are processed.
    QTimer::singleShot(0, this, [bytes] { throw std::runtime_error(bytes); });
    // A second, later event shows that the program goes on handling events after the failure.
    QTimer::singleShot(50, this, [&carriedOn] { carriedOn = true; });

    QTRY_VERIFY(probe.seen);
    QCOMPARE(probe.title, u"Velmora"_s);
    QCOMPARE(probe.icon, QMessageBox::Critical);
    QCOMPARE(probe.text, shown);
    QCOMPARE(probe.buttons, QStringList({u"OK"_s}));
    QTRY_VERIFY(carriedOn);
}

void TestMainForm::failureInPageCompleteHandlerIsReported()
{
    // The page view raises its completion from inside the page engine; a
    // failure there still reaches the report, and the engine goes on.
    const auto connection = connect(MainForm->WebBrowser_V11, &TWebBrowser::NavigateComplete2, this,
                                    [] { throw std::runtime_error("Handler failed"); });
    MessageBoxProbe probe;
    MainForm->ListView1->selectRow(MainForm->ListView1->topLevelItem(11));
    QTRY_VERIFY_WITH_TIMEOUT(probe.seen, 20000);
    // Detached before the next page is requested, or its completion would throw again.
    disconnect(connection);
    QCOMPARE(probe.title, u"Velmora"_s);
    QCOMPARE(probe.text, u"Handler failed."_s);

    // Another page, requested after the failure, must still complete.
    QSignalSpy completed(MainForm->WebBrowser_V11, &TWebBrowser::NavigateComplete2);
    MainForm->ListView1->selectRow(MainForm->ListView1->topLevelItem(12));
    QVERIFY(completed.wait(20000));
}

void TestMainForm::rightClickInPageShowsNoMenu()
{
    QCOMPARE(shownDocumentHandler(), UIHandler.get());
    // The document asks the window's handler through one that tells when it
    // is asked: the page engine asks after the click, in its own time.
    const TComPtr<TAskedHandler> asked(new TAskedHandler(UIHandler.get()));
    const auto customDoc = TComPtr<ICustomDoc>::query(MainForm->WebBrowser_V11->documentObject().get());
    // The document now consults the counting handler, which passes the menu question to the
    // window's own.
    customDoc->SetUIHandler(asked.get());
    MenuCounter menus;
    rightClickInPage();
    // Waits until the page has really asked. Before that, seeing no menu would prove nothing, as
    // the click might not have been handled yet.
    QTRY_COMPARE(asked->asked, 1);
    QCOMPARE(menus.shown, 0);
    QVERIFY(!QApplication::activePopupWidget());
    // The window's own handler is put back; otherwise this document would go on consulting the
    // counting one.
    customDoc->SetUIHandler(UIHandler.get());
}

void TestMainForm::closingLeavesHandlerWithShownDocument()
{
    // Closing the last window normally makes the application quit, but this test and those after
    // it still need events processed.
    QApplication::setQuitOnLastWindowClosed(false);
    // Kept as a plain pointer, since closing the window empties UIHandler. It adds nothing to the
    // reference count checked below, and it stays valid because the shown document still holds the
    // handler.
    TDocHostUIHandler *handler = UIHandler.get();
    QCOMPARE(shownDocumentHandler(), handler);
    // Held by the window and by the document shown.
    QCOMPARE(handler->RefCount(), ULONG(2));
    MainForm->close();
    // Closing gives up the window's reference only: the count falls from 2 to 1 and the document
    // keeps consulting the same handler.
    QVERIFY(!UIHandler);
    QCOMPARE(shownDocumentHandler(), handler);
    QCOMPARE(handler->RefCount(), ULONG(1));

    // Shown again, the window's new pages have no handler to consult.
    MainForm->show();
    QVERIFY(QTest::qWaitForWindowActive(MainForm));
    const quint64 before = MainForm->WebBrowser_V11->documentNumber();
    // Row 3, or row 4 if 3 is already selected: selecting the selected row would request no page,
    // and the wait below would run out.
    MainForm->ListView1->selectRow(MainForm->ListView1->topLevelItem(selectedRow() == 3 ? 4 : 3));
    // Document numbers rise with each new document, so a greater one means that the old document,
    // which still has its handler, is no longer the one examined.
    QTRY_VERIFY_WITH_TIMEOUT(MainForm->WebBrowser_V11->documentNumber() > before, 20000);
    QCOMPARE(shownDocumentHandler(), nullptr);
}

void TestMainForm::minimisedStartShowsOnRestore()
{
    TMainForm form;
    // The switches become a show command, and that command decides how the window first appears.
    showWindow(&form, startShowCommand({u"velmora"_s, u"-iconic"_s}));
    QVERIFY(form.isMinimized());
    // While minimised the window has not begun its start-up; the timer starts when the window is
    // restored.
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
        // Attached after the new window has asked for its first home page, so it counts only what
        // the click and the timer request.
        QSignalSpy requests(form.WebBrowser_V11, &TWebBrowser::BeforeNavigate2);

        // The reader clicks chapter 5 before the timer has fired.
        TListView *list = form.ListView1;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                          list->visualItemRect(list->topLevelItem(5)).center());
        // Confirms that the click came before the timer fired, which is the case this test is
        // about.
        QVERIFY(form.Timer->isActive());
        QCOMPARE(list->indexOfTopLevelItem(list->Selected()), 5);

        // The timer still lays the window out again, and leaves the choice.
        QTRY_VERIFY_WITH_TIMEOUT(!form.Timer->isActive(), 5000);
        QCOMPARE(form.height(), storedHeight + 1);
        QCOMPARE(list->indexOfTopLevelItem(list->Selected()), 5);
        QTRY_COMPARE_WITH_TIMEOUT(form.WebBrowser_V11->ReadyState(), int(TWebBrowser::READYSTATE_COMPLETE), 20000);
        // Page 5 is the only page requested: the timer finds a row already selected and does not
        // ask for the home page.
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
    QTest::newRow("nothing asked") << QStringList{u"velmora"_s} << int(ShowCommand::Normal);
    QTest::newRow("iconic") << QStringList{u"velmora"_s, u"-iconic"_s} << int(ShowCommand::Minimized);
    QTest::newRow("maximised") << QStringList{u"velmora"_s, u"--maximized"_s} << int(ShowCommand::Maximized);
    // Switches that do not concern the window's appearance leave the normal command in place.
    QTest::newRow("other switches ignored")
        << QStringList{u"velmora"_s, u"-regserver"_s, u"x"_s} << int(ShowCommand::Normal);
    // The first argument is the program's name and is passed over, so even a name spelt like a
    // switch changes nothing.
    QTest::newRow("the program's own name is no switch") << QStringList{u"-iconic"_s} << int(ShowCommand::Normal);
}

void TestMainForm::showCommandFromSwitches()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, command);
    QCOMPARE(int(::startShowCommand(arguments)), command);
}

int main(int argc, char *argv[])
{
    // The tests run under the program's own application class, whose error report
    // defaultErrorReport checks. The page engine is prepared before the application object is
    // made, as Qt WebEngine needs part of its set-up done by then.
    return runTests<TApplication, TestMainForm>(
        argc, argv, {.beforeApplication = preparePageEngine, .title = QStringLiteral("Velmora")});
}

#include "tst_mainform.moc"
