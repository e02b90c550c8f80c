#include "Application.h"
#include "BusStartEnvironment.h"
#include "CommandLine.h"
#include "ComServ.h"
#include "Main.h"
#include "ProgramInfo.h"
#include "PageEngine.h"
#include "ShowCommand.h"
#include "Startup.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

QStringList commandLine(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

// Writes or removes the class registration and ends, without a window (and
// without needing a display).
int registerOnly(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    try {
        ComServer().Initialize();
    } catch (const std::exception &failure) {
        std::fprintf(stderr, "%s\n", failure.what());
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}

// Answers --help and --version, or refuses an unknown option, before anything
// needs a display; returns -1 when the program is to go on.
int answerCommandLine(const QStringList &arguments)
{
    const CommandLineRequest request = commandLineRequestOf(arguments);
    const QString programPath = arguments.value(0);
    switch (request.kind) {
    case CommandLineRequest::ShowHelp:
        std::fputs(commandLineUsage(programPath).toLocal8Bit().constData(), stdout);
        return EXIT_SUCCESS;
    case CommandLineRequest::ShowVersion:
        std::fputs(commandLineVersion().toLocal8Bit().constData(), stdout);
        return EXIT_SUCCESS;
    case CommandLineRequest::Refuse:
        std::fputs(commandLineRefusal(programPath, request.unknownOption).toLocal8Bit().constData(), stderr);
        return CommandLineUsageError;
    case CommandLineRequest::Run:
        break;
    }
    return -1;
}

} // namespace

int main(int argc, char *argv[])
{
    const QStringList arguments = commandLine(argc, argv);
    if (const int status = answerCommandLine(arguments); status >= 0)
        return status;

    ComServer().SetStartMode(startModeOf(arguments));
    if (ComServer().StartMode() == smRegServer || ComServer().StartMode() == smUnregServer)
        return registerOnly(argc, argv);
    // The bus starts Velmora (-Embedding) with whatever its activation
    // environment holds, set by any program of the session: before the
    // application object reads its display platform and plug-ins, such a
    // start keeps only what a desktop gives.
    if (ComServer().StartMode() == smAutomation)
        leaveOutWhatBusStartRefuses(stderr);

    preparePageEngine();
    TApplication application(argc, argv);
    TApplication::setTitle(QString::fromLatin1(ProgramName));
    // The window's class (WM_CLASS "velmora", "Velmora") and, on Wayland, the
    // desktop entry name tie the running window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QString::fromLatin1(ProgramDesktopId));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(ProgramVersion));
    ComServer().Initialize();

    createWindows();
    const std::unique_ptr<TMainForm> mainForm(MainForm);
    showWindow(MainForm, startShowCommand(QApplication::arguments()));
    return application.exec();
}
