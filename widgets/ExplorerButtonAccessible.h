#pragma once

// What assistive technology reads of a TExplorerButton: its caption as its
// name, its two states, its press and toggle, and as its shortcut the
// Alt+letter only when that letter really presses it. Two buttons of a window
// may underline the same letter, and the window gives it to the first of them
// from left to right (TExplorerButton::pressAccelerator); the others, and a
// hidden or disabled button, claim no shortcut.

#include <QAccessibleWidget>

class TExplorerButton;

class ExplorerButtonAccessible : public QAccessibleWidget
{
public:
    explicit ExplorerButtonAccessible(TExplorerButton *button);

    QString text(QAccessible::Text t) const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;

    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;
    QStringList keyBindingsForAction(const QString &actionName) const override;

    // The Alt+letter that presses button in its window now, as a screen
    // reader shows it; empty when no key does.
    static QString shortcutText(const TExplorerButton *button);

private:
    TExplorerButton *button() const;
};
