// From Navigate to chapter 2's page (the largest) until the page view reports
// it complete. Between iterations the view goes back to the small home page,
// untimed.

#include "PageEngine.h"
#include "WebBrowser.h"

#include <QApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

void waitUntilComplete(TWebBrowser &browser)
{
    while (browser.ReadyState() != TWebBrowser::READYSTATE_COMPLETE)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

} // namespace

static void navigateToChapter2(benchmark::State &state)
{
    TWebBrowser browser;
    browser.resize(897 - 304, 599 - 53 - 19);
    browser.show();
    for (auto _ : state) {
        state.PauseTiming();
        browser.Navigate(u"res://Velmora.exe/s0"_s);
        waitUntilComplete(browser);
        state.ResumeTiming();
        browser.Navigate(u"res://Velmora.exe/s2"_s);
        waitUntilComplete(browser);
    }
}
BENCHMARK(navigateToChapter2)->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char *argv[])
{
    preparePageEngine();
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
