#include "DesktopAppearance.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QPointer>

namespace {

constexpr int AnswerMilliseconds = 500;

// The portal documents the setting as a uint32: 1 prefer dark, 2 prefer
// light, 0 and any other value no preference. Read answers it inside two
// variants (the portal keeps that as it is, though one was meant); ReadOne,
// and a Read that answers as meant, inside one. Nothing else counts: not
// the same number as a string, a boolean or another type of number, nor a
// value nested deeper or not in a variant at all.
std::optional<bool> prefersDarkOf(const QVariant &answer)
{
    QVariant inner = answer;
    int layers = 0;
    for (; layers < 2 && inner.metaType() == QMetaType::fromType<QDBusVariant>(); ++layers)
        inner = inner.value<QDBusVariant>().variant();
    if (layers == 0 || inner.metaType() != QMetaType::fromType<uint>())
        return std::nullopt;
    switch (inner.toUInt()) {
    case 1:
        return true;
    case 2:
        return false;
    default:
        return std::nullopt;
    }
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
