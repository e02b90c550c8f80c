#include "EdgeAnchoring.h"

#include <QEvent>
#include <QWidget>

#include <utility>

namespace {

// The start and length of a control along one axis, given the edges of that
// axis it is anchored to.
std::pair<int, int> anchoredSpan(int start, int length, bool nearEdge, bool farEdge, int growth)
{
    if (farEdge && nearEdge)
        return {start, length + growth};
    if (farEdge)
        return {start + growth, length};
    return {start, length};
}

} // namespace

QRect anchoredGeometry(const QRect &designed, Qt::Edges edges, QSize growth)
{
    const auto [x, width] = anchoredSpan(designed.x(), designed.width(), edges.testFlag(Qt::LeftEdge),
                                         edges.testFlag(Qt::RightEdge), growth.width());
    const auto [y, height] = anchoredSpan(designed.y(), designed.height(), edges.testFlag(Qt::TopEdge),
                                          edges.testFlag(Qt::BottomEdge), growth.height());
    return {x, y, width, height};
}

EdgeAnchoring::EdgeAnchoring(QWidget *window)
    : QObject(window)
    , m_window(window)
    , m_designedSize(window->size())
{
    window->installEventFilter(this);
}

void EdgeAnchoring::anchor(std::initializer_list<QWidget *> controls, Qt::Edges edges)
{
    for (QWidget *control : controls)
        m_anchored.append({control, control->geometry(), edges});
}

bool EdgeAnchoring::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Resize)
        place();
    return QObject::eventFilter(watched, event);
}

void EdgeAnchoring::place()
{
    const QSize growth = m_window->size() - m_designedSize;
    for (const Anchored &anchored : std::as_const(m_anchored)) {
        if (anchored.control)
            anchored.control->setGeometry(anchoredGeometry(anchored.designed, anchored.edges, growth));
    }
}
