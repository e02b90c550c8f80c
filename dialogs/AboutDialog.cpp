#include "AboutDialog.h"

#include "WindowPlacement.h"

TAboutDlg *AboutDlg = nullptr;

TAboutDlg::TAboutDlg(QWidget *parent)
    : TDialogForm(parent)
{
    setupUi(this);
    setDialogBorder(this);
}
