#pragma once

// The base of the program's dialogs. Each is created once at start and
// shown again and again, and is centred on the screen at every showing: the
// main window may have moved to another screen in between.
//
// None of them has a default or a cancel button (their buttons' autoDefault
// is off, so QDialog picks none when it is shown): Esc does not close a
// dialog, and Enter presses only the button that has the focus.

#include <QDialog>
#include <QPointer>

class TDialogForm : public QDialog
{
    Q_OBJECT

public:
    using QDialog::QDialog;

    // The control that takes the focus at every showing, whatever had it
    // when the dialog was last closed, so that Enter always does the same.
    void setActiveControl(QWidget *control) { m_activeControl = control; }

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QPointer<QWidget> m_activeControl;
};
