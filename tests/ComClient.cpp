// A client of the program in a process of its own, for the tests of its
// class object on the session bus. It creates a host UI handler through the
// class object, calls two of its methods, holds it until a line arrives on
// its standard input, then lets it go; each step is reported on standard
// output as "<step> <result>".
//
//   comclient BUSNAME [OPTIONS]           the steps above, with
//     --refused-first                     first asking for an interface the
//                                         class lacks
//     --tell-server                       reporting the process id of the
//                                         server that made the object
//                                         ("server <pid>")
//     --introspect-own                    introspecting the object once made,
//                                         as --introspect reports it
//     --wait-for-exit                     then waiting for the server to leave
//                                         the bus ("server ended")
//   comclient BUSNAME --use PATH          calls the object at PATH, which
//                                         another client created
//   comclient BUSNAME --introspect PATH   introspects PATH, reporting each
//                                         of the program's interfaces it
//                                         describes with its methods
//                                         ("Introspect <interface> <method>
//                                         ..."), or that it describes none
//   comclient BUSNAME --create-many N [--connections C]
//                                         creates up to N objects and holds
//                                         them all, reporting how many were
//                                         made and why it stopped; with C
//                                         bus connections, asking through
//                                         each in turn
//   comclient BUSNAME --ping [--wait-for-exit]
//                                         only pings the name, as a tool that
//                                         looks around the bus does

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDeadlineTimer>
#include <QTextStream>
#include <QThread>
#include <QXmlStreamReader>

#include <cstdio>

namespace {

constexpr QLatin1StringView ClassObjectPath("/ClassObjects/DocHostUIHandler");
constexpr QLatin1StringView HandlerInterface("Velmora.Com.IDocHostUIHandler");
constexpr auto IID_IDocHostUIHandler = "{BD3F23C0-D43E-11CF-893B-00AA00BDCE1A}";
// The document's interface, which the handler does not have.
constexpr auto IID_ICustomDoc = "{3050F3F0-98B5-11CF-BB82-00AA00BDCE0B}";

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
                  const QVariantList &arguments = {}, QDBusConnection connection = QDBusConnection::sessionBus())
{
    QDBusMessage message = QDBusMessage::createMethodCall(busName, path, interface, method);
    message.setArguments(arguments);
    // Long enough for the bus to start the program and its page engine.
    return connection.call(message, QDBus::Block, 60000);
}

// A server that has ended since is reported as gone; its objects went with it.
// A call can also reach a server just as it ends, and fail without a reply:
// when server, the name the call went to, is gone from the bus by the time
// the failure comes back, that server has ended too.
bool failed(const QString &step, const QDBusMessage &reply, const QString &server = {})
{
    if (reply.type() != QDBusMessage::ErrorMessage)
        return false;
    const QString error = reply.errorName();
    if (error == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown")
        || error == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner")
        || (!server.isEmpty() && !QDBusConnection::sessionBus().interface()->isServiceRegistered(server).value()))
        report(step + QStringLiteral(" server gone"));
    else
        report(step + QStringLiteral(" refused ") + error);
    return true;
}

QDBusMessage createInstance(const QString &busName, const QString &iid,
                            const QDBusConnection &connection = QDBusConnection::sessionBus())
{
    return call(busName, ClassObjectPath, QStringLiteral("Velmora.Com.IClassFactory"), QStringLiteral("CreateInstance"),
                {iid}, connection);
}

// Introspects path, reporting the program's interfaces described there, one
// line each with its methods in their order.
void introspect(const QString &busName, const QString &path)
{
    const QDBusMessage reply =
        call(busName, path, QStringLiteral("org.freedesktop.DBus.Introspectable"), QStringLiteral("Introspect"));
    if (failed(QStringLiteral("Introspect"), reply))
        return;
    QStringList described;
    QXmlStreamReader xml(reply.arguments().value(0).toString());
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QString name = xml.attributes().value(QLatin1String("name")).toString();
        if (xml.name() == QLatin1String("interface"))
            described.append(QStringLiteral("Introspect ") + name);
        else if (xml.name() == QLatin1String("method") && !described.isEmpty())
            described.last() += u' ' + name;
    }
    described.removeIf([](const QString &line) { return !line.startsWith(QLatin1String("Introspect Velmora.")); });
    if (described.isEmpty())
        described.append(QStringLiteral("Introspect describes nothing"));
    for (const QString &line : std::as_const(described))
        report(line);
}

void reportCreated(const QDBusMessage &created)
{
    report(QStringLiteral("CreateInstance ") + hresult(created.arguments().value(0)) + u' '
           + created.arguments().value(1).value<QDBusObjectPath>().path());
}

