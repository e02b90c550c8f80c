#include "ViewVerseDialog.h"

#include "EdgeAnchoring.h"
#include "WindowPlacement.h"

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
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::reject);
    setActiveControl(CloseBtn);
}

void TViewVerseDlg::showEvent(QShowEvent *event)
{
    TDialogForm::showEvent(event);
    // Every showing is a new verse: read from its start.
    if (!event->spontaneous())
        VerseEdit->moveCursor(QTextCursor::Start);
}
