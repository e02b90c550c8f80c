#include "ComBus.h"

#include "AtomicFile.h"
#include "Cp1252.h"
#include "Registry.h"
#include "RegularFile.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusServiceWatcher>
#include <QDBusVirtualObject>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <map>
#include <memory>
#include <stdexcept>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

constexpr QLatin1StringView ClassObjectsPath("/ClassObjects");
constexpr QLatin1StringView ObjectsPath("/Objects");

std::vector<TInterfaceStub> &interfaceStubs()
{
    static std::vector<TInterfaceStub> stubs;
    return stubs;
}

const TInterfaceStub *stubOfBusInterface(const QString &busInterface)
{
    const auto &stubs = interfaceStubs();
    const auto found = std::find_if(stubs.begin(), stubs.end(),
                                    [&](const TInterfaceStub &stub) { return stub.busInterface == busInterface; });
    return found == stubs.end() ? nullptr : &*found;
}

QString introspectionOf(const QString &busInterface, const std::vector<TStubMethod> &methods)
{
    QString xml = QStringLiteral("<interface name=\"%1\">\n").arg(busInterface);
    for (const TStubMethod &method : methods) {
        xml += QStringLiteral("<method name=\"%1\">\n").arg(method.name);
        for (QChar type : method.in)
            xml += QStringLiteral("<arg type=\"%1\" direction=\"in\"/>\n").arg(type);
        for (QChar type : method.out)
            xml += QStringLiteral("<arg type=\"%1\" direction=\"out\"/>\n").arg(type);
        xml += QStringLiteral("</method>\n");
    }
    return xml + QStringLiteral("</interface>\n");
}

// Valid as a bus name element or object path element: letters, digits and
// '_' (and '-' in a bus name), not starting with a digit.
QString nameElement(QStringView text, bool allowHyphen)
{
    QString element;
    for (QChar c : text) {
        const bool valid = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_'
            || (allowHyphen && c == u'-');
        element += valid ? c : u'_';
    }
    if (element.isEmpty() || element.front().isDigit())
        element.prepend(u'_');
    return element;
}

// One client's references to one object, under one object path.
struct ClientReferences {
    TComPtr<IUnknown> object;
    QString client;
    // Whom the object is counted against (ClassObjectHost::holderOf).
    QString holder;
    ULONG references = 1;
};

// The class objects and the objects clients hold, for every class on the
// bus. Calls arrive on the GUI thread, between other events.
class ClassObjectHost : public QDBusVirtualObject
{
public:
    explicit ClassObjectHost(const QDBusConnection &connection)
        : m_connection(connection)
    {
        m_clients.setConnection(m_connection);
        m_clients.setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
        QObject::connect(&m_clients, &QDBusServiceWatcher::serviceUnregistered, this,
                         [this](const QString &client) { clientLeft(client); });
        m_connection.registerVirtualObject(ClassObjectsPath, this, QDBusConnection::SubPath);
        m_connection.registerVirtualObject(ObjectsPath, this, QDBusConnection::SubPath);
    }

    ~ClassObjectHost() override
    {
        for (const auto &[path, classObject] : m_classObjects)
            m_connection.unregisterService(classObject.busName);
        m_connection.unregisterObject(ClassObjectsPath, QDBusConnection::UnregisterTree);
        m_connection.unregisterObject(ObjectsPath, QDBusConnection::UnregisterTree);
        // Letting the objects go may end the server; nothing is called after.
        std::map<QString, ClientReferences> held;
        held.swap(m_held);
    }

