// The main window's commands, through the real page view and the real
// embedded pages: goto and the verse it brings into view, search and its
// goto, the chapter information, the about box and help.

#include "Application.h"
#include "Cp1252.h"
#include "IntroductionText.h"
#include "MainWindowProbe.h"
#include "MessageBoxProbe.h"
#include "PageEngine.h"
#include "ReadersGuide.h"
#include "Startup.h"
#include "TestMain.h"
#include "VerseRecords.h"

#include <QDir>
#include <QProcess>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTextBrowser>

#include <stdexcept>

using namespace Qt::StringLiterals;

class TestMainCommands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { delete MainForm; }

    void helpOpensTheFileOrTheGuide_data();
    void helpOpensTheFileOrTheGuide();
    void helpStartsOneOpenerAtATime_data();
    void helpStartsOneOpenerAtATime();
    void executeFileBuffers();
    void gotoBringsVerseToTop_data();
    void gotoBringsVerseToTop();
    void locateVerseAsksMarkerOfCompletePage();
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
    void aboutLeavesMainWindowAsItWas();
};

void TestMainCommands::initTestCase()
{
    // The start-up timer selects the home row a second after the window
    // shows; the commands start from there.
    startMainWindow();
}

void TestMainCommands::helpOpensTheFileOrTheGuide_data()
{
    QTest::addColumn<bool>("helpFile");
    // The desktop's opener: "missing", or the status it ends with.
    QTest::addColumn<QString>("opener");
    QTest::addColumn<bool>("guide");
    // Words the message box must hold; empty for no message box.
    QTest::addColumn<QString>("message");

    QTest::newRow("help file, opened") << true << "0" << false << "";
    QTest::newRow("no help file") << false << "0" << true << "";
    QTest::newRow("help file, no program for it") << true << "3" << true << "no program to open this kind of file";
    QTest::newRow("help file, its program fails") << true << "4" << true << "did not open it";
    QTest::newRow("help file, no opener") << true << "missing" << true << "could not be started";
}

void TestMainCommands::helpOpensTheFileOrTheGuide()
{
    QFETCH(bool, helpFile);
    QFETCH(QString, opener);
    QFETCH(bool, guide);
    QFETCH(QString, message);

    // The current folder, with or without Help.chm, and a stand-in for the
    // desktop's opener that notes what it was asked to open.
    QTemporaryDir folder;
    QTemporaryDir bin;
    if (helpFile) {
        QFile file(folder.filePath(QStringLiteral("Help.chm")));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    const QString asked = bin.filePath(QStringLiteral("asked"));
    if (opener != QLatin1String("missing")) {
        QFile script(bin.filePath(QStringLiteral("xdg-open")));
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write(QStringLiteral("#!/bin/sh\necho \"$@\" > '%1'\nexit %2\n").arg(asked, opener).toUtf8());
        script.close();
        QVERIFY(script.setPermissions(script.permissions() | QFileDevice::ExeOwner));
    }
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(bin.path()));
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(folder.path()));
    const auto restore = qScopeGuard([&] {
        qputenv("PATH", path);
        QDir::setCurrent(previous);
        if (auto *shown = MainForm->findChild<ReadersGuide *>())
            shown->close();
    });

    MessageBoxProbe probe;
    MainForm->HelpBtn->click();
    // Until the opener has ended and its end has been looked at.
    QTRY_VERIFY(qApp->findChildren<QProcess *>().isEmpty());
    if (!message.isEmpty())
        QTRY_VERIFY(probe.seen);
    QCoreApplication::processEvents();

    QCOMPARE(QFile::exists(asked), helpFile && opener != QLatin1String("missing"));
    if (QFile::exists(asked)) {
        QFile file(asked);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll().trimmed(), QFile::encodeName(QDir(folder.path()).absoluteFilePath(u"Help.chm"_s)));
    }
    QCOMPARE(probe.seen, !message.isEmpty());
    if (probe.seen) {
        QVERIFY2(probe.text.contains(QLatin1String("Help.chm")) && probe.text.contains(message),
                 qPrintable(probe.text));
        QCOMPARE(probe.icon, QMessageBox::Warning);
    }

    auto *shown = MainForm->findChild<ReadersGuide *>();
    QCOMPARE(shown && shown->isVisible(), guide);
    if (guide) {
        QVERIFY(QTest::qWaitForWindowExposed(shown));
        // The guide covers what a reader looks for, and is drawn: its text
        // area holds ink of the text's colour.
        const QString text = shown->text()->toPlainText();
        for (const char *topic : {"The index", "Home, Back and Forward", "Search", "Goto", "Introductions", "Keys"})
            QVERIFY2(text.contains(QLatin1String(topic)), topic);
        const QImage drawn = shown->text()->viewport()->grab().toImage();
        const QRgb ground = drawn.pixel(drawn.width() - 2, drawn.height() - 2);
        int inked = 0;
        for (int y = 0; y < drawn.height(); ++y) {
            for (int x = 0; x < drawn.width(); ++x)
                inked += drawn.pixel(x, y) != ground;
        }
        QVERIFY2(inked > 2000, qPrintable(QString::number(inked)));
        // Help > Contents, closed first, shows the same window again.
        shown->close();
        MessageBoxProbe again;
        MainForm->MainContents->trigger();
        QTRY_VERIFY(qApp->findChildren<QProcess *>().isEmpty());
        QTRY_VERIFY(shown->isVisible());
        QCOMPARE(again.seen, !message.isEmpty());
        QCOMPARE(MainForm->findChildren<ReadersGuide *>().size(), 1);
    }
}

