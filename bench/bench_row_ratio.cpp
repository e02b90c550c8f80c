// A click on chapter 2's row (the largest page) up to the page complete, in
// the main window as the program shows it, against a bare page engine view
// of the same size loading the same page: the same bytes from the same res:
// protocol, with the same font rules and the same page style. The two take
// turns, in one run, so that both see the same machine; between rounds each
// goes back to the home page, untimed.
//
// Prints each one's median and the ratio of the row click to the bare view.
//
// bench_row_ratio night150 does the same with the main window in the night
// view at 150 % text, and the bare view showing the page the same way (the
// same night style sheet, the same zoom): the ratio is then what the
// program's own work around a load costs in that view.
//
// bench_row_ratio translation=CODE does the same in a translation
// (content/Translations.h): the row click loads the chapter's page in it,
// and the bare view loads the same page.

#include "MainWindowRun.h"
#include "PageStyle.h"
#include "ReaderChoices.h"

#include <QTemporaryDir>

#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// A page engine view with nothing of the program's around it but what makes
// it show the same page the same way.
class BareView
{
public:
    BareView(QSize size, bool night150)
    {
        // The profile the program's view uses, with its res: protocol.
        auto *page = new QWebEnginePage(QWebEngineProfile::defaultProfile(), &m_view);
        page->settings()->setDefaultTextEncoding(QStringLiteral("windows-1252"));
        page->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
        addPageStyle(page);
        if (night150) {
            setPageNightView(page, true);
            page->setZoomFactor(1.5);
        }
        m_view.setPage(page);
        QObject::connect(page, &QWebEnginePage::loadFinished, [this] { m_loaded = true; });
        m_view.resize(size);
        m_view.show();
    }

    void load(const QString &address)
    {
        m_loaded = false;
        m_view.load(QUrl(address));
        while (!m_loaded)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }

private:
    QWebEngineView m_view;
    bool m_loaded = false;
};

} // namespace

int main(int argc, char *argv[])
{
    preparePageEngine();
    TApplication application(argc, argv);
    TApplication::setTitle(QStringLiteral("Velmora"));
    // The reader's own settings neither count nor change.
    const QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", settings.path().toLocal8Bit());
    const bool night150 = argc > 1 && qstrcmp(argv[1], "night150") == 0;
    const QString translation =
        argc > 1 && qstrncmp(argv[1], "translation=", 12) == 0 ? QString::fromLatin1(argv[1] + 12) : QString();
    const QString chapterPage =
        QStringLiteral("res://Velmora.exe/s2") + (translation.isEmpty() ? QString() : u'_' + translation);
    showMainWindowAtHome();
    if (!translation.isEmpty()) {
        MainForm->readerChoices()->setTranslation(translation);
        std::printf("chapter 2 in the translation %s\n", qPrintable(translation));
    }
    if (night150) {
        auto *comfort = MainForm->readerChoices();
        comfort->setNightView(true);
        comfort->setTextSize(150);
        QTest::qWait(500);
        std::printf("main window in the night view at 150 %% text\n");
    }
    BareView bare(MainForm->WebBrowser_V11->size(), night150);
    bare.load(QStringLiteral("res://Velmora.exe/s0"));

    constexpr int Rounds = 15;
    std::vector<double> bareTimes, rowTimes;
    for (int round = 0; round < Rounds; ++round) {
        // Each goes first in every other round.
        for (int turn = 0; turn < 2; ++turn) {
            if ((round + turn) % 2 == 0) {
                bare.load(QStringLiteral("res://Velmora.exe/s0"));
                const auto start = Clock::now();
                bare.load(chapterPage);
                bareTimes.push_back(millisecondsSince(start));
            } else {
                clickRowAndWait(0);
                const auto start = Clock::now();
                clickRowAndWait(2);
                rowTimes.push_back(millisecondsSince(start));
            }
        }
    }

    const double bareMedian = median(bareTimes);
    const double rowMedian = median(rowTimes);
    std::printf("bare view, home to chapter 2:  %6.1f ms (median of %d)\n", bareMedian, Rounds);
    std::printf("row click, home to chapter 2:  %6.1f ms (median of %d)\n", rowMedian, Rounds);
    std::printf("row click / bare view:         %6.2f\n", rowMedian / bareMedian);
    delete MainForm;
    return 0;
}
