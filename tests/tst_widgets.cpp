// The stand-ins for the Windows controls the program relies on: the tool bar
// button with its two-state mode, its highlight and its Alt+letter, and the
// list view's drawing of its texts; what assistive technology reads of the
// buttons and the menu titles; handlers' failures reported where a signal
// called them; and the controls of a window the reader makes larger, and the
// size a window takes to show its text whole.

#include "AccessibleFactory.h"
#include "EdgeAnchoring.h"
#include "ErrorReport.h"
#include "ExplorerButton.h"
#include "ListBox.h"
#include "ListView.h"
#include "MessageBoxProbe.h"
#include "SoftHyphenNames.h"
#include "WholeDocumentSize.h"
#include "WindowPlacement.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QPointer>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTest>
#include <QTextDocument>

// The class holds no data, so the tests share nothing through it: each makes the controls it needs
// and they are gone when it ends. Tests that look at drawing or layout first wait until the window
// is really exposed.
class TestWidgets : public QObject
{
    Q_OBJECT

private slots:
    void failureInHandlerIsReportedWhereSignalCalledIt_data()
    {
        QTest::addColumn<bool>("takesArgument");
        QTest::newRow("a handler that takes no argument") << false;
        QTest::newRow("a handler that takes the signal's argument") << true;
    }

    // An exception thrown in a handler must end in the error message and not travel on through the
    // signal. Both kinds of handler are wrapped by reportingFailures and connected to the same
    // signal, which passes an int; the wrapper has to fit a handler that ignores it too.
    void failureInHandlerIsReportedWhereSignalCalledIt()
    {
        QFETCH(bool, takesArgument);
        QSpinBox spinBox;
        // -1 is a value the handler cannot get here, so the 5 checked at the end proves that the
        // signal's argument came through the wrapper.
        int valueSeen = -1;
        if (takesArgument) {
            connect(&spinBox, &QSpinBox::valueChanged, &spinBox, reportingFailures([&valueSeen](int value) {
                valueSeen = value;
                throw std::runtime_error("No such chapter");
            }));
        } else {
            connect(&spinBox, &QSpinBox::valueChanged, &spinBox,
                    reportingFailures([] { throw std::runtime_error("No such chapter"); }));
        }

        // Called straight from the test, not from an event: nothing but the
        // guard stands between the handler and this frame.
        MessageBoxProbe probe;
        bool escaped = false;
        // The message is shown while setValue is still running, which is why the probe is created
        // before this call.
        try {
            spinBox.setValue(5);
        } catch (...) {
            escaped = true;
        }
        QVERIFY(!escaped);
        // Shown before the signal returned, as the default error report shows it.
        QVERIFY(probe.seen);
        // The default report uses the application's name as its title and ends the exception's
        // text with a full stop: "No such chapter" is shown as "No such chapter.".
        QCOMPARE(probe.title, QApplication::applicationName());
        QCOMPARE(probe.icon, QMessageBox::Critical);
        QCOMPARE(probe.text, QStringLiteral("No such chapter."));
        QCOMPARE(probe.buttons, QStringList({QStringLiteral("OK")}));
        if (takesArgument)
            QCOMPARE(valueSeen, 5);
        // The control goes on working.
        QCOMPARE(spinBox.value(), 5);
    }

    void listViewDrawsSoftHyphensAsHyphens_data()
    {
        QTest::addColumn<QString>("stored");
        // Windows-1252 and Latin-1 agree on every byte of these names.
        for (const auto &[chapter, stored] : softHyphenNames())
            QTest::newRow(QByteArray::number(chapter)) << QString::fromLatin1(stored);
    }