// Waits for the server to leave the bus, as long as a server started by the
// bus may take to find it has nothing to do.
void waitForExit(const QString &busName)
{
    QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
    const QDeadlineTimer deadline(60000);
    while (bus->isServiceRegistered(busName) && !deadline.hasExpired())
        QThread::msleep(50);
    report(bus->isServiceRegistered(busName) ? QStringLiteral("server still running") : QStringLiteral("server ended"));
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
        const QDBusMessage reply =
            call(busName, arguments.at(3), HandlerInterface, QStringLiteral("ShowContextMenu"), {0u, 10, 20});
        if (!failed(QStringLiteral("ShowContextMenu"), reply))
            report(QStringLiteral("ShowContextMenu ") + hresult(reply.arguments().value(0)));
        return 0;
    }

    if (arguments.size() == 4 && arguments.at(2) == QLatin1String("--introspect")) {
        introspect(busName, arguments.at(3));
        return 0;
    }

    if (arguments.size() >= 4 && arguments.at(2) == QLatin1String("--create-many")) {
        const int wanted = arguments.at(3).toInt();
        const qsizetype connectionsAt = arguments.indexOf(QLatin1String("--connections"));
        const int connectionCount = connectionsAt > 0 ? arguments.value(connectionsAt + 1).toInt() : 1;
        QList<QDBusConnection> connections{QDBusConnection::sessionBus()};
        while (connections.size() < connectionCount) {
            connections.append(QDBusConnection::connectToBus(QDBusConnection::SessionBus,
                                                             QStringLiteral("client%1").arg(connections.size())));
            if (!connections.last().isConnected()) {
                report(QStringLiteral("no bus"));
                return 2;
            }
        }
        int made = 0;
        for (; made < wanted; ++made) {
            const QDBusMessage created = createInstance(busName, QString::fromLatin1(IID_IDocHostUIHandler),
                                                        connections.at(made % connections.size()));
            if (created.type() == QDBusMessage::ErrorMessage) {
                report(QStringLiteral("CreateInstance refused %1 after %2").arg(created.errorName()).arg(made));
                break;
            }
        }
        if (made == wanted)
            report(QStringLiteral("created %1").arg(made));
        report(QStringLiteral("holding"));
        QTextStream(stdin).readLine();
        return 0;
    }

    const bool waitingForExit = arguments.contains(QLatin1String("--wait-for-exit"));
    if (arguments.contains(QLatin1String("--ping"))) {
        const QDBusMessage pinged =
            call(busName, QStringLiteral("/"), QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping"));
        if (!failed(QStringLiteral("Ping"), pinged))
            report(QStringLiteral("Ping answered"));
        if (waitingForExit)
            waitForExit(busName);
        return 0;
    }

    if (arguments.contains(QLatin1String("--refused-first"))) {
        const QDBusMessage refused = createInstance(busName, QString::fromLatin1(IID_ICustomDoc));
        if (failed(QStringLiteral("CreateInstance"), refused))
            return 1;
        reportCreated(refused);
    }
    const QDBusMessage created = createInstance(busName, QString::fromLatin1(IID_IDocHostUIHandler));
    if (failed(QStringLiteral("CreateInstance"), created))
        return 1;
    const QString path = created.arguments().value(1).value<QDBusObjectPath>().path();
    reportCreated(created);
    // The object lives in the server that answered. Addressed by the class's
    // name, a call after that server ended would have the bus start another.
    const QString server = created.service();
    if (arguments.contains(QLatin1String("--introspect-own")))
        introspect(server, path);
    if (arguments.contains(QLatin1String("--tell-server")))
        report(QStringLiteral("server ")
               + QString::number(QDBusConnection::sessionBus().interface()->servicePid(server).value()));

    const QDBusMessage shown = call(server, path, HandlerInterface, QStringLiteral("ShowContextMenu"), {0u, 10, 20});
    if (!failed(QStringLiteral("ShowContextMenu"), shown, server))
        report(QStringLiteral("ShowContextMenu ") + hresult(shown.arguments().value(0)));
    const QDBusMessage hostInfo = call(server, path, HandlerInterface, QStringLiteral("GetHostInfo"));
    if (!failed(QStringLiteral("GetHostInfo"), hostInfo, server))
        report(QStringLiteral("GetHostInfo ") + hresult(hostInfo.arguments().value(0)));

    report(QStringLiteral("holding"));
    QTextStream(stdin).readLine();
    const QDBusMessage released = call(server, path, QStringLiteral("Velmora.Com.IUnknown"), QStringLiteral("Release"));
    if (!failed(QStringLiteral("Release"), released, server))
        report(QStringLiteral("Release ") + QString::number(released.arguments().value(0).toUInt()));

    if (waitingForExit)
        waitForExit(busName);
    return 0;
}
