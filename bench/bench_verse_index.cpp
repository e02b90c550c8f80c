// Reading the embedded verse index into lines, as the search does once at
// start-up.

#include "ResourceStore.h"

#include <benchmark/benchmark.h>

static void readVerseIndexLines(benchmark::State &state)
{
    for (auto _ : state) {
        auto lines = ResourceStore::readLines("search");
        benchmark::DoNotOptimize(lines.data());
    }
    state.SetLabel("6,236 lines");
}
BENCHMARK(readVerseIndexLines)->Unit(benchmark::kMillisecond);
