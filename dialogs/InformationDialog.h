#pragma once

// The chapter information dialog: the introduction of one chapter.

#include "ui_InformationDialog.h"

#include "DialogForm.h"

class TInformationDlg : public TDialogForm, public Ui::TInformationDlg
{
    Q_OBJECT

public:
    explicit TInformationDlg(QWidget *parent = nullptr);
};

// The one instance, created at start-up and shown again on every use.
extern TInformationDlg *InformationDlg;
