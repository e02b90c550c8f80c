#pragma once

// How the desktop asked for the program's main window to be shown at start.
// The X toolkit convention is followed: "-iconic" starts it minimised, and
// "-maximized" (or "--maximized") starts it maximised; anything else shows
// it normally.

#include <QStringList>

class QWidget;

enum class ShowCommand { Normal, Maximized, Minimized };

ShowCommand startShowCommand(const QStringList &arguments);

// Shows the window as the command asks.
void showWindow(QWidget *window, ShowCommand command);
