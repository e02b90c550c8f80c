#include "ComServ.h"

#include "AtomicFile.h"
#include "ComBus.h"
#include "ComObj.h"
#include "Cp1252.h"
#include "Registry.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <vector>

namespace {

// What files held before the registration changed them, to put back when
// it cannot be finished.
class TFilesBefore
{
public:
    // The file's bytes, as its guarded reading gave them; nothing when
    // there was no file.
    void remember(const QString &fileName, std::optional<QByteArray> bytes)
    {
        m_files.push_back({fileName, std::move(bytes)});
    }

    // Removing a file needs no room on the disk, so a registration that
    // wrote files only where none were is always taken back whole.
    void putBack() const
    {
        // Every file is tried; the failure being taken back is the one
        // reported, so one that cannot be put back does not hide it.
        for (auto file = m_files.rbegin(); file != m_files.rend(); ++file) {
            if (!file->bytes) {
                QFile::remove(file->fileName);
                continue;
            }
            try {
                writeFileAtomically(file->fileName, *file->bytes);
            } catch (const EFileWriteError &) {
                continue;
            }
        }
    }

private:
    struct File {
        QString fileName;
        std::optional<QByteArray> bytes; // nothing: there was no file
    };
    std::vector<File> m_files;
};

} // namespace

std::optional<TStartMode> startModeSwitchOf(const QString &argument)
{
    if (!argument.startsWith(u'-') && !argument.startsWith(u'/'))
        return std::nullopt;
    const QStringView name = QStringView(argument).sliced(1);
    const auto is = [name](const char *known) {
        return name.compare(QLatin1StringView(known), Qt::CaseInsensitive) == 0;
    };
    if (is("AUTOMATION") || is("EMBEDDING"))
        return smAutomation;
    if (is("REGSERVER"))
        return smRegServer;
    if (is("UNREGSERVER"))
        return smUnregServer;
    return std::nullopt;
}

TStartMode startModeOf(const QStringList &arguments)
{
    // A client's start wins over registering, and registering over removing.
    bool registers = false;
    bool unregisters = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        switch (startModeSwitchOf(arguments.at(i)).value_or(smStandalone)) {
        case smAutomation:
            return smAutomation;
        case smRegServer:
            registers = true;
            break;
        case smUnregServer:
            unregisters = true;
            break;
        case smStandalone:
            break;
        }
    }
    return registers ? smRegServer : unregisters ? smUnregServer : smStandalone;
}

TComServer::TComServer()
{
    m_idleGraceTimer.setSingleShot(true);
    // A coarse timer may fire up to 5 % early: the period is the least a
    // client gets.
    m_idleGraceTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_idleGraceTimer, &QTimer::timeout, this, &TComServer::idleGracePeriodOver);
}

int TComServer::CountObject(bool created)
{
    if (created) {
        stopWaitingForFirstObject();
        return ++m_objectCount;
    }
    const int count = --m_objectCount;
    if (count == 0)
        LastReleased();
    return count;
}

void TComServer::LastReleased()
{
    // A server started for its clients has nothing left to do.
    if (m_startMode == smAutomation)
        endServer();
}

void TComServer::idleGracePeriodOver()
{
    const bool unused = m_waitingForFirstObject && ObjectCount() == 0;
    stopWaitingForFirstObject();
    if (unused && m_startMode == smAutomation)
        endServer();
}

