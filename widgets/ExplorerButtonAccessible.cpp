#include "ExplorerButtonAccessible.h"

#include "ExplorerButton.h"
#include "MnemonicText.h"

ExplorerButtonAccessible::ExplorerButtonAccessible(TExplorerButton *button)
    : QAccessibleWidget(button, QAccessible::Button)
{
    addControllingSignal(QStringLiteral("clicked(bool)"));
}

TExplorerButton *ExplorerButtonAccessible::button() const
{
    return static_cast<TExplorerButton *>(widget());
}

QString ExplorerButtonAccessible::shortcutText(const TExplorerButton *button)
{
    const QKeySequence key = QKeySequence::mnemonic(button->text());
    if (key.isEmpty() || TExplorerButton::acceleratorTaker(button->window(), key) != button)
        return {};
    return key.toString(QKeySequence::NativeText);
}

QString ExplorerButtonAccessible::text(QAccessible::Text t) const
{
    switch (t) {
    case QAccessible::Name:
        // A name set for the button says more than a caption such as "X".
        return widget()->accessibleName().isEmpty() ? withoutMnemonicMarks(button()->text())
                                                    : widget()->accessibleName();
    case QAccessible::Accelerator:
        return shortcutText(button());
    default:
        return QAccessibleWidget::text(t);
    }
}

QAccessible::Role ExplorerButtonAccessible::role() const
{
    // A two-state button reads as a check box, as Qt reads its own.
    return button()->isCheckable() ? QAccessible::CheckBox : QAccessible::Button;
}

QAccessible::State ExplorerButtonAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.checkable = button()->isCheckable();
    state.checked = button()->isChecked();
    state.pressed = button()->isDown();
    return state;
}

QStringList ExplorerButtonAccessible::actionNames() const
{
    QStringList names;
    if (widget()->isEnabled()) {
        if (button()->isCheckable())
            names << toggleAction();
        names << pressAction();
    }
    return names + QAccessibleWidget::actionNames();
}

void ExplorerButtonAccessible::doAction(const QString &actionName)
{
    if (!widget()->isEnabled())
        return;
    // A toggle is a press: the button's group decides what it means. The
    // click comes from the event loop, so that a command that opens a dialog
    // does not hold up the answer to the screen reader.
    if (actionName == pressAction() || actionName == toggleAction())
        button()->animateClick();
    else
        QAccessibleWidget::doAction(actionName);
}

QStringList ExplorerButtonAccessible::keyBindingsForAction(const QString &actionName) const
{
    const QString shortcut = shortcutText(button());
    if ((actionName == pressAction() || actionName == toggleAction()) && !shortcut.isEmpty())
        return {shortcut};
    return {};
}