void TestMainCommands::helpStartsOneOpenerAtATime_data()
{
    // The second command: Help's button again, or Help > Contents.
    QTest::addColumn<bool>("byMenu");
    // Whether the first opener has ended before the second command.
    QTest::addColumn<bool>("firstEnded");
    QTest::addColumn<int>("starts");

    QTest::newRow("Help again while the opener runs") << false << false << 1;
    QTest::newRow("Help > Contents while the opener runs") << true << false << 1;
    QTest::newRow("Help again once the opener has ended") << false << true << 2;
}

void TestMainCommands::helpStartsOneOpenerAtATime()
{
    QFETCH(bool, byMenu);
    QFETCH(bool, firstEnded);
    QFETCH(int, starts);

    // Help.chm in the current folder, and a stand-in for the desktop's
    // opener that notes each start and does not end until it is let go,
    // as an opener that waits for the program it started does.
    QTemporaryDir folder;
    QTemporaryDir bin;
    QFile help(folder.filePath(QStringLiteral("Help.chm")));
    QVERIFY(help.open(QIODevice::WriteOnly));
    help.close();
    const QString started = bin.filePath(QStringLiteral("started"));
    const QString release = bin.filePath(QStringLiteral("release"));
    QFile script(bin.filePath(QStringLiteral("xdg-open")));
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write(QStringLiteral("#!/bin/sh\necho \"$@\" >> '%1'\nwhile [ ! -e '%2' ]; do sleep 0.05; done\n")
                     .arg(started, release)
                     .toUtf8());
    script.close();
    QVERIFY(script.setPermissions(script.permissions() | QFileDevice::ExeOwner));
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(bin.path()) + ':' + path);
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(folder.path()));
    const auto letGo = [&release] { QFile(release).open(QIODevice::WriteOnly); };
    const auto restore = qScopeGuard([&] {
        // Also after a failure, when QTRY_ no longer waits: the next row
        // counts the openers afresh.
        letGo();
        static_cast<void>(QTest::qWaitFor([] { return qApp->findChildren<QProcess *>().isEmpty(); }));
        qputenv("PATH", path);
        QDir::setCurrent(previous);
    });
    const auto openersStarted = [&started] {
        QFile file(started);
        return file.open(QIODevice::ReadOnly) ? int(file.readAll().count('\n')) : 0;
    };
    MainForm->StatusBar1->clearMessage();

    MessageBoxProbe probe;
    MainForm->HelpBtn->click();
    QTRY_COMPARE(openersStarted(), 1);
    if (firstEnded) {
        letGo();
        QTRY_VERIFY(qApp->findChildren<QProcess *>().isEmpty());
        QVERIFY(QFile::remove(release));
    }
    if (byMenu)
        MainForm->MainContents->trigger();
    else
        MainForm->HelpBtn->click();
    // An opener is started, or not, before the command returns.
    QCOMPARE(qApp->findChildren<QProcess *>().size(), 1);
    // The status bar tells why nothing new happens.
    QCOMPARE(MainForm->StatusBar1->currentMessage().contains(QLatin1String("Help.chm")), !firstEnded);

    // Once let go, the openers have ended and each has noted its start.
    letGo();
    QTRY_VERIFY(qApp->findChildren<QProcess *>().isEmpty());
    QCOMPARE(openersStarted(), starts);
    // Each opened the file: neither a failure nor the guide is shown.
    QVERIFY(!probe.seen);
    QVERIFY(!MainForm->findChild<ReadersGuide *>() || !MainForm->findChild<ReadersGuide *>()->isVisible());
}

