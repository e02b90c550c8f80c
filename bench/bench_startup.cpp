// Wall time from the start of this process to the home page complete in a
// shown main window, as the program starts. The process start is read from
// /proc, so the dynamic loading of Qt and the page engine counts too.

#include "Application.h"
#include "Main.h"
#include "PageEngine.h"
#include "ShowCommand.h"
#include "Startup.h"

#include <QFile>

#include <cstdio>
#include <ctime>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Seconds since boot at which this process started.
double processStartSeconds()
{
    QFile stat(u"/proc/self/stat"_s);
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    // Field 22, counted after the command name in parentheses.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return fields.value(19).toDouble() / double(sysconf(_SC_CLK_TCK));
}

double secondsSinceBoot()
{
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

} // namespace

int main(int argc, char *argv[])
{
    preparePageEngine();
    TApplication application(argc, argv);
    TApplication::setTitle(QStringLiteral("Velmora"));
    createWindows();
    showWindow(MainForm, startShowCommand(QApplication::arguments()));
    while (MainForm->WebBrowser_V11->ReadyState() != TWebBrowser::READYSTATE_COMPLETE)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const double elapsed = secondsSinceBoot() - processStartSeconds();
    std::printf("process start to home page complete: %.0f ms\n", elapsed * 1000);
    delete MainForm;
    return 0;
}
