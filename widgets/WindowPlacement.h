#pragma once

#include <QSize>

#include <initializer_list>

class QLabel;
class QWidget;

// Gives the window a dialog border at its present size: a title bar with the
// system menu and a close box, no minimise, maximise or context-help box, and
// a size the user cannot change.
void setDialogBorder(QWidget *window);

// The same border on a window the user can make larger, but not smaller
// than its present size, the size its layout was made for.
void setResizableDialogBorder(QWidget *window);

// Centres the window on the screen that holds its parent, or on the primary
// screen when it has none. The dialogs call this each time they are shown:
// they are created once and shown again and again, and the main window may
// have moved to another screen in between.
void centreOnScreen(QWidget *window);

// The largest size the window can take on the screen centreOnScreen puts it
// on, its title bar and frame still on the screen's available area. Before a
// window is first shown its frame is not known yet; that of the window it
// belongs to, of the same kind, stands in for it.
QSize roomOnScreen(const QWidget *window);

// The stored layouts' sizes are those of their original fonts: the labels
// take the size of their text in whatever font this desktop puts in its
// place.
void fitLabelsToText(std::initializer_list<QLabel *> labels);

// Moves widget right, when it has to, so that it starts a small gap after
// caption, the label in front of it on its line, however wide the stand-in
// font draws that label.
void keepAfterCaption(QWidget *widget, const QWidget *caption);
