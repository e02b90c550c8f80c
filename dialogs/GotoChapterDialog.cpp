#include "GotoChapterDialog.h"

#include "WindowPlacement.h"

TGotoChapterDlg *GotoChapterDlg = nullptr;

TGotoChapterDlg::TGotoChapterDlg(QWidget *parent)
    : TDialogForm(parent)
{
    setupUi(this);
    setDialogBorder(this);
}
