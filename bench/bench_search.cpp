// The search: the matcher alone over every line of the verse index, and Find
// Now in the shown dialog, events processed after every line, until the hits
// are listed. Both search the English for "the", a word most verses hold, and
// the Arabic for الله, the word of 1,746 verses; the Arabic is read for the
// search at the first search for Arabic, which readArabicIndex measures. Find
// Now also searches for words the print spells otherwise than readers type.

#include "Application.h"
#include "ArabicSearch.h"
#include "PageEngine.h"
#include "ResourceStore.h"
#include "SearchDialog.h"
#include "ViewVerseDialog.h"
#include "ZoSearch.h"

#include <QTest>

#include <benchmark/benchmark.h>

namespace {

const QString CommonWord = QStringLiteral("the");
const QString CommonArabicWord = QString::fromUtf8("الله");

void findNow(benchmark::State &state, const QString &text)
{
    for (auto _ : state) {
        state.PauseTiming();
        SearchDlg->ResetBtn->click();
        SearchDlg->SearchEdit->setEditText(text);
        QApplication::processEvents();
        state.ResumeTiming();
        SearchDlg->FindBtn->click();
    }
    state.SetLabel(std::to_string(SearchDlg->ResultListBox->count()) + " hits listed");
}

} // namespace

// As the dialog drives the matcher: the table built anew for every line.
static void matchEveryLine(benchmark::State &state)
{
    const std::vector<std::string> lines = ResourceStore::readLines("search");
    const std::string pattern = CommonWord.toStdString();
    TTZoSearch matcher;
    int hits = 0;
    for (auto _ : state) {
        hits = 0;
        for (const std::string &line : lines) {
            matcher.SetPattern(pattern);
            matcher.SetText(line);
            while (!matcher.AtEnd())
                matcher.FindNext();
            hits += matcher.Found();
        }
        benchmark::DoNotOptimize(hits);
    }
    state.SetLabel(std::to_string(hits) + " of " + std::to_string(lines.size()) + " lines");
}
BENCHMARK(matchEveryLine)->Unit(benchmark::kMillisecond);

static void findNowWholeBook(benchmark::State &state)
{
    findNow(state, CommonWord);
}
BENCHMARK(findNowWholeBook)->Unit(benchmark::kMillisecond)->Iterations(10);

static void readArabicIndex(benchmark::State &state)
{
    std::size_t entries = 0;
    for (auto _ : state)
        entries = readArabicSearchIndex().size();
    state.SetLabel(std::to_string(entries) + " verses");
}
BENCHMARK(readArabicIndex)->Unit(benchmark::kMillisecond)->Iterations(5);

static void matchArabicEveryVerse(benchmark::State &state)
{
    const std::vector<ArabicIndexEntry> index = readArabicSearchIndex();
    std::size_t hits = 0;
    for (auto _ : state) {
        hits = arabicHits(index, CommonArabicWord).size();
        benchmark::DoNotOptimize(hits);
    }
    state.SetLabel(std::to_string(hits) + " of " + std::to_string(index.size()) + " verses");
}
BENCHMARK(matchArabicEveryVerse)->Unit(benchmark::kMillisecond);

// After one search for Arabic, which has read the index.
static void findNowWholeBookArabic(benchmark::State &state)
{
    findNow(state, CommonArabicWord);
}
BENCHMARK(findNowWholeBookArabic)->Unit(benchmark::kMillisecond)->Iterations(10);

// Find Now, whole book, for a word of each kind the print spells otherwise
// than readers type it.
static void findNowSpelledOtherwise(benchmark::State &state, const char *typed)
{
    findNow(state, QString::fromUtf8(typed));
}
BENCHMARK_CAPTURE(findNowSpelledOtherwise, hamzaOverTatweel, "شيئا")->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(findNowSpelledOtherwise, smallHighYeh, "إبراهيم")->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(findNowSpelledOtherwise, alefMaksuraDaggerAlef, "التوراة")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK_CAPTURE(findNowSpelledOtherwise, alefOverWaw, "الربا")->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(findNowSpelledOtherwise, twoDaggerAlefs, "السماوات")->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(findNowSpelledOtherwise, urduKeyboard, "یوم الدین")->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(findNowSpelledOtherwise, pastedWithMarks, "ٱلرَّحۡمَٰنِ ٱلرَّحِيمِ")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

int main(int argc, char *argv[])
{
    preparePageEngine();
    TApplication application(argc, argv);
    SearchDlg = new TSearchDlg;
    ViewVerseDlg = new TViewVerseDlg(SearchDlg);
    std::vector<std::string> names;
    for (int chapter = 0; chapter <= 114; ++chapter)
        names.push_back("Chapter name " + std::to_string(chapter));
    SearchDlg->setChapterNames(std::move(names));
    SearchDlg->show();
    if (!QTest::qWaitForWindowExposed(SearchDlg))
        return 1;
    SearchDlg->SearchEdit->setEditText(CommonArabicWord);
    SearchDlg->FindBtn->click();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
