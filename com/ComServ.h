#pragma once

// The program as a server of COM classes: how it was started, how many
// objects it serves, the registration of its classes and their class
// objects on the session bus.

#include <QObject>
#include <QStringList>

#include <atomic>
#include <vector>

class QWidget;
class TComObjectFactory;

enum TStartMode {
    smStandalone, // started by the user
    smAutomation, // started for a client: ends when the last object goes
    smRegServer,  // writes the registration and ends
    smUnregServer // removes the registration and ends
};

// The start mode the switches in arguments (the program's name first) ask
// for: "AUTOMATION" or "EMBEDDING", else "REGSERVER", else "UNREGSERVER",
// each after "-" or "/", in any case.
TStartMode startModeOf(const QStringList &arguments);

class TComServer : public QObject
{
    Q_OBJECT

public:
    TStartMode StartMode() const { return m_startMode; }
    void SetStartMode(TStartMode mode) { m_startMode = mode; }

    // The objects clients hold: counted objects and server locks.
    int ObjectCount() const { return m_objectCount.load(); }
    // Counts an object in or out; the last one out ends an automation
    // server.
    int CountObject(bool created);

    // The factories of the server's classes, in the order they were made.
    std::vector<TComObjectFactory *> Factories() const;

    // The executable's full path and its file name without extension.
    QString ServerFileName() const;
    QString ServerName() const;
    // The key under a class's key that names the server.
    static QString ServerKey() { return QStringLiteral("LocalServer32"); }

    // Writes every class's registration, or removes it, in one rewrite of
    // the registry file. In register mode it also writes the session bus's
    // service file for each class, so the bus can start the program for a
    // client; unregistering removes them. Throws EOleRegistrationError when
    // something cannot be written.
    void UpdateRegistry(bool Register);

    // Acts on the start mode: registers the classes (removes them in
    // unregister mode) and, unless the program was only started to
    // (un)register, offers their class objects on the session bus. False
    // when the program ends here. A registration that cannot be written
    // is ignored, except in register and unregister mode, where it is
    // thrown.
    bool Initialize();

    // Withdraws the class objects from the session bus and lets go of every
    // object the clients held.
    void RevokeClassObjects();

    // Whether the main window may close: while clients hold objects, only
    // when the user says so.
    bool CanClose(QWidget *parent) const;

private:
    void LastReleased();

    TStartMode m_startMode = smStandalone;
    std::atomic<int> m_objectCount{0};
};

// The program's one server.
TComServer &ComServer();
