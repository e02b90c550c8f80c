#include "ComServ.h"

#include "ComBus.h"
#include "ComObj.h"
#include "Registry.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>

TStartMode startModeOf(const QStringList &arguments)
{
    const auto hasSwitch = [&arguments](QLatin1StringView name) {
        for (qsizetype i = 1; i < arguments.size(); ++i) {
            const QString &argument = arguments.at(i);
            if ((argument.startsWith(u'-') || argument.startsWith(u'/'))
                && QStringView(argument).sliced(1).compare(name, Qt::CaseInsensitive) == 0)
                return true;
        }
        return false;
    };
    if (hasSwitch(QLatin1StringView("AUTOMATION")) || hasSwitch(QLatin1StringView("EMBEDDING")))
        return smAutomation;
    if (hasSwitch(QLatin1StringView("REGSERVER")))
        return smRegServer;
    if (hasSwitch(QLatin1StringView("UNREGSERVER")))
        return smUnregServer;
    return smStandalone;
}

int TComServer::CountObject(bool created)
{
    if (created)
        return ++m_objectCount;
    const int count = --m_objectCount;
    if (count == 0)
        LastReleased();
    return count;
}

void TComServer::LastReleased()
{
    // A server started for its clients has nothing left to do. The loop
    // ends once the release that got here has been answered.
    if (m_startMode == smAutomation && QCoreApplication::instance())
        QMetaObject::invokeMethod(QCoreApplication::instance(), [] { QCoreApplication::quit(); }, Qt::QueuedConnection);
}

std::vector<TComObjectFactory *> TComServer::Factories() const
{
    std::vector<TComObjectFactory *> own;
    for (TComObjectFactory *factory : ComClassManager().Factories()) {
        if (&factory->ComServer() == this)
            own.push_back(factory);
    }
    return own;
}

QString TComServer::ServerFileName() const
{
    return QCoreApplication::applicationFilePath();
}

QString TComServer::ServerName() const
{
    return QFileInfo(ServerFileName()).completeBaseName();
}

void TComServer::UpdateRegistry(bool Register)
{
    TRegistryFile registry(classesRootFileName());
    try {
        // Nothing to remove from a registry that was never written.
        if (!Register && !QFileInfo::exists(registry.FileName())) {
            ComBus::RemoveServiceFiles(*this);
            return;
        }
        registry.Load();
        for (const TComObjectFactory *factory : Factories())
            factory->UpdateRegistry(registry, Register);
        registry.Save();
        if (m_startMode == smRegServer)
            ComBus::WriteServiceFiles(*this);
        else if (m_startMode == smUnregServer)
            ComBus::RemoveServiceFiles(*this);
    } catch (const std::exception &) {
        // Unregistering is reported too: a registration left behind would
        // otherwise look removed.
        throw EOleRegistrationError(Register ? "Error creating system registry entry"
                                             : "Error removing system registry entry");
    }
}

bool TComServer::Initialize()
{
    const bool registerOnly = m_startMode == smRegServer || m_startMode == smUnregServer;
    try {
        UpdateRegistry(m_startMode != smUnregServer);
    } catch (const EOleRegistrationError &) {
        // A user who may not write the registration still reads the book.
        if (registerOnly)
            throw;
    }
    if (registerOnly)
        return false;
    // Without a session bus the program runs for its user alone.
    for (TComObjectFactory *factory : Factories())
        ComBus::RegisterClassObject(*factory);
    connect(qApp, &QCoreApplication::aboutToQuit, this, &TComServer::RevokeClassObjects, Qt::UniqueConnection);
    return true;
}

void TComServer::RevokeClassObjects()
{
    ComBus::RevokeClassObjects();
}

bool TComServer::CanClose(QWidget *parent) const
{
    if (ObjectCount() <= 0)
        return true;
    const auto answer = QMessageBox::warning(
        parent, QStringLiteral("COM Server Warning"),
        QStringLiteral("Other programs are still using objects of this program, and they may fail if it closes.\n\n"
                       "Close it anyway?"),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    return answer == QMessageBox::Yes;
}

TComServer &ComServer()
{
    static TComServer server;
    return server;
}
