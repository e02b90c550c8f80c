#include "WindowPlacement.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {

// Between a caption and the text that follows it on its line.
constexpr int CaptionGap = 4;

// The screen that holds the window's parent, else the primary one.
QScreen *placementScreen(const QWidget *window)
{
    QScreen *screen = nullptr;
    if (const QWidget *parent = window->parentWidget())
        screen = parent->screen();
    return screen ? screen : QGuiApplication::primaryScreen();
}

// What the title bar and the frame add to the window's size.
QSize frameExtent(const QWidget *window)
{
    return window->frameGeometry().size() - window->size();
}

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
    QScreen *screen = placementScreen(window);
    if (!screen)
        return;

    // Centre the whole window as the user sees it, title bar and frame included.
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

QSize roomOnScreen(const QWidget *window)
{
    const QScreen *screen = placementScreen(window);
    if (!screen)
        return window->size();
    QSize frame = frameExtent(window);
    if (frame.isNull() && window->parentWidget())
        frame = frameExtent(window->parentWidget()->window());
    return screen->availableGeometry().size() - frame;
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
