#include "ShowCommand.h"

#include <QWidget>

ShowCommand startShowCommand(const QStringList &arguments)
{
    ShowCommand command = ShowCommand::Normal;
    // The first argument is the program itself.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == u"-iconic" || argument == u"--iconic")
            command = ShowCommand::Minimized;
        else if (argument == u"-maximized" || argument == u"--maximized")
            command = ShowCommand::Maximized;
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