    bool add(TComObjectFactory &factory)
    {
        const QString busName = ComBus::busNameOf(factory.ProgID());
        const QString path = ComBus::classObjectPathOf(factory.ClassName());
        if (m_classObjects.count(path) || !m_connection.registerService(busName))
            return false;
        m_classObjects[path] = {&factory, busName};
        return true;
    }

    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        Q_ASSERT(QThread::currentThread() == thread());
        if (message.type() != QDBusMessage::MethodCallMessage)
            return false;
        // The bus leaves looking into the paths below ours to us.
        if (message.interface() == QLatin1StringView("org.freedesktop.DBus.Introspectable")
            && message.member() == QLatin1StringView("Introspect")) {
            // An object is described to the client that holds it only: to
            // any other, its path looks like one where nothing lives.
            reply(connection, message,
                  {QStringLiteral("<!DOCTYPE node PUBLIC \"-//freedesktop//DTD D-BUS Object Introspection 1.0//EN\"\n"
                                  "\"http://www.freedesktop.org/standards/dbus/1.0/introspect.dtd\">\n<node>\n")
                   + introspectionOf(QStringLiteral("org.freedesktop.DBus.Introspectable"),
                                     {{QStringLiteral("Introspect"), {}, QStringLiteral("s"), {}}})
                   + introspectionFor(message.path(), message.service()) + QStringLiteral("</node>\n")});
            return true;
        }
        const auto classObject = m_classObjects.find(message.path());
        if (classObject != m_classObjects.end())
            answerClassObject(message, connection, classObject->second);
        else
            answerObject(message, connection);
        return true;
    }

    // Names nobody's objects: the bus asks without saying for whom.
    QString introspect(const QString &path) const override { return introspectionFor(path, QString()); }

