// A click on chapter 2's row of the index (the largest page) until the page
// view reports the page complete, in the main window as the program shows
// it. Between iterations the home row is clicked, untimed.

#include "Application.h"
#include "Main.h"
#include "PageEngine.h"
#include "Startup.h"

#include <QTest>

#include <benchmark/benchmark.h>

namespace {

void clickRowAndWait(int row)
{
    TListView *list = MainForm->ListView1;
    const QRect rowArea = list->visualItemRect(list->topLevelItem(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, rowArea.center());
    while (MainForm->WebBrowser_V11->ReadyState() != TWebBrowser::READYSTATE_COMPLETE)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

} // namespace

static void clickChapter2Row(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        clickRowAndWait(0);
        state.ResumeTiming();
        clickRowAndWait(2);
    }
}
BENCHMARK(clickChapter2Row)->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char *argv[])
{
    preparePageEngine();
    TApplication application(argc, argv);
    TApplication::setTitle(QStringLiteral("Velmora"));
    CreateWindows();
    MainForm->show();
    // Past the start-up timer, so that the home row is selected.
    QTest::qWait(1500);
    while (MainForm->WebBrowser_V11->ReadyState() != TWebBrowser::READYSTATE_COMPLETE)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete MainForm;
    return 0;
}