void TestMainCommands::executeFileBuffers()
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

void TestMainCommands::gotoBringsVerseToTop_data()
{
    QTest::addColumn<int>("shownChapter");
    QTest::addColumn<QString>("chapter");
    QTest::addColumn<QString>("verse");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("selected"); // empty: nothing selected
    QTest::addColumn<bool>("loads");
    QTest::addColumn<bool>("atTop"); // the page at its top

    QTest::newRow("another chapter") << 0 << "2"
                                     << "255" << 2 << "[2:255]" << true << false;
    QTest::newRow("typed with leading zeros") << 0 << "007"
                                              << "05" << 7 << "[7:5]" << true << false;
    // The first verse shows below the chapter's header.
    QTest::newRow("the first verse, not the tenth") << 3 << "12"
                                                    << "1" << 12 << "[12:1]" << true << true;
    QTest::newRow("the first verse, under the invocation") << 0 << "2"
                                                           << "1" << 2 << "[2:1]" << true << true;
    QTest::newRow("the first verse, no invocation") << 0 << "9"
                                                    << "1" << 9 << "[9:1]" << true << true;
    QTest::newRow("a chapter far down the list") << 0 << "068"
                                                 << "2" << 68 << "[68:2]" << true << false;
    QTest::newRow("within the shown chapter") << 2 << "2"
                                              << "10" << 2 << "[2:10]" << false << false;
    QTest::newRow("beyond the chapter's end") << 2 << "1"
                                              << "286" << 1 << QString() << true << true;
    QTest::newRow("beyond the end, shown chapter") << 3 << "3"
                                                   << "250" << 3 << QString() << false << true;
    QTest::newRow("cancelled") << 3 << QString() << QString() << 3 << QString() << false << false;
}

void TestMainCommands::gotoBringsVerseToTop()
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
        MainForm->ListView1->selectRow(MainForm->ListView1->topLevelItem(shownChapter));
        QTRY_COMPARE_WITH_TIMEOUT(browser->ReadyState(), int(TWebBrowser::READYSTATE_COMPLETE), 20000);
    }
    evaluateInPage(browser->page(), u"getSelection().removeAllRanges(); scrollTo(0, 3000); 1"_s);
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
    QCOMPARE(evaluateInPage(browser->page(), u"getSelection().toString()"_s).toString(), selected);
    if (!selected.isEmpty()) {
        // The verse's own marker, its verse shown from its first line.
        QCOMPARE(
            evaluateInPage(browser->page(), u"getSelection().getRangeAt(0).startContainer.parentElement.textContent"_s)
                .toString(),
            selected);
        QVERIFY(verseShowsFromItsStart(browser->page(), atTop));
    }
    if (atTop)
        QCOMPARE(evaluateInPage(browser->page(), u"scrollY"_s).toDouble(), 0.0);
    QCOMPARE(MainForm->focusWidget(),
             chapter.isEmpty() ? static_cast<QWidget *>(MainForm->ListView1) : MainForm->GotoBtn);
}