private:
    QString introspectionFor(const QString &path, const QString &client) const
    {
        if (m_classObjects.count(path))
            return introspectionOf(QLatin1StringView(ComBus::ClassFactoryInterface),
                                   {{QStringLiteral("CreateInstance"), QStringLiteral("s"), QStringLiteral("io"), {}}});
        const auto held = m_held.find(path);
        if (held == m_held.end() || client.isEmpty() || held->second.client != client)
            return {};
        QString xml =
            introspectionOf(QLatin1StringView(ComBus::UnknownInterface),
                            {{QStringLiteral("AddRef"), {}, QStringLiteral("u"), {}},
                             {QStringLiteral("Release"), {}, QStringLiteral("u"), {}},
                             {QStringLiteral("QueryInterface"), QStringLiteral("s"), QStringLiteral("i"), {}}});
        for (const TInterfaceStub &stub : interfaceStubs()) {
            if (TComPtr<IUnknown>::query(held->second.object.get(), stub.IID))
                xml += introspectionOf(stub.busInterface, stub.methods);
        }
        return xml;
    }

    struct ClassObject {
        TComObjectFactory *factory = nullptr;
        QString busName;
    };

    static void reply(const QDBusConnection &connection, const QDBusMessage &message, const QVariantList &results)
    {
        connection.send(message.createReply(results));
    }

    static void fail(const QDBusConnection &connection, const QDBusMessage &message, QDBusError::ErrorType type,
                     const QString &text)
    {
        connection.send(message.createErrorReply(type, text));
    }

    void answerClassObject(const QDBusMessage &message, const QDBusConnection &connection,
                           const ClassObject &classObject)
    {
        if (message.interface() != QLatin1StringView(ComBus::ClassFactoryInterface)
            || message.member() != QLatin1StringView("CreateInstance"))
            return fail(connection, message, QDBusError::UnknownMethod, QStringLiteral("No such method"));
        if (message.signature() != QLatin1StringView("s"))
            return fail(connection, message, QDBusError::InvalidSignature,
                        QStringLiteral("CreateInstance takes an IID"));
        const auto iid = TGUID::fromString(message.arguments().at(0).toString());
        if (!iid)
            return reply(connection, message, {E_INVALIDARG, QVariant::fromValue(QDBusObjectPath("/"))});
        // One client cannot fill the program with objects and slow every
        // other client's calls, nor can all of them together.
        const QString holder = holderOf(message.service());
        if (m_objectCounts[holder] >= ComBus::MaxObjectsPerClient)
            return fail(connection, message, QDBusError::LimitsExceeded,
                        QStringLiteral("A client may hold at most %1 objects").arg(ComBus::MaxObjectsPerClient));
        if (m_held.size() >= std::size_t(ComBus::MaxObjects))
            return fail(connection, message, QDBusError::LimitsExceeded,
                        QStringLiteral("Clients may hold at most %1 objects").arg(ComBus::MaxObjects));
        void *created = nullptr;
        const HRESULT result = classObject.factory->CreateInstance(nullptr, *iid, &created);
        if (result != S_OK)
            return reply(connection, message, {result, QVariant::fromValue(QDBusObjectPath("/"))});
        // The client's reference is to the object, whichever interface it
        // asked for; the one handed out by CreateInstance is let go of.
        TComPtr<IUnknown> object = TComPtr<IUnknown>::query(static_cast<IUnknown *>(created), IID_IUnknown);
        static_cast<IUnknown *>(created)->Release();
        const QString path = ObjectsPath + u'/' + QString::number(++m_lastObjectNumber);
        m_held[path] = {object, message.service(), holder, 1};
        ++m_objectCounts[holder];
        m_holders.emplace(message.service(), holder);
        watchClient(message.service());
        reply(connection, message, {S_OK, QVariant::fromValue(QDBusObjectPath(path))});
        if (classObject.factory->Instancing() == ciSingleInstance)
            withdraw(classObject.factory);
    }

    void answerObject(const QDBusMessage &message, const QDBusConnection &connection)
    {
        const auto held = m_held.find(message.path());
        if (held == m_held.end())
            return fail(connection, message, QDBusError::UnknownObject, QStringLiteral("No such object"));
        // A client's references are its own to use.
        if (held->second.client != message.service())
            return fail(connection, message, QDBusError::AccessDenied,
                        QStringLiteral("The object belongs to another client"));
        if (message.interface() == QLatin1StringView(ComBus::UnknownInterface))
            return answerUnknown(message, connection, held);
        const TInterfaceStub *stub = stubOfBusInterface(message.interface());
        void *intf = nullptr;
        if (!stub || held->second.object->QueryInterface(stub->IID, &intf) != S_OK)
            return fail(connection, message, QDBusError::UnknownInterface, QStringLiteral("No such interface"));
        const auto interfaceReference = TComPtr<IUnknown>::adopt(static_cast<IUnknown *>(intf));
        const auto method = std::find_if(stub->methods.begin(), stub->methods.end(),
                                         [&](const TStubMethod &m) { return m.name == message.member(); });
        if (method == stub->methods.end())
            return fail(connection, message, QDBusError::UnknownMethod, QStringLiteral("No such method"));
        if (message.signature() != method->in)
            return fail(connection, message, QDBusError::InvalidSignature,
                        QStringLiteral("%1 takes (%2)").arg(method->name, method->in));
        reply(connection, message, method->call(intf, message.arguments()));
    }

    void answerUnknown(const QDBusMessage &message, const QDBusConnection &connection,
                       std::map<QString, ClientReferences>::iterator held)
    {
        const QString member = message.member();
        if (member == QLatin1StringView("AddRef") && message.signature().isEmpty())
            return reply(connection, message, {++held->second.references});
        if (member == QLatin1StringView("Release") && message.signature().isEmpty()) {
            const ULONG left = --held->second.references;
            reply(connection, message, {left});
            if (left == 0)
                forget(held);
            return;
        }
        if (member == QLatin1StringView("QueryInterface") && message.signature() == QLatin1StringView("s")) {
            const auto iid = TGUID::fromString(message.arguments().at(0).toString());
            if (!iid)
                return reply(connection, message, {E_INVALIDARG});
            return reply(connection, message,
                         {TComPtr<IUnknown>::query(held->second.object.get(), *iid) ? S_OK : E_NOINTERFACE});
        }
        fail(connection, message, QDBusError::UnknownMethod, QStringLiteral("No such method"));
    }

    void watchClient(const QString &client)
    {
        if (m_clients.watchedServices().contains(client))
            return;
        m_clients.addWatchedService(client);
        // A client that left before the watch began is not reported by it.
        if (!m_connection.interface()->isServiceRegistered(client))
            clientLeft(client);
    }

    // Whom the client's objects are counted against: its process, as the
    // bus daemon tells, so that a process opening more connections gets no
    // more objects; the connection itself when the daemon cannot tell (the
    // cap on all objects still holds). Asked until the client's first
    // object, then kept while it is on the bus.
    QString holderOf(const QString &client) const
    {
        const auto known = m_holders.find(client);
        if (known != m_holders.end())
            return known->second;
        const QDBusReply<uint> process = m_connection.interface()->servicePid(client);
        // A unique name starts with ':', so it never reads as a process.
        if (process.isValid() && process.value() > 0)
            return QStringLiteral("process ") + QString::number(process.value());
        return client;
    }

    void clientLeft(const QString &client)
    {
        m_clients.removeWatchedService(client);
        m_holders.erase(client);
        std::vector<ClientReferences> released;
        for (auto held = m_held.begin(); held != m_held.end();) {
            if (held->second.client == client) {
                uncount(held->second.holder);
                released.push_back(std::move(held->second));
                held = m_held.erase(held);
            } else {
                ++held;
            }
        }
        // The objects go before the memory they held is given back.
        const std::size_t count = released.size();
        released.clear();
        releasedMany(count);
    }

    void forget(std::map<QString, ClientReferences>::iterator held)
    {
        uncount(held->second.holder);
        // Letting the object go may run its destructor's effects: the entry
        // is gone first.
        {
            const ClientReferences released = std::move(held->second);
            m_held.erase(held);
        }
        releasedMany(1);
    }

    void uncount(const QString &holder)
    {
        const auto count = m_objectCounts.find(holder);
        if (count != m_objectCounts.end() && --count->second <= 0)
            m_objectCounts.erase(count);
    }

    // The allocator keeps what was freed for the program to use again: after
    // a client held thousands of objects, the program would stay that much
    // larger for the rest of its run. What has been freed since is handed
    // back to the system now and then.
    void releasedMany(std::size_t count)
    {
        m_releasedSinceTrim += count;
        if (m_releasedSinceTrim < ReleasesBeforeTrim)
            return;
        m_releasedSinceTrim = 0;
#ifdef __GLIBC__
        ::malloc_trim(0);
#endif
    }

    void withdraw(TComObjectFactory *factory)
    {
        for (auto classObject = m_classObjects.begin(); classObject != m_classObjects.end(); ++classObject) {
            if (classObject->second.factory == factory) {
                m_connection.unregisterService(classObject->second.busName);
                m_classObjects.erase(classObject);
                return;
            }
        }
    }

    QDBusConnection m_connection;
    QDBusServiceWatcher m_clients;
    std::map<QString, ClassObject> m_classObjects;
    std::map<QString, ClientReferences> m_held;
    // How many of m_held each holder holds.
    std::map<QString, int> m_objectCounts;
    // The holder of each client that has had an object, until it leaves.
    std::map<QString, QString> m_holders;
    static constexpr std::size_t ReleasesBeforeTrim = 1000;
    std::size_t m_releasedSinceTrim = 0;
    quint64 m_lastObjectNumber = 0;
};

