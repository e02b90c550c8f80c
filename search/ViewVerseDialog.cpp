#include "ViewVerseDialog.h"

#include "EdgeAnchoring.h"
#include "WholeDocumentSize.h"
#include "WindowPlacement.h"

#include <QHideEvent>
#include <QScrollBar>
#include <QShowEvent>

TViewVerseDlg *ViewVerseDlg = nullptr;

TViewVerseDlg::TViewVerseDlg(QWidget *parent)
    : TDialogForm(parent)
{
    setupUi(this);
    setResizableDialogBorder(this);
    auto *anchoring = new EdgeAnchoring(this);
    anchoring->anchor({VerseEdit}, Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge);
    anchoring->anchor({Bevel1}, Qt::LeftEdge | Qt::RightEdge | Qt::BottomEdge);
    anchoring->anchor({CloseBtn}, Qt::RightEdge | Qt::BottomEdge);
    m_readerSize = size();
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::reject);
    setActiveControl(CloseBtn);
}

QSize TViewVerseDlg::sizeForVerse() const
{
    // Measured with the scroll bar in place: the text area keeps a scroll
    // bar it showed at the size before, and the text must fit beside it for
    // the bar to go.
    const QSize around =
        size() - VerseEdit->maximumViewportSize() + QSize(VerseEdit->verticalScrollBar()->sizeHint().width(), 0);
    return wholeDocumentSize(*VerseEdit->document(), m_readerSize, around, roomOnScreen(this));
}

void TViewVerseDlg::showEvent(QShowEvent *event)
{
    // Every showing is a new verse: sized for it before it is centred.
    if (!event->spontaneous()) {
        resize(sizeForVerse());
        m_shownSize = size();
    }
    TDialogForm::showEvent(event);
    // Read from its start.
    if (!event->spontaneous())
        VerseEdit->moveCursor(QTextCursor::Start);
}

void TViewVerseDlg::hideEvent(QHideEvent *event)
{
    if (!event->spontaneous() && size() != m_shownSize)
        m_readerSize = size();
    TDialogForm::hideEvent(event);
}
