// The goto command for chapter 2, verse 255 from the home page, until the
// verse's marker is selected at the top of the view: Goto pressed, the dialog
// answered as soon as it shows, the chapter's page loaded and searched.
// Between iterations the home row is selected again, untimed.
//
// Also reported: how much of a processor the program's main thread used
// during the timed part (gui_thread_cpu), most of which is the page engine's
// own work on that thread while the page loads.

#include "GotoChapterDialog.h"
#include "MainWindowRun.h"

#include <QPushButton>
#include <QTimer>

#include <ctime>

namespace {

double threadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

void showHomePage()
{
    MainForm->ListView1->selectRow(MainForm->ListView1->topLevelItem(0));
    waitForCompletePage();
}

// Answers the goto dialog with chapter and verse once it is up.
void answerGotoDialog(const QString &chapter, const QString &verse)
{
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, chapter, verse] {
        if (!GotoChapterDlg->isVisible())
            return;
        GotoChapterDlg->ChapterEdit->setText(chapter);
        GotoChapterDlg->VerseEdit->setText(verse);
        GotoChapterDlg->GoBtn->click();
        poll->deleteLater();
        poll->stop();
    });
    poll->start(0);
}

} // namespace

static void gotoChapter2Verse255(benchmark::State &state)
{
    double cpu = 0;
    double wall = 0;
    for (auto _ : state) {
        state.PauseTiming();
        showHomePage();
        state.ResumeTiming();
        const auto started = std::chrono::steady_clock::now();
        const double cpuAtStart = threadCpuSeconds();
        answerGotoDialog(QStringLiteral("2"), QStringLiteral("255"));
        MainForm->GotoBtn->click();
        cpu += threadCpuSeconds() - cpuAtStart;
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    }
    state.counters["gui_thread_cpu"] = cpu / wall;
}
BENCHMARK(gotoChapter2Verse255)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

int main(int argc, char *argv[])
{
    return runMainWindowBenchmarks(argc, argv);
}
