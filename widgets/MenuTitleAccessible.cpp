#include "MenuTitleAccessible.h"

#include "ExplorerButton.h"
#include "MnemonicText.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QWindow>

MenuTitleAccessible::MenuTitleAccessible(QMenuBar *bar, QAction *menuAction)
    : m_bar(bar)
    , m_action(menuAction)
{
}

QString MenuTitleAccessible::shortcutText(const QMenuBar *bar, const QAction *menuAction)
{
    const QKeySequence key = QKeySequence::mnemonic(menuAction->text());
    if (key.isEmpty() || TExplorerButton::acceleratorTaker(bar->window(), key))
        return {};
    return key.toString(QKeySequence::NativeText);
}

bool MenuTitleAccessible::isValid() const
{
    return m_bar && m_action;
}

QObject *MenuTitleAccessible::object() const
{
    return m_action;
}

QWindow *MenuTitleAccessible::window() const
{
    return m_bar->window()->windowHandle();
}

QAccessibleInterface *MenuTitleAccessible::parent() const
{
    return QAccessible::queryAccessibleInterface(m_bar);
}

QAccessibleInterface *MenuTitleAccessible::child(int index) const
{
    return index == 0 && m_action->menu() ? QAccessible::queryAccessibleInterface(m_action->menu()) : nullptr;
}

int MenuTitleAccessible::childCount() const
{
    return m_action->menu() ? 1 : 0;
}

int MenuTitleAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    return child && m_action->menu() && child->object() == m_action->menu() ? 0 : -1;
}

QAccessibleInterface *MenuTitleAccessible::childAt(int x, int y) const
{
    QAccessibleInterface *menu = child(0);
    return menu && menu->rect().contains(x, y) ? menu : nullptr;
}

QString MenuTitleAccessible::text(QAccessible::Text t) const
{
    switch (t) {
    case QAccessible::Name:
        return withoutMnemonicMarks(m_action->text());
    case QAccessible::Accelerator:
        return shortcutText(m_bar, m_action);
    default:
        return {};
    }
}

void MenuTitleAccessible::setText(QAccessible::Text, const QString &) { }

QRect MenuTitleAccessible::rect() const
{
    const QRect local = m_bar->actionGeometry(m_action);
    return local.translated(m_bar->mapToGlobal(QPoint(0, 0)));
}

QAccessible::Role MenuTitleAccessible::role() const
{
    return QAccessible::MenuItem;
}

QAccessible::State MenuTitleAccessible::state() const
{
    QAccessible::State state;
    // A screen reader may still hold the interface of a title whose bar or
    // item is gone.
    const QMenuBar *const bar = m_bar;
    const QAction *const action = m_action;
    if (!bar || !action) {
        state.invalid = true;
        return state;
    }
    state.invisible = !bar->isVisible() || !action->isVisible();
    state.focused = bar->activeAction() == action;
    state.hotTracked = bar->style()->styleHint(QStyle::SH_Menu_MouseTracking);
    state.disabled = !action->isEnabled();
    return state;
}

void *MenuTitleAccessible::interface_cast(QAccessible::InterfaceType type)
{
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
}

QStringList MenuTitleAccessible::actionNames() const
{
    return {m_action->menu() ? showMenuAction() : pressAction()};
}

void MenuTitleAccessible::doAction(const QString &actionName)
{
    if (!m_action->isEnabled())
        return;
    if (actionName == pressAction()) {
        m_action->trigger();
    } else if (actionName == showMenuAction()) {
        if (m_action->menu() && m_action->menu()->isVisible())
            m_action->menu()->hide();
        else
            m_bar->setActiveAction(m_action);
    }
}

QStringList MenuTitleAccessible::keyBindingsForAction(const QString &) const
{
    // The shortcut is the title's Accelerator text alone, as Qt gives it for
    // its own menu items.
    return {};
}
