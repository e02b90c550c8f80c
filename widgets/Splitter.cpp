#include "Splitter.h"

#include <QMouseEvent>
#include <QSplitterHandle>

namespace {

class ProposingHandle : public QSplitterHandle
{
public:
    ProposingHandle(Qt::Orientation orientation, TSplitter *parent)
        : QSplitterHandle(orientation, parent)
        , m_splitter(parent)
    {
    }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton)
            m_grabOffset = pick(event->position().toPoint());
        QSplitterHandle::mousePressEvent(event);
    }

    void mouseMoveEvent(QMouseEvent *event) override
    {
        if (!(event->buttons() & Qt::LeftButton))
            return;
        const int barPosition = pick(m_splitter->mapFromGlobal(event->globalPosition().toPoint())) - m_grabOffset;
        m_splitter->proposeBarPosition(m_splitter->indexOf(this), barPosition);
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // Every accepted step has been applied already; the release keeps the
        // last of them.
        event->accept();
    }

private:
    int pick(QPoint point) const { return orientation() == Qt::Horizontal ? point.x() : point.y(); }

    TSplitter *m_splitter;
    int m_grabOffset = 0;
};

} // namespace

TSplitter::TSplitter(QWidget *parent)
    : QSplitter(parent)
{
    setOpaqueResize(true);
}

bool TSplitter::proposeBarPosition(int index, int barPosition)
{
    const QWidget *before = index > 0 ? widget(index - 1) : nullptr;
    if (!before)
        return false;
    const int start = orientation() == Qt::Horizontal ? before->x() : before->y();
    int newSize = barPosition - start;
    bool accept = true;
    if (m_canResize)
        m_canResize(this, newSize, accept);
    if (!accept)
        return false;
    moveSplitter(start + newSize, index);
    return true;
}

QSplitterHandle *TSplitter::createHandle()
{
    return new ProposingHandle(orientation(), this);
}
