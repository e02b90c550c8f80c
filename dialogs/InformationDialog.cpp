#include "InformationDialog.h"

#include "WindowPlacement.h"

TInformationDlg *InformationDlg = nullptr;

TInformationDlg::TInformationDlg(QWidget *parent)
    : QDialog(parent)
{
    setupUi(this);
    setDialogBorder(this);
}

void TInformationDlg::showEvent(QShowEvent *event)
{
    centreOnScreen(this);
    QDialog::showEvent(event);
}