void TestMainCommands::locateVerseAsksMarkerOfCompletePage()
{
    TWebBrowser *browser = MainForm->WebBrowser_V11;
    MainForm->ListView1->selectRow(MainForm->ListView1->topLevelItem(5));
    QCOMPARE(browser->ReadyState(), int(TWebBrowser::READYSTATE_LOADING));
    const quint64 documentBefore = browser->documentNumber();
    MessageBoxProbe noMessage;

    // A marker that cannot be given counts as not found: the page stays
    // at its top, nothing is said, the button takes the focus.
    int readyStateWhenAsked = -1;
    quint64 documentWhenAsked = 0;
    MainForm->LocateVerse(
        [&]() -> QString {
            readyStateWhenAsked = browser->ReadyState();
            documentWhenAsked = browser->documentNumber();
            throw std::runtime_error("no marker");
        },
        MainForm->SearchBtn);

    QCOMPARE(readyStateWhenAsked, int(TWebBrowser::READYSTATE_COMPLETE));
    QCOMPARE(documentWhenAsked, documentBefore + 1);
    QCOMPARE(evaluateInPage(browser->page(), u"getSelection().toString()"_s).toString(), QString());
    QCOMPARE(evaluateInPage(browser->page(), u"scrollY"_s).toDouble(), 0.0);
    QVERIFY(!noMessage.seen);
    QCOMPARE(MainForm->focusWidget(), MainForm->SearchBtn);
}

void TestMainCommands::closingWindowEndsWaitForPage()
{
    QApplication::setQuitOnLastWindowClosed(false);
    MainForm->ListView1->selectRow(MainForm->ListView1->topLevelItem(9));
    QTimer::singleShot(0, MainForm, &QWidget::close);
    bool asked = false;
    MainForm->LocateVerse(
        [&] {
            asked = true;
            return QStringLiteral("[9:1]");
        },
        MainForm->GotoBtn);
    QVERIFY(!MainForm->isVisible());
    QVERIFY(!asked);

    // Shown again, the window waits for its pages as before.
    MainForm->show();
    QVERIFY(QTest::qWaitForWindowActive(MainForm));
    MainForm->ListView1->selectRow(MainForm->ListView1->topLevelItem(10));
    MainForm->LocateVerse(
        [&] {
            asked = true;
            return QStringLiteral("[10:1]");
        },
        MainForm->GotoBtn);
    QVERIFY(asked);
    QCOMPARE(evaluateInPage(MainForm->WebBrowser_V11->page(), u"getSelection().toString()"_s).toString(), u"[10:1]"_s);
}

void TestMainCommands::searchFillsChapterNamesOnce()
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

void TestMainCommands::searchGotoBringsHitToTop_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("row");
    QTest::addColumn<QByteArray>("record"); // the chosen hit's record made this, when given
    QTest::addColumn<QString>("selected"); // empty: nothing selected

    QTest::newRow("across the separator") << "2|255" << 2 << QByteArray() << "[2:255]";
    QTest::newRow("the first verse of a chapter") << "12|1|" << 12 << QByteArray() << "[12:1]";
    QTest::newRow("far down the list") << "68|40|" << 68 << QByteArray() << "[68:40]";
    // A line that continues the verse before it has text for a verse number.
    QTest::newRow("a line without a verse number")
        << "12|1|" << 12 << QByteArray("12|and the second half of it|") << QString();
    QTest::newRow("cancelled") << "light" << -1 << QByteArray() << QString();
}

void TestMainCommands::searchGotoBringsHitToTop()
{
    QFETCH(QString, text);
    QFETCH(int, row);
    QFETCH(QByteArray, record);
    QFETCH(QString, selected);

    TWebBrowser *browser = MainForm->WebBrowser_V11;
    MainForm->ListView1->selectRow(MainForm->ListView1->topLevelItem(3));
    QTRY_COMPARE_WITH_TIMEOUT(browser->ReadyState(), int(TWebBrowser::READYSTATE_COMPLETE), 20000);
    evaluateInPage(browser->page(), u"getSelection().removeAllRanges(); scrollTo(0, 3000); 1"_s);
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
    QCOMPARE(evaluateInPage(browser->page(), u"getSelection().toString()"_s).toString(), selected);
    if (selected.isEmpty())
        QCOMPARE(evaluateInPage(browser->page(), u"scrollY"_s).toDouble(), 0.0);
    else
        QVERIFY(verseShowsFromItsStart(browser->page(), selected.endsWith(u":1]"_s)));
    QCOMPARE(MainForm->focusWidget(), MainForm->SearchBtn);
}

