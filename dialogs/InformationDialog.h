#pragma once

// The chapter information dialog: the introduction of one chapter.

#include "ui_InformationDialog.h"

#include <QDialog>

class TInformationDlg : public QDialog, public Ui::TInformationDlg
{
    Q_OBJECT

public:
    explicit TInformationDlg(QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;
};

// The one instance, created at start-up and shown again on every use.
extern TInformationDlg *InformationDlg;
