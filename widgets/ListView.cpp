#include "ListView.h"

#include "DisplayText.h"

#include <QMouseEvent>
#include <QStyledItemDelegate>

#include <utility>

namespace {

// Underlines the text of the row under the mouse, and draws the texts as
// the program draws text, while the rows keep theirs.
class HotRowDelegate : public QStyledItemDelegate
{
public:
    explicit HotRowDelegate(TListView *list)
        : QStyledItemDelegate(list)
        , m_list(list)
    {
    }

    QString displayText(const QVariant &value, const QLocale &locale) const override
    {
        return withVisibleSoftHyphens(QStyledItemDelegate::displayText(value, locale));
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (index.row() == m_list->hotRow() && !index.parent().isValid())
            option->font.setUnderline(true);
    }

private:
    TListView *m_list;
};

} // namespace

TListView::TListView(QWidget *parent)
    : QTreeWidget(parent)
{
    setItemDelegate(new HotRowDelegate(this));
    setMouseTracking(true);

    // The model and selection model exist from construction on; rows added
    // later (by the stored layout) report through the same connections.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &TListView::reportChange);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, &TListView::reportChange);
    connect(model(), &QAbstractItemModel::dataChanged, this, &TListView::reportChange);
}

void TListView::reportChange()
{
    if (m_actionDepth > 0)
        m_changedInAction = true;
    else
        emit Change();
}

template <typename Handling>
void TListView::asOneChange(Handling handling)
{
    ++m_actionDepth;
    handling();
    if (--m_actionDepth == 0 && std::exchange(m_changedInAction, false))
        emit Change();
}

void TListView::mousePressEvent(QMouseEvent *event)
{
    asOneChange([&] { QTreeWidget::mousePressEvent(event); });
}

void TListView::mouseReleaseEvent(QMouseEvent *event)
{
    asOneChange([&] { QTreeWidget::mouseReleaseEvent(event); });
}

void TListView::mouseDoubleClickEvent(QMouseEvent *event)
{
    asOneChange([&] { QTreeWidget::mouseDoubleClickEvent(event); });
}

void TListView::keyPressEvent(QKeyEvent *event)
{
    asOneChange([&] { QTreeWidget::keyPressEvent(event); });
}

void TListView::keepSelectionColours(const QPalette &colours)
{
    QPalette own = palette();
    for (const QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText}) {
        own.setColor(QPalette::Active, role, colours.color(QPalette::Active, role));
        own.setColor(QPalette::Inactive, role, colours.color(QPalette::Active, role));
    }
    setPalette(own);
}

QTreeWidgetItem *TListView::Selected() const
{
    QTreeWidgetItem *first = nullptr;
    int firstRow = -1;
    for (const QModelIndex &index : selectionModel()->selectedRows()) {
        if (firstRow < 0 || index.row() < firstRow) {
            firstRow = index.row();
            first = itemFromIndex(index);
        }
    }
    return first;
}

void TListView::selectRow(QTreeWidgetItem *item)
{
    // Only the selection changes: setting the current index would move the
    // focus mark and scroll the list.
    selectionModel()->select(indexFromItem(item), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void TListView::mouseMoveEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    setHotRow(index.isValid() ? index.row() : -1);
    // A drag with the button held moves the selection too.
    asOneChange([&] { QTreeWidget::mouseMoveEvent(event); });
}

bool TListView::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::Leave)
        setHotRow(-1);
    return QTreeWidget::viewportEvent(event);
}

void TListView::setHotRow(int row)
{
    if (row == m_hotRow)
        return;
    m_hotRow = row;
    if (row >= 0)
        viewport()->setCursor(Qt::PointingHandCursor);
    else
        viewport()->unsetCursor();
    viewport()->update();
}
