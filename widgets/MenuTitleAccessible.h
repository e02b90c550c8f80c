#pragma once

// What assistive technology reads of a menu's title in a menu bar: as Qt
// reads it, except for the shortcut. Alt with the title's underlined letter
// opens the menu only when no toolbar button of the window takes that letter
// first (TExplorerButton::pressAccelerator); while one does, the title claims
// no shortcut.

#include <QAccessibleActionInterface>
#include <QAccessibleInterface>
#include <QPointer>

class QAction;
class QMenuBar;

class MenuTitleAccessible : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    MenuTitleAccessible(QMenuBar *bar, QAction *menuAction);

    bool isValid() const override;
    QObject *object() const override;
    QWindow *window() const override;

    QAccessibleInterface *parent() const override;
    QAccessibleInterface *child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;

    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString &text) override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void *interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;
    QStringList keyBindingsForAction(const QString &actionName) const override;

    // The Alt+letter that opens menuAction's menu from bar now, as a screen
    // reader shows it; empty when no key does.
    static QString shortcutText(const QMenuBar *bar, const QAction *menuAction);

private:
    QPointer<QMenuBar> m_bar;
    QPointer<QAction> m_action;
};
