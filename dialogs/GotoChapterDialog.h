#pragma once

// The goto dialog: asks for a chapter and a verse number.

#include "ui_GotoChapterDialog.h"

#include <QDialog>

class TGotoChapterDlg : public QDialog, public Ui::TGotoChapterDlg
{
    Q_OBJECT

public:
    explicit TGotoChapterDlg(QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;
};

// The one instance, created at start-up and shown again on every use.
extern TGotoChapterDlg *GotoChapterDlg;
