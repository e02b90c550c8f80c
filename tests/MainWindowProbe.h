#pragma once

// The main window as the window tests drive it: the program's windows made
// as at start, and the commands run as a user would, dialogs answered.

#include "AboutDialog.h"
#include "GotoChapterDialog.h"
#include "InformationDialog.h"
#include "Main.h"
#include "ModalAnswer.h"
#include "PageProbe.h"
#include "SearchDialog.h"
#include "Startup.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QSplitterHandle>
#include <QTest>
#include <QTextBlock>

#include <functional>
#include <string>
#include <vector>

// A name as the program draws it: the catalogue's soft hyphens shown as
// hyphens.
inline QString drawnName(QString stored)
{
    return stored.replace(QChar(0x00AD), u'-');
}

// Makes the program's windows as at start and shows the main window, as far
// as the start-up timer's home row, its page complete and the window
// active. A failure fails the calling test.
inline void startMainWindow()
{
    createWindows();
    MainForm->show();
    QVERIFY(QTest::qWaitForWindowExposed(MainForm));
    QTRY_COMPARE_WITH_TIMEOUT(MainForm->ListView1->Selected(), MainForm->ListView1->topLevelItem(0), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(MainForm->WebBrowser_V11->ReadyState(), int(TWebBrowser::READYSTATE_COMPLETE), 20000);
    MainForm->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(MainForm));
}

inline QString pageAddress(int chapter)
{
    return QStringLiteral("res://Velmora.exe/s%1").arg(chapter);
}

inline int selectedRow()
{
    QTreeWidgetItem *selected = MainForm->ListView1->Selected();
    return selected ? MainForm->ListView1->indexOfTopLevelItem(selected) : -1;
}

inline QStringList requestedAddresses(const QSignalSpy &requests)
{
    QStringList addresses;
    for (const QList<QVariant> &request : requests)
        addresses.append(request.at(1).toString());
    return addresses;
}

inline void makeHot(TExplorerButton *button)
{
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(button, &enter);
}

// Drags the splitter bar as a mouse would: press on the bar, one move to
// each x (in the splitter's coordinates, where the bar's left edge is the
// chapter panel's width), release at the last.
inline void dragSplitterBar(const QList<int> &barPositions)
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

inline VerseInView selectedVerseInView(QWebEnginePage *page)
{
    const QVariantList answer = evaluateInPage(page, QStringLiteral(R"js((() => {
        const row = getSelection().getRangeAt(0).startContainer.parentElement.closest('tr');
        const arabic = document.createRange();
        arabic.selectNodeContents(row.querySelector('font[face="Courier New" i]'));
        const lines = [...arabic.getClientRects()].filter(r => r.width > 0);
        const top = Math.min(...lines.map(r => r.top));
        const first = lines.find(r => r.top === top);
        return [row.getBoundingClientRect().top, first.top, first.bottom, innerHeight, scrollY];
    })())js"))
                                    .toList();
    if (answer.size() != 5)
        return {};
    return {answer[0].toDouble(), answer[1].toDouble(), answer[2].toDouble(), answer[3].toDouble(),
            answer[4].toDouble()};
}

// Checks that the verse selected in the page shows from its first line: its
// row at the top of the view, or, with pageTop, the page at its top and the
// verse's first line in view below it.
inline bool verseShowsFromItsStart(QWebEnginePage *page, bool pageTop)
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
inline void runGotoCommand(const QString &chapter, const QString &verse)
{
    answerModal(
        GotoChapterDlg, [] { QTest::mouseClick(MainForm->GotoBtn, Qt::LeftButton); },
        [&] {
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
inline void runSearchCommand(const QString &text, const std::function<int(std::vector<std::string> &)> &choose)
{
    answerModal(
        SearchDlg, [] { QTest::mouseClick(MainForm->SearchBtn, Qt::LeftButton); },
        [&] {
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
struct InformationShown {
    bool shown = false;
    QString heading;
    QString text;
    QTextCharFormat firstFormat;
};

// Runs trigger, which may show the information dialog, and closes the
// dialog with its Close button once it is up.
inline InformationShown runInformationCommand(const std::function<void()> &trigger)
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
