#pragma once

// Class objects on the D-Bus session bus: how another process creates
// objects of the program's classes, calls them and lets them go.
//
// Each class with a program identifier owns the bus name made from it
// (busNameOf) and offers its class object at classObjectPathOf(class name),
// interface ClassFactoryInterface:
//   CreateInstance(s iid) -> (i result, o object)
// On success the client holds one reference to a new object at the path
// returned, on the server that answered: the client calls the object at the
// reply's sender, the server's unique name, never at the class's name, which
// would have the bus start another server once this one has ended. That path
// stands for the client's references to the object, and only that client may
// call it. Its interface UnknownInterface has
//   AddRef() -> u, Release() -> u    (the client's references left)
//   QueryInterface(s iid) -> i       (S_OK or E_NOINTERFACE)
// and each interface of the object that has a stub is there under the
// stub's bus interface. Interfaces themselves cannot cross the bus: a method
// that takes one is called with null, and one that hands one out hands out
// nothing. A client that leaves the bus lets go of everything it held.
// Introspecting an object's path describes it to its client only.
//
// A client process holding MaxObjectsPerClient objects is refused more
// (LimitsExceeded) until it lets some go, however many connections it opens:
// the bus daemon says which process a connection belongs to (a connection
// it says nothing of is counted on its own). All clients together hold at
// most MaxObjects. The memory of objects let go of is handed back to the
// system after each thousand, so that a client that held many and left
// does not leave the program that much larger.

#include "ComObj.h"

#include <QByteArray>
#include <QString>
#include <QVariantList>

#include <functional>
#include <optional>
#include <vector>

class TComObjectFactory;

// One method of an interface as another process calls it.
struct TStubMethod {
    QString name;
    // D-Bus signatures of the arguments and of the results, one basic type
    // per character: "uii" for three numbers.
    QString in;
    QString out;
    // Calls the method on the interface (the pointer QueryInterface gave for
    // the stub's IID) with arguments of the in types, and returns results of
    // the out types.
    std::function<QVariantList(void *intf, const QVariantList &arguments)> call;
};

// What another process may call on one interface.
struct TInterfaceStub {
    TGUID IID;
    QString busInterface;
    std::vector<TStubMethod> methods;
};

namespace ComBus {

inline constexpr char ClassFactoryInterface[] = "Velmora.Com.IClassFactory";
inline constexpr char UnknownInterface[] = "Velmora.Com.IUnknown";
inline constexpr int MaxObjectsPerClient = 10000;
inline constexpr int MaxObjects = 100000;
// The largest service file read: one the program writes is three lines.
inline constexpr qint64 LargestServiceFile = 64 * 1024;

// Makes an interface of the program's objects callable over the bus.
void registerInterfaceStub(TInterfaceStub stub);

// The bus name for a program identifier: its parts, each made a valid bus
// name element ("velmora.DocHostUIHandler" stays as it is).
QString busNameOf(const QString &progId);
QString classObjectPathOf(const QString &className);

// Offers the factory's class object on the session bus. False when there is
// no session bus, the class is internal or has no program identifier, or
// another process owns the name.
bool RegisterClassObject(TComObjectFactory &factory);
// Withdraws every class object and lets go of every object the clients held.
void RevokeClassObjects();

// Whether the class is offered on the bus: registered, with a program
// identifier.
bool isBusClass(const TComObjectFactory &factory);

// The service file that lets the session bus start the program, with
// "-Embedding", for a client of the class.
QString serviceFileNameOf(const TComObjectFactory &factory);
// The bytes of the class's service file; nothing when there is none. Others
// can put things at its path, so throws std::runtime_error, saying why and
// without waiting or reading on, when what is there is no service file the
// program may replace: anything but a regular file of at most
// LargestServiceFile bytes, or a link to a file that is not this class's
// service file (another program's, which writing through the link would
// overwrite).
std::optional<QByteArray> readServiceFile(const TComObjectFactory &factory);
// Writes the class's service file, which starts the executable serverFileName,
// in one piece; removes it (a link to it, but not what the link points to).
// Throw std::runtime_error when the file cannot be written or removed, or
// readServiceFile refuses what is at its path, which is then left as it is.
void writeServiceFile(const TComObjectFactory &factory, const QString &serverFileName);
void removeServiceFile(const TComObjectFactory &factory);

} // namespace ComBus
