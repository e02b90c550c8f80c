#include "CommandLine.h"

#include "ComServ.h"
#include "ProgramInfo.h"
#include "ShowCommand.h"

#include <QFileInfo>

#include <array>

namespace {

using namespace Qt::StringLiterals;

// The option's name without its one or two dashes and without "=value".
QStringView optionName(const QString &argument)
{
    QStringView name = QStringView(argument).sliced(argument.startsWith(u"--") ? 2 : 1);
    if (const qsizetype equals = name.indexOf(u'='); equals >= 0)
        name = name.first(equals);
    return name;
}

// Options QGuiApplication, QApplication and the X11 platform read from the
// command line (with one dash or two); those in the first list take a value,
// as the next argument or after "=".
constexpr std::array QtOptionsWithValue{"platform"_L1,      "platformpluginpath"_L1,
                                        "platformtheme"_L1, "plugin"_L1,
                                        "qmljsdebugger"_L1, "qwindowgeometry"_L1,
                                        "qwindowicon"_L1,   "qwindowtitle"_L1,
                                        "session"_L1,       "display"_L1,
                                        "geometry"_L1,      "style"_L1,
                                        "stylesheet"_L1,    "name"_L1,
                                        "title"_L1,         "visual"_L1};
constexpr std::array QtFlagOptions{"reverse"_L1, "widgetcount"_L1, "nograb"_L1, "dograb"_L1, "sync"_L1};

template <std::size_t N>
bool isOneOf(QStringView name, const std::array<QLatin1StringView, N> &names)
{
    for (const QLatin1StringView known : names) {
        if (name == known)
            return true;
    }
    return false;
}

QString programFileName(const QString &programPath)
{
    const QString fileName = QFileInfo(programPath).fileName();
    return fileName.isEmpty() ? u"velmora"_s : fileName;
}

} // namespace

CommandLineRequest commandLineRequestOf(const QStringList &arguments)
{
    // The first argument is the program itself.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == u"--")
            break;
        if (startModeSwitchOf(argument) || showCommandSwitchOf(argument))
            continue;
        if (!argument.startsWith(u'-') || argument == u"-")
            continue; // not an option; the program takes no files and ignores it
        if (argument == u"-h" || argument == u"--help" || argument == u"-?")
            return {CommandLineRequest::ShowHelp, {}};
        if (argument == u"-v" || argument == u"--version")
            return {CommandLineRequest::ShowVersion, {}};
        const QStringView name = optionName(argument);
        const bool hasValue = argument.contains(u'=');
        if (isOneOf(name, QtOptionsWithValue)) {
            if (!hasValue)
                ++i; // its value
            continue;
        }
        if (!hasValue && isOneOf(name, QtFlagOptions))
            continue;
        return {CommandLineRequest::Refuse, argument};
    }
    return {};
}

QString commandLineUsage(const QString &programPath)
{
    const QString program = programFileName(programPath);
    return u"Usage: "_s + program + uR"( [options]
Reads the Qur'an verse by verse, in Arabic with an English translation.

Options:
  -iconic          start with the window minimised
  -maximized       start with the window maximised
  -RegServer       register the DocHostUIHandler class for other programs
                   on the session bus, then end without a window
  -UnregServer     remove that registration, then end
  -Automation      start for another program; end by itself once the last
                   object other programs held is let go
  -Embedding       the same, as the session bus starts it
  -h, --help       show this help and end
  -v, --version    show the version and end

The four class switches may also begin with "/" and are read in any case.
Qt's own options (-platform, -display, -style, ...) are accepted as well.
)"_s;
}

QString commandLineVersion()
{
    return QLatin1StringView(ProgramName) + u' ' + QLatin1StringView(ProgramVersion) + u'\n';
}

QString commandLineRefusal(const QString &programPath, const QString &unknownOption)
{
    const QString program = programFileName(programPath);
    return program + u": Unknown option '"_s + unknownOption + u"'. Try '"_s + program + u" --help'.\n"_s;
}
