#include "ExplorerButton.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <qdrawutil.h>

#include <algorithm>
#include <utility>

namespace {

constexpr int PictureCaptionGap = 2;

} // namespace

TExplorerButton::TExplorerButton(QWidget *parent)
    : QAbstractButton(parent)
{
    // Reached with Tab or given the focus by the program; a click with the
    // mouse leaves the focus where it was, as on a browser's tool bar.
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
}

void TExplorerButton::setPicture(const QIcon &picture)
{
    m_picture = picture;
    const QList<QSize> sizes = picture.availableSizes();
    m_pictureSize = sizes.isEmpty() ? QSize() : *std::min_element(sizes.begin(), sizes.end(), [](QSize a, QSize b) {
        return a.width() * a.height() < b.width() * b.height();
    });
    updateGeometry();
    update();
}

void TExplorerButton::setDisabledPicture(const QIcon &picture)
{
    m_disabledPicture = picture;
    update();
}

QColor TExplorerButton::captionColor() const
{
    return palette().color(QPalette::Active, QPalette::ButtonText);
}

void TExplorerButton::setCaptionColor(const QColor &color)
{
    QPalette colours = palette();
    colours.setColor(QPalette::Active, QPalette::ButtonText, color);
    colours.setColor(QPalette::Inactive, QPalette::ButtonText, color);
    setPalette(colours);
}

void TExplorerButton::setGroupIndex(int groupIndex)
{
    m_groupIndex = groupIndex;
    setCheckable(groupIndex != 0);
}

void TExplorerButton::setDownState(bool down)
{
    if (m_groupIndex == 0 || down == Down())
        return;
    setChecked(down);
    if (!down || !parentWidget())
        return;
    for (TExplorerButton *other : parentWidget()->findChildren<TExplorerButton *>(Qt::FindDirectChildrenOnly)) {
        if (other != this && other->m_groupIndex == m_groupIndex)
            other->setChecked(false);
    }
}

void TExplorerButton::nextCheckState()
{
    // Runs on a press, before the click is reported.
    if (!Down())
        setDownState(true);
    else if (m_allowAllUp)
        setDownState(false);
}

void TExplorerButton::ClearHotState()
{
    // Every completed page clears every button of the tool bar; a button
    // that was not lit looks the same after, and drawing it again at once
    // would hold up the page engine's next steps on this thread.
    const bool wasHot = std::exchange(m_hot, false);
    if (wasHot && !Down() && isEnabled())
        repaint();
    emit MouseLeave();
}

void TExplorerButton::setTransparent(bool transparent)
{
    m_transparent = transparent;
    update();
}

bool TExplorerButton::pressAccelerator(QWidget *window, const QKeyEvent *event)
{
    constexpr Qt::KeyboardModifiers ChordModifiers =
        Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    if ((event->modifiers() & ChordModifiers) != Qt::AltModifier)
        return false;
    TExplorerButton *taker =
        acceleratorTaker(window, QKeySequence(QKeyCombination(Qt::AltModifier, Qt::Key(event->key()))));
    if (!taker)
        return false;
    taker->click();
    return true;
}

TExplorerButton *TExplorerButton::acceleratorTaker(QWidget *window, const QKeySequence &key)
{
    if (key.isEmpty())
        return nullptr;
    QList<TExplorerButton *> takers;
    for (TExplorerButton *button : window->findChildren<TExplorerButton *>()) {
        if (button->window() == window && button->isVisible() && button->isEnabled()
            && QKeySequence::mnemonic(button->text()) == key)
            takers.append(button);
    }
    if (takers.isEmpty())
        return nullptr;
    const auto leftToRight = [window](const TExplorerButton *a, const TExplorerButton *b) {
        const QPoint pa = a->mapTo(window, QPoint());
        const QPoint pb = b->mapTo(window, QPoint());
        return pa.y() != pb.y() && pa.x() == pb.x() ? pa.y() < pb.y() : pa.x() < pb.x();
    };
    std::stable_sort(takers.begin(), takers.end(), leftToRight);
    return takers.first();
}

QSize TExplorerButton::sizeHint() const
{
    const QSize caption = fontMetrics().size(Qt::TextShowMnemonic, text());
    const int width = std::max(caption.width(), m_pictureSize.width()) + 12;
    const int height = m_pictureSize.height() + (text().isEmpty() ? 0 : PictureCaptionGap + caption.height()) + 10;
    return {width, height};
}

QPixmap TExplorerButton::currentPicture() const
{
    if (m_picture.isNull())
        return {};
    const qreal density = devicePixelRatioF();
    if (isEnabled())
        return m_picture.pixmap(m_pictureSize, density);
    if (!m_disabledPicture.isNull())
        return m_disabledPicture.pixmap(m_pictureSize, density);
    return m_picture.pixmap(m_pictureSize, density, QIcon::Disabled);
}

void TExplorerButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect face = rect();
    if (!m_transparent)
        painter.fillRect(face, palette().button());

    const bool pressed = isDown();
    const bool sunken = pressed || Down();
    if (Down() && !pressed) {
        // A button that stays down shows a fine checked pattern behind its
        // picture, so it reads as "on" even without the mouse over it.
        painter.fillRect(face.adjusted(1, 1, -1, -1), QBrush(palette().light().color(), Qt::Dense4Pattern));
    }
    if (sunken)
        qDrawShadePanel(&painter, face, palette(), true, 1);
    else if (m_hot && isEnabled())
        qDrawShadePanel(&painter, face, palette(), false, 1);

    const int shift = sunken ? 1 : 0;
    const QPixmap picture = currentPicture();
    const QSize caption = fontMetrics().size(Qt::TextShowMnemonic, text());
    const int contentHeight = m_pictureSize.height() + (picture.isNull() || text().isEmpty() ? 0 : PictureCaptionGap)
        + (text().isEmpty() ? 0 : caption.height());
    int top = (height() - contentHeight) / 2 + shift;
    if (!picture.isNull()) {
        // Drawn in the picture's own room, whatever density the drawing has.
        painter.drawPixmap(QRect(QPoint((width() - m_pictureSize.width()) / 2 + shift, top), m_pictureSize), picture);
        top += m_pictureSize.height() + PictureCaptionGap;
    }
    if (!text().isEmpty()) {
        const QRect captionRect(shift, top, width(), caption.height());
        style()->drawItemText(&painter, captionRect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextShowMnemonic, palette(),
                              isEnabled(), text(), QPalette::ButtonText);
    }

    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = face.adjusted(3, 3, -3, -3);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

void TExplorerButton::enterEvent(QEnterEvent *event)
{
    QAbstractButton::enterEvent(event);
    if (!isEnabled())
        return;
    m_hot = true;
    update();
}

void TExplorerButton::leaveEvent(QEvent *event)
{
    QAbstractButton::leaveEvent(event);
    m_hot = false;
    update();
    emit MouseLeave();
}

void TExplorerButton::changeEvent(QEvent *event)
{
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        m_hot = false;
}
