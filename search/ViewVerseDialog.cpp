#include "ViewVerseDialog.h"

#include "WindowPlacement.h"

#include <QShowEvent>

TViewVerseDlg *ViewVerseDlg = nullptr;

TViewVerseDlg::TViewVerseDlg(QWidget *parent)
    : TDialogForm(parent)
{
    setupUi(this);
    setDialogBorder(this);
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
