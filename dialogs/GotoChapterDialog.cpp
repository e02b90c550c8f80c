#include "GotoChapterDialog.h"

#include "WindowPlacement.h"

TGotoChapterDlg *GotoChapterDlg = nullptr;

TGotoChapterDlg::TGotoChapterDlg(QWidget *parent)
    : QDialog(parent)
{
    setupUi(this);
    setDialogBorder(this);
}

void TGotoChapterDlg::showEvent(QShowEvent *event)
{
    centreOnScreen(this);
    QDialog::showEvent(event);
}
