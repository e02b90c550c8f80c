#include "ViewVerseDialog.h"

#include "WindowPlacement.h"

TViewVerseDlg *ViewVerseDlg = nullptr;

TViewVerseDlg::TViewVerseDlg(QWidget *parent)
    : QDialog(parent)
{
    setupUi(this);
    setDialogBorder(this);
}

void TViewVerseDlg::showEvent(QShowEvent *event)
{
    centreOnScreen(this);
    QDialog::showEvent(event);
}
