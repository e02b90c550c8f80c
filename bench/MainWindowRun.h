#pragma once

// The main window as the program shows it, for the benchmarks that time a
// command in it.

#include "Main.h"
#include "Startup.h"

#include <QTest>

#include <benchmark/benchmark.h>

inline void waitForCompletePage()
{
    while (MainForm->WebBrowser_V11->ReadyState() != TWebBrowser::READYSTATE_COMPLETE)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// Creates and shows the windows, and returns once the start-up timer has
// selected the home row and its page is complete, so that nothing of the
// start-up runs inside a timed iteration.
inline void showMainWindowAtHome()
{
    CreateWindows();
    MainForm->show();
    QTest::qWait(1500);
    waitForCompletePage();
}

inline int runBenchmarks(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete MainForm;
    return 0;
}
