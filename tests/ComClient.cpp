// A client of the program in a process of its own, for the tests of its
// class object on the session bus. It creates a host UI handler through the
// class object, calls two of its methods, holds it until a line arrives on
// its standard input, then lets it go; each step is reported on standard
// output as "<step> <result>".
//
//   comclient BUSNAME [--wait-for-exit]   the steps above; with the option it
//                                         then waits for the server to leave
//                                         the bus ("server ended")
//   comclient BUSNAME --use PATH          calls the object at PATH, which
//                                         another client created

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDeadlineTimer>
#include <QTextStream>
#include <QThread>

#include <cstdio>

namespace {

constexpr auto ClassObjectPath = "/ClassObjects/DocHostUIHandler";
constexpr auto HandlerInterface = "Velmora.Com.IDocHostUIHandler";
constexpr auto IID_IDocHostUIHandler = "{BD3F23C0-D43E-11CF-893B-00AA00BDCE1A}";

void report(const QString &line)
{
    std::fprintf(stdout, "%s\n", qPrintable(line));
    std::fflush(stdout);
}

QString hresult(const QVariant &value)
{
    return QStringLiteral("0x") + QString::number(value.toUInt(), 16).rightJustified(8, u'0').toUpper();
}

QDBusMessage call(const QString &busName, const QString &path, const QString &interface, const QString &method,
                  const QVariantList &arguments = {})
{
    QDBusMessage message = QDBusMessage::createMethodCall(busName, path, interface, method);
    message.setArguments(arguments);
    // Long enough for the bus to start the program and its page engine.
    return QDBusConnection::sessionBus().call(message, QDBus::Block, 60000);
}

bool failed(const QString &step, const QDBusMessage &reply)
{
    if (reply.type() != QDBusMessage::ErrorMessage)
        return false;
    report(step + QStringLiteral(" refused ") + reply.errorName());
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 2 || !QDBusConnection::sessionBus().isConnected()) {
        report(QStringLiteral("no bus"));
        return 2;
    }
    const QString busName = arguments.at(1);

    if (arguments.size() == 4 && arguments.at(2) == QLatin1String("--use")) {
        const QDBusMessage reply = call(busName, arguments.at(3), HandlerInterface, QStringLiteral("ShowContextMenu"),
                                        {0u, 10, 20});
        if (!failed(QStringLiteral("ShowContextMenu"), reply))
            report(QStringLiteral("ShowContextMenu ") + hresult(reply.arguments().value(0)));
        return 0;
    }

    const QDBusMessage created = call(busName, ClassObjectPath, QStringLiteral("Velmora.Com.IClassFactory"),
                                      QStringLiteral("CreateInstance"), {QString::fromLatin1(IID_IDocHostUIHandler)});
    if (failed(QStringLiteral("CreateInstance"), created))
        return 1;
    const QString path = created.arguments().value(1).value<QDBusObjectPath>().path();
    report(QStringLiteral("CreateInstance ") + hresult(created.arguments().value(0)) + u' ' + path);

    const QDBusMessage shown = call(busName, path, HandlerInterface, QStringLiteral("ShowContextMenu"), {0u, 10, 20});
    if (!failed(QStringLiteral("ShowContextMenu"), shown))
        report(QStringLiteral("ShowContextMenu ") + hresult(shown.arguments().value(0)));
    const QDBusMessage hostInfo = call(busName, path, HandlerInterface, QStringLiteral("GetHostInfo"));
    if (!failed(QStringLiteral("GetHostInfo"), hostInfo))
        report(QStringLiteral("GetHostInfo ") + hresult(hostInfo.arguments().value(0)));

    report(QStringLiteral("holding"));
    QTextStream(stdin).readLine();
    const QDBusMessage released = call(busName, path, QStringLiteral("Velmora.Com.IUnknown"), QStringLiteral("Release"));
    if (!failed(QStringLiteral("Release"), released))
        report(QStringLiteral("Release ") + QString::number(released.arguments().value(0).toUInt()));

    if (arguments.contains(QLatin1String("--wait-for-exit"))) {
        QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
        const QDeadlineTimer deadline(30000);
        while (bus->isServiceRegistered(busName) && !deadline.hasExpired())
            QThread::msleep(50);
        report(bus->isServiceRegistered(busName) ? QStringLiteral("server still running")
                                                 : QStringLiteral("server ended"));
    }
    return 0;
}