void TComServer::stopWaitingForFirstObject()
{
    if (!m_waitingForFirstObject)
        return;
    m_waitingForFirstObject = false;
    m_idleGraceTimer.stop();
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

bool TComServer::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
        // The user has taken the window over: it is theirs to close. A mouse
        // merely passing over a window that opened under it is no use.
        stopWaitingForFirstObject();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void TComServer::endServer()
{
    // The loop ends once the call that got here has been answered.
    if (QCoreApplication::instance())
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [] { QCoreApplication::quit(); }, Qt::QueuedConnection);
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
    TFilesBefore before;
    std::vector<const TComObjectFactory *> busClasses;
    for (const TComObjectFactory *factory : Factories()) {
        if (ComBus::isBusClass(*factory))
            busClasses.push_back(factory);
    }
    try {
        // A service file that is not the program's to remove keeps the
        // registration whole: it is looked at before anything changes.
        if (!Register) {
            for (const TComObjectFactory *factory : busClasses)
                ComBus::readServiceFile(*factory);
        }
        // Nothing to remove from a registry that was never written.
        if (!Register && !QFileInfo::exists(registry.fileName())) {
            for (const TComObjectFactory *factory : busClasses)
                ComBus::removeServiceFile(*factory);
            return;
        }
        registry.load();
        for (const TComObjectFactory *factory : Factories())
            factory->UpdateRegistry(registry, Register);
        // Asked to register or unregister, the program may wait a while for
        // another writer of the registry; a start that shows the window
        // waits only briefly, and registers at its next start instead.
        const std::chrono::milliseconds lockWait = registersOnly() ? TRegistryFile::DefaultLockWait : StartLockWait;
        // Each file is replaced whole, but not both at once. What is written
        // first is what can surely be taken back: new service files (a
        // removal needs no room on a full disk), then the registry file;
        // unregistering rewrites the registry file first, while the disk may
        // be full, and removes the service files, which needs no room, after.
        if (Register) {
            for (const TComObjectFactory *factory : busClasses) {
                const QString serviceFileName = ComBus::serviceFileNameOf(*factory);
                // A write killed before its rename leaves its temporary
                // file, also when it was the first one.
                removeAbandonedTemporaryFiles(serviceFileName);
                if (m_startMode != smRegServer && !QFileInfo::exists(serviceFileName))
                    continue;
                before.remember(serviceFileName, ComBus::readServiceFile(*factory));
                // The bus starts what the registry names.
                const std::optional<QString> server = registry.stringValue(factory->LocalServerKey(), QString());
                ComBus::writeServiceFile(*factory, serverFileNameOf(server.value_or(ServerFileName())));
            }
            registry.save(lockWait);
        } else {
            before.remember(registry.fileName(), readRegistryFileBytes(registry.fileName()));
            registry.save(lockWait);
            for (const TComObjectFactory *factory : busClasses)
                ComBus::removeServiceFile(*factory);
        }
    } catch (const std::exception &failure) {
        before.putBack();
        // Unregistering is reported too: a registration left behind would
        // otherwise look removed.
        throw EOleRegistrationError(
            Register ? "Error creating system registry entry" : "Error removing system registry entry", failure.what());
    }
}

bool TComServer::Initialize()
{
    const bool registerOnly = registersOnly();
    try {
        UpdateRegistry(m_startMode != smUnregServer);
    } catch (const EOleRegistrationError &failure) {
        // A user who may not write the registration still reads the book;
        // what kept it from being written is said where it bothers nobody.
        if (registerOnly)
            throw;
        std::fprintf(stderr, "velmora: the class registration was not written: %s\n",
                     Cp1252::toUnicode(failure.reason()).toLocal8Bit().constData());
    }
    if (registerOnly)
        return false;
    // Without a session bus the program runs for its user alone.
    for (TComObjectFactory *factory : Factories())
        ComBus::RegisterClassObject(*factory);
    connect(qApp, &QCoreApplication::aboutToQuit, this, &TComServer::RevokeClassObjects, Qt::UniqueConnection);
    if (m_startMode == smAutomation && ObjectCount() == 0) {
        m_waitingForFirstObject = true;
        qApp->installEventFilter(this);
        // Counted from when the loop runs, so that a slow start-up does not
        // eat into it; a client's call queued meanwhile comes first.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (m_waitingForFirstObject)
                    m_idleGraceTimer.start(m_idleGracePeriod);
            },
            Qt::QueuedConnection);
    }
    return true;
}

void TComServer::RevokeClassObjects()
{
    stopWaitingForFirstObject();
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