void TestMainCommands::searchGotoOfNoChapterWarns_data()
{
    QTest::addColumn<QByteArray>("chapterField");
    QTest::newRow("not a number") << QByteArray("abc");
    QTest::newRow("no such row") << QByteArray("115");
    QTest::newRow("negative") << QByteArray("-1");
}

void TestMainCommands::searchGotoOfNoChapterWarns()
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
    QCOMPARE(warning.title, u"Warning"_s);
    QCOMPARE(warning.text, u"An error occured while initializing search option."_s);
    QCOMPARE(warning.icon, QMessageBox::Warning);
    QCOMPARE(warning.buttons, QStringList{u"OK"_s});
    QCOMPARE(selectedRow(), shown);
    // The dialog keeps its hits for the next use.
    QVERIFY(!SearchDlg->Results.empty());
    QVERIFY(SearchDlg->GotoBtn->isEnabled());
}

void TestMainCommands::informationShowsSelectedChapter_data()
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

void TestMainCommands::informationShowsSelectedChapter()
{
    QFETCH(int, row);
    QFETCH(bool, fromMenu);

    TWebBrowser *browser = MainForm->WebBrowser_V11;
    QTreeWidgetItem *item = MainForm->ListView1->topLevelItem(row);
    MainForm->ListView1->selectRow(item);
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

    QVERIFY(!MainForm->InformationBtn->isHot());
    QCOMPARE(selectedRow(), row);
    QCOMPARE(requests.count(), 0);
}

void TestMainCommands::informationWithoutIntroductionReports_data()
{
    QTest::addColumn<int>("row");
    QTest::newRow("a name ending in a blank") << 1;
    QTest::newRow("a name with a soft hyphen") << 20;
}

void TestMainCommands::informationWithoutIntroductionReports()
{
    QFETCH(int, row);
    QTreeWidgetItem *item = MainForm->ListView1->topLevelItem(row);
    MainForm->ListView1->selectRow(item);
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
    QCOMPARE(message.title, u"Information"_s);
    // The message names the chapter with the catalogue's own text.
    QCOMPARE(message.text, QStringLiteral("Failed to display information for surah : ") + item->text(1));
    if (row == 1)
        QVERIFY(message.text.endsWith(u' '));
    else
        QVERIFY(message.text.contains(QChar(0x00AD)));
    QCOMPARE(message.icon, QMessageBox::Information);
    QCOMPARE(message.buttons, QStringList{u"OK"_s});
    QCOMPARE(selectedRow(), row);
}

void TestMainCommands::informationWithoutSelectedRowDoesNothing()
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

void TestMainCommands::aboutLeavesMainWindowAsItWas()
{
    TWebBrowser *browser = MainForm->WebBrowser_V11;
    MainForm->ListView1->selectRow(MainForm->ListView1->topLevelItem(4));
    QTRY_COMPARE_WITH_TIMEOUT(browser->ReadyState(), int(TWebBrowser::READYSTATE_COMPLETE), 20000);
    QSignalSpy requests(browser, &TWebBrowser::BeforeNavigate2);
    makeHot(MainForm->HelpBtn);

    bool shown = false;
    QPoint centre;
    QWidget *focus = nullptr;
    bool openAfterEsc = false;
    bool closedByEnter = false;
    answerModal(
        AboutDlg, [] { MainForm->MainAbout->trigger(); },
        [&] {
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
    QVERIFY(MainForm->HelpBtn->isHot());
    MainForm->HelpBtn->ClearHotState();
}

int main(int argc, char *argv[])
{
    return runTests<TApplication, TestMainCommands>(
        argc, argv, {.beforeApplication = preparePageEngine, .title = QStringLiteral("Velmora")});
}

#include "tst_maincommands.moc"
