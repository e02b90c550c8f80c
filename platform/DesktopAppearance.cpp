#include "DesktopAppearance.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QPointer>

namespace {

constexpr int AnswerMilliseconds = 500;

// The setting's values: 0 no preference, 1 prefer dark, 2 prefer light.
std::optional<bool> prefersDarkOf(const QVariant &value)
{
    QVariant inner = value;
    // Read answers a variant holding the variant; ReadOne the variant itself.
    while (inner.canConvert<QDBusVariant>() && inner.userType() == qMetaTypeId<QDBusVariant>())
        inner = inner.value<QDBusVariant>().variant();
    bool isNumber = false;
    const uint scheme = inner.toUInt(&isNumber);
    if (!isNumber || (scheme != 1 && scheme != 2))
        return std::nullopt;
    return scheme == 1;
}

} // namespace

void askDesktopPrefersDark(QObject *context, std::function<void(std::optional<bool> prefersDark)> answer)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        answer(std::nullopt);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("Read"));
    call << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("color-scheme");
    // Asking must not start a portal that is not running: the answer would
    // come too late to matter, and a start-up must not wait for it.
    call.setAutoStartService(false);
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, AnswerMilliseconds), context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context,
                     [watcher, answer = std::move(answer)](QDBusPendingCallWatcher *) {
                         const QDBusMessage reply = watcher->reply();
                         watcher->deleteLater();
                         if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
                             answer(std::nullopt);
                         else
                             answer(prefersDarkOf(reply.arguments().constFirst()));
                     });
}
