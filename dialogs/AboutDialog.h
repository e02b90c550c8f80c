#pragma once

// The about box: the program's title, version, team and credits.

#include "ui_AboutDialog.h"

#include "DialogForm.h"

class TAboutDlg : public TDialogForm, public Ui::TAboutDlg
{
    Q_OBJECT

public:
    explicit TAboutDlg(QWidget *parent = nullptr);
};

// The one instance, created at start-up and shown again on every use.
extern TAboutDlg *AboutDlg;