std::unique_ptr<ClassObjectHost> &classObjectHost()
{
    static std::unique_ptr<ClassObjectHost> host;
    return host;
}

QString serviceFolder()
{
    return QDir(xdgDataHome()).filePath(QStringLiteral("dbus-1/services"));
}

// The command line as the bus reads it: split at blanks, with single quotes
// around a word, in a file whose values take backslash escapes.
QString execArgument(const QString &text)
{
    const bool plain = !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) {
        return c.isLetterOrNumber() || c == u'/' || c == u'.' || c == u'_' || c == u'-' || c == u'+';
    });
    QString word = text;
    if (!plain) {
        word.replace(u'\'', QStringLiteral("'\\''"));
        word = u'\'' + word + u'\'';
    }
    word.replace(u'\\', QStringLiteral("\\\\"));
    word.replace(u'\n', QStringLiteral("\\n"));
    word.replace(u'\t', QStringLiteral("\\t"));
    word.replace(u'\r', QStringLiteral("\\r"));
    return word;
}

[[noreturn]] void refuseServiceFile(const QString &fileName, const QString &reason)
{
    throw std::runtime_error(Cp1252::fromUnicodeLossy(
        QStringLiteral("The service file %1 is left as it is: %2").arg(QDir::toNativeSeparators(fileName), reason)));
}

