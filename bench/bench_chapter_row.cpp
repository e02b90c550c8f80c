// A click on chapter 2's row of the index (the largest page) until the page
// view reports the page complete, in the main window as the program shows
// it. Between iterations the home row is clicked, untimed.

#include "MainWindowRun.h"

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
    return runMainWindowBenchmarks(argc, argv);
}
