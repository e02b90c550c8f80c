#pragma once

// The base of the program's dialogs. Each is created once at start and
// shown again and again, and is centred on the screen at every showing: the
// main window may have moved to another screen in between.

#include <QDialog>

class TDialogForm : public QDialog
{
    Q_OBJECT

public:
    using QDialog::QDialog;

protected:
    void showEvent(QShowEvent *event) override;
};
