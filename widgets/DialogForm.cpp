#include "DialogForm.h"

#include "WindowPlacement.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QShowEvent>

void TDialogForm::showEvent(QShowEvent *event)
{
    centreOnScreen(this);
    QDialog::showEvent(event);
    // A spontaneous show is the desktop restoring the window, not a new use.
    if (!event->spontaneous() && m_activeControl)
        m_activeControl->setFocus();
}

void TDialogForm::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (auto *button = qobject_cast<QPushButton *>(focusWidget())) {
            event->accept();
            button->click();
            return;
        }
        break;
    default:
        break;
    }
    QDialog::keyPressEvent(event);
}
