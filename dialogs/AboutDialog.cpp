#include "AboutDialog.h"

#include "WindowPlacement.h"

TAboutDlg *AboutDlg = nullptr;

TAboutDlg::TAboutDlg(QWidget *parent)
    : QDialog(parent)
{
    setupUi(this);
    setDialogBorder(this);
}

void TAboutDlg::showEvent(QShowEvent *event)
{
    centreOnScreen(this);
    QDialog::showEvent(event);
}
