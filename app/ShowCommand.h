#pragma once

// How the desktop asked for the program's main window to be shown at start.
// The X toolkit convention is followed: "-iconic" starts it minimised, and
// "-maximized" (or "--maximized") starts it maximised; anything else shows
// it normally.

#include <QStringList>

#include <optional>

class QWidget;

enum class ShowCommand { Normal, Maximized, Minimized };

ShowCommand startShowCommand(const QStringList &arguments);

// What one argument asks for, or nothing when it is none of those switches.
std::optional<ShowCommand> showCommandSwitchOf(const QString &argument);

// Shows the window as the command asks.
void showWindow(QWidget *window, ShowCommand command);
