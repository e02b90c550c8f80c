#include "AccessibleFactory.h"

#include "ExplorerButton.h"
#include "ExplorerButtonAccessible.h"
#include "MenuTitleAccessible.h"

#include <QAccessible>
#include <QAction>
#include <QMenuBar>

namespace {

// A menu bar's menu title, or null for any other action.
QMenuBar *menuBarShowingTitle(QAction *action)
{
    if (!action->menu())
        return nullptr;
    for (QObject *user : action->associatedObjects()) {
        if (auto *bar = qobject_cast<QMenuBar *>(user); bar && bar->actions().contains(action))
            return bar;
    }
    return nullptr;
}

QAccessibleInterface *programAccessible(const QString &className, QObject *object)
{
    // Qt asks for each class of the object, most derived first.
    if (className == QLatin1String(TExplorerButton::staticMetaObject.className()))
        return new ExplorerButtonAccessible(static_cast<TExplorerButton *>(object));
    if (className == QLatin1String("QAction")) {
        auto *action = static_cast<QAction *>(object);
        if (QMenuBar *bar = menuBarShowingTitle(action))
            return new MenuTitleAccessible(bar, action);
    }
    return nullptr;
}

} // namespace

void installAccessibleFactory()
{
    static const bool Installed = [] {
        QAccessible::installFactory(programAccessible);
        return true;
    }();
    Q_UNUSED(Installed);
}
