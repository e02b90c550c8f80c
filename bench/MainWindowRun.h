#pragma once

// The main window as the program shows it, for the benchmarks that time a
// command in it.

#include "Application.h"
#include "Main.h"
#include "PageEngine.h"
#include "Startup.h"

#include <QTest>

#include <benchmark/benchmark.h>

inline void waitForCompletePage()
{
    while (MainForm->WebBrowser_V11->ReadyState() != TWebBrowser::READYSTATE_COMPLETE)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// Clicks a row of the index as a user would, and waits until its page is
// complete.
inline void clickRowAndWait(int row)
{
    TListView *list = MainForm->ListView1;
    const QRect rowArea = list->visualItemRect(list->topLevelItem(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, rowArea.center());
    waitForCompletePage();
}

// Creates and shows the windows, and returns once the start-up timer has
// selected the home row and its page is complete, so that nothing of the
// start-up runs inside a timed iteration.
inline void showMainWindowAtHome()
{
    createWindows();
    MainForm->show();
    QTest::qWait(1500);
    waitForCompletePage();
}

// The whole run of a main-window benchmark program: the application as the
// program starts it, the main window at home, then the benchmarks.
inline int runMainWindowBenchmarks(int argc, char **argv)
{
    preparePageEngine();
    TApplication application(argc, argv);
    TApplication::setTitle(QStringLiteral("Velmora"));
    showMainWindowAtHome();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete MainForm;
    return 0;
}
