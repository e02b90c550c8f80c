#include "InformationDialog.h"

#include "WindowPlacement.h"

TInformationDlg *InformationDlg = nullptr;

TInformationDlg::TInformationDlg(QWidget *parent)
    : TDialogForm(parent)
{
    setupUi(this);
    setDialogBorder(this);
}
