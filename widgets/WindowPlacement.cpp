#include "WindowPlacement.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {

// Between a caption and the text that follows it on its line.
constexpr int CaptionGap = 4;

} // namespace

void setDialogBorder(QWidget *window)
{
    setResizableDialogBorder(window);
    window->setFixedSize(window->size());
}

void setResizableDialogBorder(QWidget *window)
{
    window->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    window->setMinimumSize(window->size());
}

void centreOnScreen(QWidget *window)
{
    QScreen *screen = nullptr;
    if (QWidget *parent = window->parentWidget())
        screen = parent->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;

    // Centre the whole window as the user sees it, title bar and frame included.
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

void fitLabelsToText(std::initializer_list<QLabel *> labels)
{
    for (QLabel *label : labels)
        label->adjustSize();
}

void keepAfterCaption(QWidget *widget, const QWidget *caption)
{
    widget->move(std::max(widget->x(), caption->geometry().right() + 1 + CaptionGap), widget->y());
}