    // Checks the same rule twice: through the text the delegate supplies, and through the pixels
    // of two rows that differ only in the kind of hyphen stored.
    void listViewDrawsSoftHyphensAsHyphens()
    {
        QFETCH(QString, stored);
        QString hyphenated = stored;
        hyphenated.replace(QChar(0x00AD), u'-');
        // A name without a soft hyphen would make the two rows the same from the start, and the
        // comparison of pictures would prove nothing.
        QVERIFY(hyphenated != stored);

        TListView list;
        list.setColumnCount(3);
        list.setRootIsDecorated(false);
        list.resize(400, 200);
        // Rows created with the list as parent belong to it and are deleted with it.
        auto *storedRow = new QTreeWidgetItem(&list, {QStringLiteral("1"), stored, QStringLiteral("English")});
        auto *plainRow = new QTreeWidgetItem(&list, {QStringLiteral("1"), hyphenated, QStringLiteral("English")});
        // The focus mark and the selection go to a third row.
        list.setCurrentItem(new QTreeWidgetItem(&list, {QStringLiteral("2"), QStringLiteral("Other")}));
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));

        // The row keeps the catalogue's text; only the drawing shows a hyphen.
        QCOMPARE(storedRow->text(1), stored);
        // The delegate is where the hyphen is put in for drawing. The cast is checked because
        // displayText belongs to QStyledItemDelegate and not to the general delegate class.
        const auto *delegate = qobject_cast<QStyledItemDelegate *>(list.itemDelegate());
        QVERIFY(delegate);
        QCOMPARE(delegate->displayText(storedRow->data(1, Qt::DisplayRole), QLocale()), hyphenated);

        // Drawn, the name is the same picture as the name written with a
        // plain hyphen.
        const QRect storedCell = list.visualItemRect(storedRow);
        const QRect plainCell = list.visualItemRect(plainRow);
        // Images of different sizes are never equal, so a difference in the rows' size is reported
        // here under its own cause.
        QCOMPARE(storedCell.size(), plainCell.size());
        // Taken from the viewport, because visualItemRect gives its rectangle in the viewport's
        // coordinates.
        const QImage storedPicture = list.viewport()->grab(storedCell).toImage();
        const QImage plainPicture = list.viewport()->grab(plainCell).toImage();
        QVERIFY(storedPicture == plainPicture);
    }

    // The Change signal must come when the selection has already moved. The handler therefore
    // notes the selected row at that moment, and the list of notes shows both the row and how many
    // reports there were.
    void listViewReportsAUserActionOnceItIsDone()
    {
        TListView list;
        list.setColumnCount(1);
        list.resize(200, 200);
        for (int row = 0; row < 6; ++row)
            new QTreeWidgetItem(&list, {QString::number(row)});
        // Row 1 is made current before the handler is connected, so this is not noted and the
        // click on row 3 is a real change.
        list.setCurrentItem(list.topLevelItem(1));
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        list.setFocus();

        QList<int> selectedAtChange;
        // Notes -1 when nothing is selected, which a report sent too early could bring about.
        connect(&list, &TListView::Change, &list,
                [&] { selectedAtChange.append(list.Selected() ? list.indexOfTopLevelItem(list.Selected()) : -1); });
        QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier,
                          list.visualItemRect(list.topLevelItem(3)).center());
        QCOMPARE(selectedAtChange, QList<int>{3});
        // Moves from row 3 to row 4. The earlier entry stays in the list, so a second report for
        // the click would show up here as well.
        QTest::keyClick(&list, Qt::Key_Down);
        QCOMPARE(selectedAtChange, QList<int>({3, 4}));
        // Selecting from the program still reports before the call returns.
        list.selectRow(list.topLevelItem(0));
        QCOMPARE(selectedAtChange, QList<int>({3, 4, 0}));
    }

    void groupedButtons_data()
    {
        QTest::addColumn<bool>("allowAllUp");
        QTest::newRow("one must stay down") << false;
        QTest::newRow("all may be up") << true;
    }

    void groupedButtons()
    {
        QFETCH(bool, allowAllUp);
        // Declared before the buttons, so it is destroyed after them. Each button leaves its
        // parent as it goes, and bar never tries to delete an object that lives on the stack.
        QWidget bar;
        TExplorerButton first(&bar), second(&bar), other(&bar);
        for (TExplorerButton *button : {&first, &second}) {
            button->setGroupIndex(1);
            button->setAllowAllUp(allowAllUp);
        }
        // A button of another group that is down from the start; clicks in group 1 must leave it
        // down.
        other.setGroupIndex(2);
        other.setDownState(true);
        QList<bool> downWhenClicked;
        // Records the state as a click handler sees it, which is the state a handler in the
        // program would act on.
        connect(&first, &TExplorerButton::clicked, this, [&] { downWhenClicked.append(first.Down()); });

        first.click();
        QVERIFY(first.Down());
        // Pressing one button of a group releases the one that was down.
        second.click();
        QVERIFY(second.Down());
        QVERIFY(!first.Down());
        QVERIFY(other.Down());

        // second is down at this point, so the first of these clicks brings first down. The next
        // one raises it when all may be up and otherwise leaves it down. With the click at the
        // start this gives true, true and then !allowAllUp.
        first.click();
        first.click();
        // The button has changed state by the time its click is reported.
        QCOMPARE(downWhenClicked, QList<bool>({true, true, !allowAllUp}));
        QCOMPARE(first.Down(), !allowAllUp);
    }

    // No group index is set here, and without one neither a click nor setDownState(true) leaves
    // the button down.
    void plainButtonNeverStaysDown()
    {
        TExplorerButton button;
        button.click();
        button.setDownState(true);
        QVERIFY(!button.Down());
    }

    // The highlight is switched on with a hand-made enter event, so the result does not depend on
    // where the real pointer is.
    void clearHotState()
    {
        TExplorerButton button;
        QSignalSpy leaves(&button, &TExplorerButton::MouseLeave);
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QApplication::sendEvent(&button, &enter);
        QVERIFY(button.isHot());

        button.ClearHotState();
        QVERIFY(!button.isHot());
        QCOMPARE(leaves.count(), 1);
        // Also when nothing was lit, as for every button after a page loads.
        button.ClearHotState();
        QCOMPARE(leaves.count(), 2);

        // A disabled button ignores the pointer: the same event that lit it above no longer does.
        button.setEnabled(false);
        QApplication::sendEvent(&button, &enter);
        QVERIFY(!button.isHot());
    }

    void clearHotStateDrawsOnlyALitButton()
    {
        // Every page load clears every button: only one that was lit is
        // drawn again, and that at once.
        struct PaintCounter : QObject {
            // Counts the paint events on their way to the button. It returns false so that the
            // button still receives them and draws as usual.
            int paints = 0;
            bool eventFilter(QObject *, QEvent *event) override
            {
                paints += event->type() == QEvent::Paint;
                return false;
            }
        } counter;
        TExplorerButton button;
        button.resize(64, 41);
        button.show();
        QVERIFY(QTest::qWaitForWindowExposed(&button));
        // The pointer may have entered it as it showed.
        button.ClearHotState();
        // Lets the drawing caused by showing the button finish before the counter is installed, so
        // that none of it is counted.
        QCoreApplication::processEvents();
        button.installEventFilter(&counter);

        button.ClearHotState();
        QCOMPARE(counter.paints, 0);

        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QApplication::sendEvent(&button, &enter);
        // Entering the button causes a repaint of its own. It is carried out here and the count is
        // set back, which leaves only what ClearHotState causes.
        QCoreApplication::processEvents();
        counter.paints = 0;
        button.ClearHotState();
        // No events are processed between the call and this check, so the one paint must have
        // happened inside ClearHotState.
        QCOMPARE(counter.paints, 1);
    }

    // Gives the button two plainly coloured pictures, red for normal and grey for disabled, and
    // looks at the pixels that come out.
    void disabledPicture()
    {
        QPixmap picture(17, 17);
        picture.fill(Qt::red);
        QPixmap greyed(17, 17);
        greyed.fill(Qt::gray);
        TExplorerButton button;
        button.setPicture(picture);
        button.setDisabledPicture(greyed);
        // With 17 by 17 pictures the left margin is (64 - 17) / 2 = 23 in whole numbers and the
        // top margin (41 - 17) / 2 = 12. Adding 8 to each gives the picture's middle pixel.
        button.resize(64, 41);
        button.setEnabled(false);
        const QImage shown = button.grab().toImage();
        // Centred: 23 from the left, 12 from the top.
        QCOMPARE(shown.pixelColor(23 + 8, 12 + 8), QColor(Qt::gray));
        // Every pixel is looked at, so the red picture is noticed even if it was drawn elsewhere
        // or only partly covered.
        bool anyRed = false;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                anyRed = anyRed || shown.pixelColor(x, y) == QColor(Qt::red);
        QVERIFY(!anyRed);
    }

    // Several buttons claim the same letter. The one furthest to the left among those visible and
    // enabled is clicked, and the return value says whether any took the key.
    void acceleratorGoesToTheLeftmostTaker()
    {
        QWidget window;
        // right is created before left, so a choice by order of creation would give the wrong
        // button.
        TExplorerButton right(&window), left(&window), hidden(&window), unrelated(&window);
        right.setText(QStringLiteral("&Help"));
        right.setGeometry(200, 0, 60, 40);
        left.setText(QStringLiteral("&Home"));
        left.setGeometry(100, 0, 60, 40);
        hidden.setText(QStringLiteral("&Hidden"));
        // Furthest left of all, so this button would win if hidden ones were considered.
        hidden.setGeometry(0, 0, 60, 40);
        unrelated.setText(QStringLiteral("&Search"));
        window.show();
        hidden.hide();
        QSignalSpy leftClicks(&left, &TExplorerButton::clicked);
        QSignalSpy rightClicks(&right, &TExplorerButton::clicked);

        QKeyEvent altH(QEvent::ShortcutOverride, Qt::Key_H, Qt::AltModifier, QStringLiteral("h"));
        QVERIFY(TExplorerButton::pressAccelerator(&window, &altH));
        QCOMPARE(leftClicks.count(), 1);
        QCOMPARE(rightClicks.count(), 0);

        // With left disabled the letter passes on to the next button that can take it, the one at
        // 200.
        left.setEnabled(false);
        QVERIFY(TExplorerButton::pressAccelerator(&window, &altH));
        QCOMPARE(rightClicks.count(), 1);

        // Three keys that must be left alone: the letter without Alt, the letter with Ctrl as well
        // as Alt, and a letter no button has. Each must return false and click nothing, as the
        // unchanged count shows.
        QKeyEvent plainH(QEvent::ShortcutOverride, Qt::Key_H, Qt::NoModifier, QStringLiteral("h"));
        QKeyEvent ctrlAltH(QEvent::ShortcutOverride, Qt::Key_H, Qt::AltModifier | Qt::ControlModifier,
                           QStringLiteral("h"));
        QKeyEvent altX(QEvent::ShortcutOverride, Qt::Key_X, Qt::AltModifier, QStringLiteral("x"));
        QVERIFY(!TExplorerButton::pressAccelerator(&window, &plainH));
        QVERIFY(!TExplorerButton::pressAccelerator(&window, &ctrlAltH));
        QVERIFY(!TExplorerButton::pressAccelerator(&window, &altX));
        QCOMPARE(rightClicks.count(), 1);
    }

    // A screen reader is told the Alt+letter that really does something: the
    // button the window gives the letter to, and a menu title only while no
    // button takes its letter.
    void accessibleShortcutsAreTheKeysThatWork()
    {
        // Has to come before the first query: Qt keeps the accessible interface it creates for an
        // object, so one made earlier would go on being used.
        installAccessibleFactory();
        QMainWindow window;
        QMenu *file = window.menuBar()->addMenu(QStringLiteral("&File"));
        QMenu *view = window.menuBar()->addMenu(QStringLiteral("&View"));
        QMenu *help = window.menuBar()->addMenu(QStringLiteral("&Help"));
        // Declared after window and before the buttons, so the buttons go first, then bar, then
        // window. setCentralWidget makes window its parent, but bar has left it by the time window
        // deletes its children.
        QWidget bar;
        window.setCentralWidget(&bar);
        TExplorerButton home(&bar), forward(&bar), helpButton(&bar), hiddenView(&bar), close(&bar);
        // The letters are chosen to collide. H is claimed by two buttons and a menu, F by a button
        // and a menu, and V by a menu and a button that gets hidden.
        home.setText(QStringLiteral("&Home"));
        home.setGeometry(0, 0, 60, 40);
        forward.setText(QStringLiteral("&Forward"));
        forward.setGeometry(60, 0, 60, 40);
        helpButton.setText(QStringLiteral("&Help"));
        helpButton.setGeometry(120, 0, 60, 40);
        hiddenView.setText(QStringLiteral("&View"));
        close.setText(QStringLiteral("X"));
        close.setAccessibleName(QStringLiteral("Close index"));
        window.show();
        hiddenView.hide();

        // Reads the shortcut in the two places where assistive technology can find it. If they
        // disagree the result is "<differ>", which equals none of the expected values, so the
        // comparison fails.
        const auto buttonShortcut = [](TExplorerButton *button) {
            QAccessibleInterface *read = QAccessible::queryAccessibleInterface(button);
            const QString shortcut = read->text(QAccessible::Accelerator);
            const QStringList bindings =
                read->actionInterface()->keyBindingsForAction(QAccessibleActionInterface::pressAction());
            // The press action and the accelerator text say the same.
            return shortcut == bindings.join(QString()) ? shortcut : QStringLiteral("<differ>");
        };
        // A menu title is represented by the menu's action, so the interface is asked for that and
        // not for the menu itself.
        const auto titleShortcut = [](QMenu *menu) {
            return QAccessible::queryAccessibleInterface(menu->menuAction())->text(QAccessible::Accelerator);
        };

        // home lies at 0 and helpButton at 120, so H belongs to home, and neither helpButton nor
        // the Help menu may announce it. F goes to the forward button and not to the File menu.
        // The only button with V is hidden, so the View menu keeps that letter.
        QCOMPARE(buttonShortcut(&home), QStringLiteral("Alt+H"));
        QCOMPARE(buttonShortcut(&forward), QStringLiteral("Alt+F"));
        QCOMPARE(buttonShortcut(&helpButton), QString());
        QCOMPARE(buttonShortcut(&hiddenView), QString());
        QCOMPARE(buttonShortcut(&close), QString());
        QCOMPARE(titleShortcut(file), QString());
        QCOMPARE(titleShortcut(view), QStringLiteral("Alt+V"));
        QCOMPARE(titleShortcut(help), QString());
        QCOMPARE(QAccessible::queryAccessibleInterface(&close)->text(QAccessible::Name), QStringLiteral("Close index"));
        // The name is the button's text without the ampersand, unless an accessible name was set,
        // as it was for close.
        QCOMPARE(QAccessible::queryAccessibleInterface(&home)->text(QAccessible::Name), QStringLiteral("Home"));

        // The menu bar reads its titles through the same interfaces.
        QAccessibleInterface *menuBar = QAccessible::queryAccessibleInterface(window.menuBar());
        QCOMPARE(menuBar->child(0)->text(QAccessible::Name), QStringLiteral("File"));
        QCOMPARE(menuBar->child(0)->text(QAccessible::Accelerator), QString());
        // Asking for a child and then for its position must lead back to the same number, which
        // screen readers use to move along the bar.
        QCOMPARE(menuBar->indexOfChild(menuBar->child(2)), 2);

        // With home disabled, H moves to the next button. The menu still gets nothing, because a
        // button still takes the letter.
        home.setEnabled(false);
        QCOMPARE(buttonShortcut(&helpButton), QStringLiteral("Alt+H"));
        QCOMPARE(titleShortcut(help), QString());

        // Hiding the bar hides every button in it, and only then do the menus have F and H to
        // themselves.
        bar.hide();
        QCOMPARE(buttonShortcut(&helpButton), QString());
        QCOMPARE(titleShortcut(file), QStringLiteral("Alt+F"));
        QCOMPARE(titleShortcut(help), QStringLiteral("Alt+H"));
    }

    void anchoredGeometry_data()
    {
        QTest::addColumn<int>("edges");
        QTest::addColumn<QSize>("growth");
        QTest::addColumn<QRect>("placed");
        // The test function writes this rectangle out again as its input, so the two have to be
        // changed together.
        const QRect designed(10, 20, 100, 40);
        QTest::newRow("anchored to nothing: stays") << 0 << QSize(50, 30) << designed;
        QTest::newRow("left and top: stays") << int(Qt::LeftEdge | Qt::TopEdge) << QSize(50, 30) << designed;
        // The left side moves by the whole growth, 10 + 50 = 60, and the width stays 100.
        QTest::newRow("right alone: moves across") << int(Qt::RightEdge) << QSize(50, 30) << QRect(60, 20, 100, 40);
        QTest::newRow("bottom alone: moves down") << int(Qt::BottomEdge) << QSize(50, 30) << QRect(10, 50, 100, 40);
        // The left side stays at 10 and the width takes the growth, 100 + 50 = 150.
        QTest::newRow("both sides: wider")
            << int(Qt::LeftEdge | Qt::RightEdge) << QSize(50, 30) << QRect(10, 20, 150, 40);
        QTest::newRow("every edge: larger both ways")
            << int(Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge) << QSize(50, 30)
            << QRect(10, 20, 150, 70);
        QTest::newRow("right and bottom: follows the corner")
            << int(Qt::RightEdge | Qt::BottomEdge) << QSize(50, 30) << QRect(60, 50, 100, 40);
        // Negative growth follows the same rules and is not limited at the window's edge: the
        // width is 100 - 50 = 50 and the top 20 - 30 = -10.
        QTest::newRow("window smaller again")
            << int(Qt::LeftEdge | Qt::RightEdge | Qt::BottomEdge) << QSize(-50, -30) << QRect(10, -10, 50, 40);
    }

    void anchoredGeometry()
    {
        QFETCH(int, edges);
        QFETCH(QSize, growth);
        QFETCH(QRect, placed);
        // The leading :: names the free function under test; inside the class the plain name would
        // mean this slot.
        QCOMPARE(::anchoredGeometry(QRect(10, 20, 100, 40), Qt::Edges(edges), growth), placed);
    }

    // A window laid out by position, made larger and smaller again by the
    // reader: the controls inside a tab page follow the page, which follows
    // the window.
    void anchoredControlsFollowTheWindow()
    {
        QWidget window;
        window.resize(300, 200);
        auto *tabs = new QTabWidget(&window);
        tabs->setGeometry(8, 8, 200, 100);
        auto *page = new QWidget;
        tabs->addTab(page, QStringLiteral("Page"));
        auto *field = new QLineEdit(page);
        field->setGeometry(4, 4, 150, 20);
        auto *list = new TListBox(&window);
        list->setGeometry(8, 116, 284, 40);
        auto *button = new QPushButton(QStringLiteral("Close"), &window);
        button->setGeometry(220, 166, 72, 25);
        // Created after the window has its size, because that size becomes the designed one
        // against which growth is measured.
        auto *anchoring = new EdgeAnchoring(&window);
        // field sits in the tab page and not directly in the window, so it can only follow if the
        // page's own growth is passed on to it.
        anchoring->anchor({tabs, field}, Qt::LeftEdge | Qt::RightEdge);
        anchoring->anchor({list}, Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge);
        anchoring->anchor({button}, Qt::RightEdge | Qt::BottomEdge);
        QCOMPARE(anchoring->designedSize(), QSize(300, 200));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Measured after the window is shown, when the tab widget has laid out its page. The same
        // distance after resizing proves that field follows the page.
        const int fieldMargin = page->width() - field->geometry().right();

        // The window grows by 120 and 60. tabs becomes 200 + 120 = 320 wide, list 404 by 100, and
        // button moves to 340, 226.
        window.resize(420, 260);
        QTRY_COMPARE(window.size(), QSize(420, 260));
        QCOMPARE(tabs->geometry(), QRect(8, 8, 320, 100));
        QCOMPARE(field->geometry(), QRect(4, 4, 270, 20));
        QCOMPARE(page->width() - field->geometry().right(), fieldMargin);
        QCOMPARE(list->geometry(), QRect(8, 116, 404, 100));
        QCOMPARE(button->geometry(), QRect(340, 226, 72, 25));

        // Going back must give exactly the first rectangles, with nothing left over from the
        // larger size.
        window.resize(300, 200);
        QTRY_COMPARE(window.size(), QSize(300, 200));
        QCOMPARE(tabs->geometry(), QRect(8, 8, 200, 100));
        QCOMPARE(field->geometry(), QRect(4, 4, 150, 20));
        QCOMPARE(list->geometry(), QRect(8, 116, 284, 40));
        QCOMPARE(button->geometry(), QRect(220, 166, 72, 25));

        // A control gone is passed over.
        delete list;
        // Measured from the designed size again, the growth is 50 and 20, so button goes from 220,
        // 166 to 270, 186.
        window.resize(350, 220);
        QTRY_COMPARE(button->geometry(), QRect(270, 186, 72, 25));
    }

    // Both functions start from the size the window has when they are called: the resizable border
    // makes it the minimum, the fixed border makes it the minimum and the maximum.
    void dialogBorders()
    {
        QWidget resizable;
        resizable.resize(346, 376);
        setResizableDialogBorder(&resizable);
        QCOMPARE(resizable.minimumSize(), QSize(346, 376));
        QCOMPARE(resizable.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
        QVERIFY(!resizable.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        // The width of 200 is raised to the minimum of 346, while the height of 500 is allowed.
        resizable.resize(200, 500);
        QCOMPARE(resizable.size(), QSize(346, 500));

        QWidget fixed;
        fixed.resize(200, 100);
        setDialogBorder(&fixed);
        QCOMPARE(fixed.minimumSize(), QSize(200, 100));
        QCOMPARE(fixed.maximumSize(), QSize(200, 100));
        // Together with the check above this shows that the fixed dialog has no maximize button
        // either.
        QCOMPARE(fixed.windowFlags(), resizable.windowFlags());
    }

    void wholeDocumentSize_data()
    {
        QTest::addColumn<int>("words");
        QTest::addColumn<QSize>("room");
        // What the result must be; nothing when it is only to show the text whole.
        QTest::addColumn<QSize>("exactly");
        QTest::addColumn<bool>("wider");
        const QSize screen(1280, 1000);
        QTest::newRow("a few words: as it is") << 5 << screen << QSize(385, 216) << false;
        // A default QSize is -1 by -1 and so not valid, which sends the row past the exact
        // comparison to the general checks.
        QTest::newRow("a few lines more: taller") << 60 << screen << QSize() << false;
        QTest::newRow("a long text: wider and taller") << 500 << screen << QSize() << true;
        QTest::newRow("more than the screen holds: the whole screen") << 40000 << screen << screen << true;
        // The starting size is kept even where the room is smaller than it, so the result here is
        // larger than the room.
        QTest::newRow("a screen smaller than the window: as it is")
            << 1200 << QSize(300, 200) << QSize(385, 216) << false;
    }

    void wholeDocumentSize()
    {
        QFETCH(int, words);
        QFETCH(QSize, room);
        QFETCH(QSize, exactly);
        QFETCH(bool, wider);

        QTextDocument document;
        QFont font = document.defaultFont();
        // A size in pixels keeps the layout from changing with the screen's resolution.
        font.setPixelSize(16);
        document.setDefaultFont(font);
        QStringList text;
        for (int word = 0; word < words; ++word)
            text << QStringLiteral("verse%1").arg(word % 7);
        document.setPlainText(text.join(u' '));
        // 369 is the starting width of 385 less the 16 that the window needs around the text.
        document.setTextWidth(369);

        const QSize start(385, 216);
        const QSize around(16, 55);
        const QSize size = ::wholeDocumentSize(document, start, around, room);
        // The document shown keeps its layout.
        QCOMPARE(document.textWidth(), 369.0);
        // Rows that name an exact size end here; the checks below are for those where the size
        // depends on the font.
        if (exactly.isValid()) {
            QCOMPARE(size, exactly);
            return;
        }
        QVERIFY(size.height() > start.height());
        QCOMPARE(size.width() > start.width(), wider);
        QVERIFY(size.width() <= room.width() && size.height() <= room.height());
        // Seen whole at that size.
        document.setTextWidth(size.width() - around.width());
        QVERIFY2(
            document.size().height() + around.height() <= size.height(),
            qPrintable(
                QStringLiteral("%1 high in %2x%3").arg(document.size().height()).arg(size.width()).arg(size.height())));
        // Wider only where the width it had would have made it taller than
        // wide, and no taller than wide then.
        if (size.width() > start.width()) {
            // Lays the text out again at the starting width. If the window widened, the text's
            // height there plus 55 must have been more than 385.
            document.setTextWidth(start.width() - around.width());
            QVERIFY(document.size().height() + around.height() > start.width());
            QVERIFY(size.height() <= size.width());
        }
    }

    // Destroying a list box with rows empties its model after the list box's
    // own part is gone; nothing of that part may be reached then (run under
    // the sanitizers, a handler left connected is a use of a destroyed object).
    void listBoxWithRowsIsDestroyedCleanly_data()
    {
        QTest::addColumn<bool>("shown");
        QTest::addColumn<int>("rows");
        QTest::newRow("hidden, rows laid out") << false << 3;
        QTest::newRow("shown, rows waiting for the next frame") << true << 500;
    }

    void listBoxWithRowsIsDestroyedCleanly()
    {
        QFETCH(bool, shown);
        QFETCH(int, rows);
        // Made with new because the test has to destroy it at a chosen moment and look at what
        // happens after.
        auto *listBox = new TListBox;
        // A QPointer turns null when its object is destroyed, so it can tell later whether the
        // model went with the list box.
        QPointer<QAbstractItemModel> model = listBox->model();
        // Shown before the rows are added. No events are processed after that, so the layout of
        // the new rows is still pending when the list box is deleted.
        if (shown) {
            listBox->show();
            QVERIFY(QTest::qWaitForWindowExposed(listBox));
        }
        for (int row = 0; row < rows; ++row)
            listBox->addItem(QStringLiteral("[1:%1]").arg(row + 1));
        QCOMPARE(listBox->count(), rows);
        delete listBox;
        QVERIFY(model.isNull());
        // Nothing of it is left to run later either.
        QCoreApplication::processEvents();
    }
};

// These tests need a QApplication because they create widgets; this macro makes one before it runs
// them.
QTEST_MAIN(TestWidgets)

#include "tst_widgets.moc"
