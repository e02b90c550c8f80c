#pragma once

// The about box: the program's title, version, team and credits.

#include "ui_AboutDialog.h"

#include <QDialog>

class TAboutDlg : public QDialog, public Ui::TAboutDlg
{
    Q_OBJECT

public:
    explicit TAboutDlg(QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;
};

// The one instance, created at start-up and shown again on every use.
extern TAboutDlg *AboutDlg;
