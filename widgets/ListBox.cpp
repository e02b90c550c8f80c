#include "ListBox.h"

#include "FrameInterval.h"

#include <QEvent>

TListBox::TListBox(QWidget *parent)
    : QListWidget(parent)
{
    m_layoutTimer.setSingleShot(true);
    connect(&m_layoutTimer, &QTimer::timeout, this, &TListBox::layoutAddedRows);
    // A reset or a removal relays out everything anyway.
    connect(model(), &QAbstractItemModel::modelReset, this, [this] { m_firstUnannounced = m_lastUnannounced = -1; });
    connect(model(), &QAbstractItemModel::rowsAboutToBeRemoved, this, &TListBox::layoutAddedRows);
    m_sinceLayout.start();
}

// The model is a child of the list widget and empties itself when it is
// deleted, after this part of the object is gone; its signals must not reach
// the handlers above then.
TListBox::~TListBox()
{
    disconnect(model(), nullptr, this, nullptr);
}

void TListBox::rowsInserted(const QModelIndex &parent, int start, int end)
{
    if (m_firstUnannounced >= 0 && start <= m_lastUnannounced) {
        // Not an addition at the end: the view must hear of the rows before.
        layoutAddedRows();
    }
    if (m_firstUnannounced < 0)
        m_firstUnannounced = start;
    m_lastUnannounced = std::max(m_lastUnannounced, end);

    if (m_sinceLayout.elapsed() >= FrameMilliseconds || !isVisible())
        layoutAddedRows();
    else if (!m_layoutTimer.isActive())
        m_layoutTimer.start(FrameMilliseconds - int(m_sinceLayout.elapsed()));
    Q_UNUSED(parent);
}

void TListBox::layoutAddedRows()
{
    m_layoutTimer.stop();
    m_sinceLayout.restart();
    if (m_firstUnannounced < 0)
        return;
    const int first = m_firstUnannounced;
    const int last = m_lastUnannounced;
    m_firstUnannounced = m_lastUnannounced = -1;
    QListWidget::rowsInserted(QModelIndex(), first, last);
}

void TListBox::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::EnabledChange && isEnabled())
        layoutAddedRows();
    QListWidget::changeEvent(event);
}
