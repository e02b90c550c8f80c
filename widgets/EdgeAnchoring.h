#pragma once

// The stored layouts place every control at a fixed position in a window of
// a fixed size. A window the reader may make larger keeps them in their
// places relative to the edges they belong to: a control anchored to both
// edges of an axis stretches with the window along it, one anchored to the
// right or bottom edge alone moves with that edge, and one anchored to
// neither (or to the left or top edge alone) stays where the layout put it.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>

#include <initializer_list>

class QWidget;

// Where a control placed at designed, in a window of its designed size, goes
// once the window has grown by growth (negative where it shrank), anchored to
// edges.
QRect anchoredGeometry(const QRect &designed, Qt::Edges edges, QSize growth);

// Keeps a window's anchored controls in place whenever the window's size
// changes. Each control's designed geometry is taken when it is anchored,
// with the window at its designed size, the size it has when the anchoring
// is made. A control may lie inside another (a tab page's) as long as that
// one grows with the window by as much.
class EdgeAnchoring : public QObject
{
    Q_OBJECT

public:
    explicit EdgeAnchoring(QWidget *window);

    void anchor(std::initializer_list<QWidget *> controls, Qt::Edges edges);

    QSize designedSize() const { return m_designedSize; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Anchored {
        QPointer<QWidget> control;
        QRect designed;
        Qt::Edges edges;
    };

    void place();

    QWidget *m_window;
    QSize m_designedSize;
    QList<Anchored> m_anchored;
};
