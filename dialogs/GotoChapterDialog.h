#pragma once

// The goto dialog: asks for a chapter and a verse number.

#include "ui_GotoChapterDialog.h"

#include "DialogForm.h"

class TGotoChapterDlg : public TDialogForm, public Ui::TGotoChapterDlg
{
    Q_OBJECT

public:
    explicit TGotoChapterDlg(QWidget *parent = nullptr);
};

// The one instance, created at start-up and shown again on every use.
extern TGotoChapterDlg *GotoChapterDlg;
