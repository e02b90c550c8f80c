#pragma once

// A flat toolbar button in the style of a browser's tool bar: a picture over
// a caption, a bevel while the mouse is over it (the "hot" state), and an
// optional two-state mode in which the button stays down.

#include <QAbstractButton>
#include <QIcon>
#include <QPixmap>

class QKeyEvent;

class TExplorerButton : public QAbstractButton
{
    Q_OBJECT
    // Settable from a stored window layout, in this order.
    Q_PROPERTY(QIcon picture READ picture WRITE setPicture)
    Q_PROPERTY(QIcon disabledPicture READ disabledPicture WRITE setDisabledPicture)
    Q_PROPERTY(QColor captionColor READ captionColor WRITE setCaptionColor)
    Q_PROPERTY(bool transparent READ transparent WRITE setTransparent)
    Q_PROPERTY(int groupIndex READ GroupIndex WRITE setGroupIndex)
    Q_PROPERTY(bool allowAllUp READ AllowAllUp WRITE setAllowAllUp)
    Q_PROPERTY(bool downState READ Down WRITE setDownState)

public:
    explicit TExplorerButton(QWidget *parent = nullptr);

    // The picture shown while the button is enabled, and the one shown while
    // it is disabled (a greyed copy of the first when none is given). A
    // picture may hold drawings for several pixel densities (a stored layout's
    // "NAME@2x.png" beside "NAME.png"); the button shows the one that suits
    // its screen, at the size of the smallest.
    QIcon picture() const { return m_picture; }
    void setPicture(const QIcon &picture);
    QIcon disabledPicture() const { return m_disabledPicture; }
    void setDisabledPicture(const QIcon &picture);
    // The room the picture takes, in device-independent pixels.
    QSize pictureSize() const { return m_pictureSize; }

    // The caption's colour while the button is enabled; a disabled caption
    // is greyed as usual.
    QColor captionColor() const;
    void setCaptionColor(const QColor &color);

    // Buttons with a group index other than 0 are two-state buttons: a press
    // puts the button down and lifts every other down button of its group
    // under the same parent. A down button comes up again on a press only
    // when AllowAllUp is set.
    int GroupIndex() const { return m_groupIndex; }
    void setGroupIndex(int groupIndex);
    bool AllowAllUp() const { return m_allowAllUp; }
    void setAllowAllUp(bool allowAllUp) { m_allowAllUp = allowAllUp; }
    bool Down() const { return isChecked(); }
    void setDownState(bool down);

    // Whether the button shows the mouse-over highlight. It comes on when
    // the mouse enters and goes when it leaves, or on ClearHotState.
    bool isHot() const { return m_hot; }

    // Drops the mouse-over highlight now, even with the mouse still over the
    // button: clears the hot state, repaints the button when it was lit and
    // is up and enabled, and raises MouseLeave.
    void ClearHotState();

    // Whether the button's transparent parts show its parent (on a tool
    // bar) or the button face.
    bool transparent() const { return m_transparent; }
    void setTransparent(bool transparent);

    // Presses the first visible, enabled button in window, from left to
    // right, whose caption underlines the Alt+letter of event. The window
    // calls this before its menu bar sees the key, so that the tool bar takes
    // the letter first. Returns whether a button took it.
    static bool pressAccelerator(QWidget *window, const QKeyEvent *event);

    // The button of window that pressAccelerator would press for key (an
    // Alt+letter), or null when no button takes it now.
    static TExplorerButton *acceleratorTaker(QWidget *window, const QKeySequence &key);

    QSize sizeHint() const override;

signals:
    void MouseLeave();

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void nextCheckState() override;
    void changeEvent(QEvent *event) override;

private:
    QPixmap currentPicture() const;

    QIcon m_picture;
    QIcon m_disabledPicture;
    QSize m_pictureSize;
    int m_groupIndex = 0;
    bool m_allowAllUp = false;
    bool m_hot = false;
    bool m_transparent = true;
};
