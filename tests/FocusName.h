#pragma once

// The object name of the widget that has the keyboard focus, or an empty
// name when none has it.

#include <QApplication>
#include <QWidget>

inline QString focusName()
{
    const QWidget *focus = QApplication::focusWidget();
    return focus ? focus->objectName() : QString();
}
