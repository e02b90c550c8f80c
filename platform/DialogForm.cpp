#include "DialogForm.h"

#include "WindowPlacement.h"

void TDialogForm::showEvent(QShowEvent *event)
{
    centreOnScreen(this);
    QDialog::showEvent(event);
}