// The bus name a service file starts a program for: its Name= in the
// [D-BUS Service] group; empty when it has none.
QString serviceNameIn(const QByteArray &bytes)
{
    bool inGroup = false;
    for (const QByteArray &line : bytes.split('\n')) {
        const QByteArray text = line.trimmed();
        if (text.startsWith('['))
            inGroup = text == "[D-BUS Service]";
        else if (inGroup && text.startsWith("Name") && text.mid(4).trimmed().startsWith('='))
            return QString::fromUtf8(text.mid(text.indexOf('=') + 1).trimmed());
    }
    return {};
}

} // namespace

namespace ComBus {

void registerInterfaceStub(TInterfaceStub stub)
{
    interfaceStubs().push_back(std::move(stub));
}

QString busNameOf(const QString &progId)
{
    QStringList elements;
    for (QStringView element : QStringView(progId).split(u'.'))
        elements.append(nameElement(element, true));
    return elements.join(u'.');
}

QString classObjectPathOf(const QString &className)
{
    return ClassObjectsPath + u'/' + nameElement(className, false);
}

bool isBusClass(const TComObjectFactory &factory)
{
    return factory.Instancing() != ciInternal && !factory.ProgID().isEmpty();
}

bool RegisterClassObject(TComObjectFactory &factory)
{
    if (!isBusClass(factory))
        return false;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    auto &host = classObjectHost();
    if (!host)
        host = std::make_unique<ClassObjectHost>(bus);
    return host->add(factory);
}

void RevokeClassObjects()
{
    classObjectHost().reset();
}

QString serviceFileNameOf(const TComObjectFactory &factory)
{
    return QDir(serviceFolder()).filePath(busNameOf(factory.ProgID()) + QStringLiteral(".service"));
}

std::optional<QByteArray> readServiceFile(const TComObjectFactory &factory)
{
    const QString fileName = serviceFileNameOf(factory);
    std::optional<QByteArray> bytes;
    try {
        bytes = readRegularFile(fileName, LargestServiceFile);
    } catch (const EFileReadError &failure) {
        refuseServiceFile(fileName, failure.reason());
    }
    // Written through, a link would change the file it points to: only one
    // to this class's own service file, kept elsewhere, is.
    if (QFileInfo(fileName).isSymLink()) {
        if (!bytes)
            refuseServiceFile(fileName, QStringLiteral("it is a link to nothing"));
        if (serviceNameIn(*bytes) != busNameOf(factory.ProgID()))
            refuseServiceFile(fileName, QStringLiteral("it is a link to another program's service file"));
    }
    return bytes;
}

void writeServiceFile(const TComObjectFactory &factory, const QString &serverFileName)
{
    readServiceFile(factory);
    const QString text = QStringLiteral("[D-BUS Service]\nName=%1\nExec=%2 -Embedding\n")
                             .arg(busNameOf(factory.ProgID()), execArgument(serverFileName));
    try {
        writeFileAtomically(serviceFileNameOf(factory), text.toUtf8());
    } catch (const EFileWriteError &failure) {
        throw std::runtime_error(std::string("A service file cannot be written: ") + failure.what());
    }
}

void removeServiceFile(const TComObjectFactory &factory)
{
    // A link to the class's own service file goes, and what it points to
    // stays.
    if (!readServiceFile(factory))
        return;
    if (!QFile::remove(serviceFileNameOf(factory)))
        throw std::runtime_error("A service file cannot be removed");
}

} // namespace ComBus
