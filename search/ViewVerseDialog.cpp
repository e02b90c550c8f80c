#include "ViewVerseDialog.h"

#include "WindowPlacement.h"

TViewVerseDlg *ViewVerseDlg = nullptr;

TViewVerseDlg::TViewVerseDlg(QWidget *parent)
    : TDialogForm(parent)
{
    setupUi(this);
    setDialogBorder(this);
}
