#include "ShowCommand.h"

#include <QWidget>

std::optional<ShowCommand> showCommandSwitchOf(const QString &argument)
{
    if (argument == u"-iconic" || argument == u"--iconic")
        return ShowCommand::Minimized;
    if (argument == u"-maximized" || argument == u"--maximized")
        return ShowCommand::Maximized;
    return std::nullopt;
}

ShowCommand startShowCommand(const QStringList &arguments)
{
    ShowCommand command = ShowCommand::Normal;
    // The first argument is the program itself; the last switch counts.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (const auto asked = showCommandSwitchOf(arguments.at(i)))
            command = *asked;
    }
    return command;
}

void showWindow(QWidget *window, ShowCommand command)
{
    switch (command) {
    case ShowCommand::Maximized:
        window->showMaximized();
        break;
    case ShowCommand::Minimized:
        window->showMinimized();
        break;
    case ShowCommand::Normal:
        window->show();
        break;
    }
}
