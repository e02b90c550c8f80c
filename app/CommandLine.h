#pragma once

// What the command line asks of the program before any window exists.
//
// Velmora takes the class server's switches (-RegServer, -UnregServer,
// -Automation, -Embedding, after "-" or "/" and in any case), the desktop's
// -iconic and -maximized, and the options every Qt program takes (-platform,
// -display, -style and the like). --help and --version answer and end, as Qt
// programs do, and need no display; any other option is refused by name with
// exit status 2, so that a mistyped switch never starts the window silently.
// Arguments that are not options are left alone. The page engine takes no
// switches from the command line: "--webEngineArgs" is refused like any
// other unknown option.

#include <QString>
#include <QStringList>

struct CommandLineRequest {
    enum Kind { Run, ShowHelp, ShowVersion, Refuse };
    Kind kind = Run;
    QString unknownOption; // for Refuse: the option as it was given
};

CommandLineRequest commandLineRequestOf(const QStringList &arguments);

// The usage printed by --help, ending in a line feed; `programPath` is how
// the program was called (argv[0]).
QString commandLineUsage(const QString &programPath);

// "Velmora 1.0.0" and a line feed.
QString commandLineVersion();

// The one line that refuses an unknown option.
QString commandLineRefusal(const QString &programPath, const QString &unknownOption);

// Exit status for a refused command line, as for a usage error elsewhere.
inline constexpr int CommandLineUsageError = 2;
