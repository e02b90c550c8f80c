#pragma once

class QWidget;

// Gives the window a dialog border at its present size: a title bar with the
// system menu and a close box, no minimise, maximise or context-help box, and
// a size the user cannot change.
void setDialogBorder(QWidget *window);

// Centres the window on the screen that holds its parent, or on the primary
// screen when it has none. The dialogs call this each time they are shown:
// they are created once and shown again and again, and the main window may
// have moved to another screen in between.
void centreOnScreen(QWidget *window);
