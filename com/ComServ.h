#pragma once

// The program as a server of COM classes: how it was started, how many
// objects it serves, the registration of its classes and their class
// objects on the session bus.

#include "ComObj.h"

#include <QObject>
#include <QStringList>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <optional>
#include <vector>

class QWidget;
class TComObjectFactory;

enum TStartMode {
    smStandalone, // started by the user
    smAutomation, // started for a client: ends when the last object goes
    smRegServer, // writes the registration and ends
    smUnregServer // removes the registration and ends
};

// The start mode the switches in arguments (the program's name first) ask
// for: "AUTOMATION" or "EMBEDDING", else "REGSERVER", else "UNREGSERVER",
// each after "-" or "/", in any case.
TStartMode startModeOf(const QStringList &arguments);

// The start mode one argument asks for, or nothing when it is none of those
// switches.
std::optional<TStartMode> startModeSwitchOf(const QString &argument);

class TComServer : public QObject, public TComServerObject
{
    Q_OBJECT

public:
    TComServer();

    // How long a start that shows the window waits for another program's
    // lock on the registry before it leaves the registration for this run.
    static constexpr std::chrono::milliseconds StartLockWait{250};

    TStartMode StartMode() const { return m_startMode; }
    void SetStartMode(TStartMode mode) { m_startMode = mode; }

    // A server started for clients that none of them has asked for an object
    // ends by itself this long after its event loop began, unless its user
    // has started using its windows by then (a key, a mouse button, the
    // wheel or a touch). The bus starts the program for any message to the
    // class's name, not only for one that creates an object.
    static constexpr int DefaultIdleGracePeriod = 10000;
    int idleGracePeriod() const { return m_idleGracePeriod; }
    void setIdleGracePeriod(int milliseconds) { m_idleGracePeriod = milliseconds; }

    // The objects clients hold: counted objects and server locks.
    int ObjectCount() const { return m_objectCount.load(); }
    // Counts an object in or out; the last one out ends an automation
    // server.
    int CountObject(bool created) override;

    // The factories of the server's classes, in the order they were made.
    std::vector<TComObjectFactory *> Factories() const;

    // The executable's full path and its file name without extension.
    QString ServerFileName() const override;
    QString ServerName() const override;
    // The key under a class's key that names the server.
    QString ServerKey() const override { return QStringLiteral("LocalServer32"); }

    // Writes every class's registration, or removes it, in one rewrite of
    // the registry file. In register mode it also writes the session bus's
    // service file for each class, so the bus can start the program for a
    // client; in the other modes it refreshes the service files that exist,
    // so that the bus starts the program where it is now; unregistering
    // removes them. Throws EOleRegistrationError when something cannot be
    // written, having put back the files it changed, so that the registry
    // file and the service files agree about whether, and where, the program
    // is registered. (Only putting back an earlier service file needs room
    // on the disk, and can fail.)
    void UpdateRegistry(bool Register);

    // Acts on the start mode: registers the classes (removes them in
    // unregister mode) and, unless the program was only started to
    // (un)register, offers their class objects on the session bus. False
    // when the program ends here. A registration that cannot be written
    // is ignored, except in register and unregister mode, where it is
    // thrown.
    bool Initialize();

    // Withdraws the class objects from the session bus and lets go of every
    // object the clients held. A server that was waiting for its first
    // client waits no longer.
    void RevokeClassObjects();

    // Whether the main window may close: while clients hold objects, only
    // when the user says so.
    bool CanClose(QWidget *parent) const;

protected:
    // Watches the user's input while the server waits for its first client.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Started only to register or unregister: no window follows.
    bool registersOnly() const { return m_startMode == smRegServer || m_startMode == smUnregServer; }
    void LastReleased();
    void idleGracePeriodOver();
    void stopWaitingForFirstObject();
    static void endServer();

    TStartMode m_startMode = smStandalone;
    std::atomic<int> m_objectCount{0};
    int m_idleGracePeriod = DefaultIdleGracePeriod;
    bool m_waitingForFirstObject = false;
    QTimer m_idleGraceTimer;
};

// The program's one server.
TComServer &ComServer();
