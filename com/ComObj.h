#pragma once

// The program's component object model: interfaces named by GUIDs, results
// as HRESULTs, objects that count their references and go away at zero, and
// the class factories that create them for other processes. The host UI
// handler of the page view is such an object; so is the document it is
// attached to.

#include <QString>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <typeinfo>
#include <utility>
#include <vector>

// --- Identifiers and results --------------------------------------------------

struct TGUID {
    std::uint32_t D1 = 0;
    std::uint16_t D2 = 0;
    std::uint16_t D3 = 0;
    std::array<std::uint8_t, 8> D4{};

    // "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", braces included; a malformed
    // text does not compile.
    static consteval TGUID parse(const char (&text)[39]);
    // The same form from a run-time text (digits in either case), or
    // nothing when it is malformed.
    static std::optional<TGUID> fromString(QStringView text);
    // Braces and upper-case digits, the form the registry keeps.
    QString toString() const;

    friend bool operator==(const TGUID &, const TGUID &) = default;
};

namespace ComDetail {

constexpr int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// The GUID in the 38 characters of text, or nothing when they are not one.
constexpr std::optional<TGUID> readGuid(const char *text)
{
    if (text[0] != '{' || text[9] != '-' || text[14] != '-' || text[19] != '-' || text[24] != '-' || text[37] != '}')
        return std::nullopt;
    bool valid = true;
    const auto value = [&](int at, int digits) {
        std::uint32_t result = 0;
        for (int i = at; i < at + digits; ++i) {
            const int digit = hexDigit(text[i]);
            valid = valid && digit >= 0;
            result = result * 16 + std::uint32_t(digit < 0 ? 0 : digit);
        }
        return result;
    };
    TGUID guid;
    guid.D1 = value(1, 8);
    guid.D2 = std::uint16_t(value(10, 4));
    guid.D3 = std::uint16_t(value(15, 4));
    guid.D4[0] = std::uint8_t(value(20, 2));
    guid.D4[1] = std::uint8_t(value(22, 2));
    for (int i = 0; i < 6; ++i)
        guid.D4[2 + i] = std::uint8_t(value(25 + 2 * i, 2));
    return valid ? std::optional<TGUID>(guid) : std::nullopt;
}

} // namespace ComDetail

consteval TGUID TGUID::parse(const char (&text)[39])
{
    const std::optional<TGUID> guid = ComDetail::readGuid(text);
    if (!guid)
        throw "not a GUID";
    return *guid;
}

using HRESULT = std::int32_t;
using ULONG = std::uint32_t;

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOTIMPL = HRESULT(0x80004001u);
constexpr HRESULT E_NOINTERFACE = HRESULT(0x80004002u);
constexpr HRESULT E_POINTER = HRESULT(0x80004003u);
constexpr HRESULT E_FAIL = HRESULT(0x80004005u);
constexpr HRESULT E_UNEXPECTED = HRESULT(0x8000FFFFu);
constexpr HRESULT E_INVALIDARG = HRESULT(0x80070057u);
constexpr HRESULT CLASS_E_NOAGGREGATION = HRESULT(0x80040110u);

constexpr bool Succeeded(HRESULT result)
{
    return result >= 0;
}

// --- Interfaces ------------------------------------------------------------------

// Every interface begins with these three: interface lookup and the
// reference count. QueryInterface hands out a counted reference.
class IUnknown
{
public:
    virtual HRESULT QueryInterface(const TGUID &iid, void **object) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    // Objects go away through Release, never through an interface.
    ~IUnknown() = default;
};

inline constexpr TGUID IID_IUnknown = TGUID::parse("{00000000-0000-0000-C000-000000000046}");
inline constexpr TGUID IID_ISupportErrorInfo = TGUID::parse("{DF0B3D60-548F-101B-8E65-08002B2BD119}");

// Tells a caller whether a failure on an interface comes with error details.
class ISupportErrorInfo : public IUnknown
{
public:
    static constexpr const TGUID &IID = IID_ISupportErrorInfo;
    virtual HRESULT InterfaceSupportsErrorInfo(const TGUID &iid) = 0;

protected:
    ~ISupportErrorInfo() = default;
};

// --- Counted references ---------------------------------------------------------

// One counted reference to an interface, released when it goes.
template <class T>
class TComPtr
{
public:
    TComPtr() = default;
    TComPtr(std::nullptr_t) { }
    // Takes a reference of its own.
    TComPtr(T *object)
        : m_object(object)
    {
        if (m_object)
            m_object->AddRef();
    }
    TComPtr(const TComPtr &other)
        : TComPtr(other.m_object)
    {
    }
    TComPtr(TComPtr &&other) noexcept
        : m_object(std::exchange(other.m_object, nullptr))
    {
    }
    ~TComPtr() { reset(); }

    TComPtr &operator=(TComPtr other) noexcept
    {
        std::swap(m_object, other.m_object);
        return *this;
    }

    // Adopts a reference that is already counted, such as the one
    // QueryInterface hands out.
    static TComPtr adopt(T *object)
    {
        TComPtr pointer;
        pointer.m_object = object;
        return pointer;
    }

    // The interface iid of object as a T, or null when it has none.
    static TComPtr query(IUnknown *object, const TGUID &iid = T::IID)
    {
        void *found = nullptr;
        if (!object || object->QueryInterface(iid, &found) != S_OK)
            return {};
        return adopt(static_cast<T *>(found));
    }

    void reset()
    {
        if (T *object = std::exchange(m_object, nullptr))
            object->Release();
    }

    T *get() const { return m_object; }
    T *operator->() const { return m_object; }
    explicit operator bool() const { return m_object != nullptr; }

private:
    T *m_object = nullptr;
};

// --- Objects ----------------------------------------------------------------------

class TComObjectFactory;

// The executable as a class's LocalServer32 value names it: in double quotes
// when it holds a blank, so that the blank cannot be taken for the end of the
// program's name (a Linux path has no short form without blanks).
QString localServerValueOf(const QString &fileName);
// The executable a LocalServer32 value names, quoted or not: earlier versions
// wrote the path as it is, blanks and all.
QString serverFileNameOf(const QString &localServerValue);

// What a class factory and its objects need of the server that hosts them:
// the count of objects and locks that keeps it running, and where it is
// registered. TComServer (ComServ.h) is the program's one; the factories
// know it only through this.
class TComServerObject
{
public:
    // Counts an object (or a lock) in or out; returns the count now.
    virtual int CountObject(bool created) = 0;
    // The executable's full path and its file name without extension.
    virtual QString ServerFileName() const = 0;
    virtual QString ServerName() const = 0;
    // The key under a class's key that names the server.
    virtual QString ServerKey() const = 0;

protected:
    ~TComServerObject() = default;
};

// The base of the program's COM objects: one reference count, changed
// atomically, that destroys the object when it drops to zero; an optional
// controlling outer object that the object is aggregated into; the factory
// its class is registered with; and whether the object counts towards the
// server's live objects, which it does from when its factory hands it to a
// client until it goes. It implements IUnknown and ISupportErrorInfo.
//
// Seen through its interfaces, an aggregated object is its controller: their
// IUnknown methods go to the controller. Its own count and interfaces are
// reached through ObjQueryInterface, ObjAddRef and ObjRelease, which is what
// its own IUnknown (QueryInterface for IID_IUnknown) calls.
class TComObject : public ISupportErrorInfo
{
public:
    // Created directly by the program: linked to the factory registered for
    // its class (if any) and not counted, so it never keeps the server alive.
    explicit TComObject(const std::type_info &objectClass);
    // Created by a factory for a client: counted once the factory hands it
    // out, so that one the client never got keeps no server running, nor
    // ends one when it goes.
    TComObject(TComObjectFactory &factory, IUnknown *controller);
    virtual ~TComObject();

    TComObject(const TComObject &) = delete;
    TComObject &operator=(const TComObject &) = delete;

    HRESULT QueryInterface(const TGUID &iid, void **object) override;
    ULONG AddRef() override;
    ULONG Release() override;

    // S_OK for an interface the object has, S_FALSE for any other.
    HRESULT InterfaceSupportsErrorInfo(const TGUID &iid) override;

    HRESULT ObjQueryInterface(const TGUID &iid, void **object);
    ULONG ObjAddRef();
    ULONG ObjRelease();

    IUnknown *Controller() const { return m_controller; }
    TComObjectFactory *Factory() const { return m_factory; }
    ULONG RefCount() const { return m_refCount.load(); }
    bool nonCountedObject() const { return m_nonCountedObject; }

protected:
    // The interface iid of this object, not yet counted, or null. A class
    // adds its own interfaces and asks its base for the rest.
    virtual void *GetInterface(const TGUID &iid);

private:
    friend class TComObjectFactory;
    // Counts the object towards its server's live objects until it goes.
    void countHandedOut();

    // The object's own IUnknown, which never goes to the controller.
    class TInnerUnknown final : public IUnknown
    {
    public:
        explicit TInnerUnknown(TComObject &object)
            : m_object(object)
        {
        }
        HRESULT QueryInterface(const TGUID &iid, void **object) override
        {
            return m_object.ObjQueryInterface(iid, object);
        }
        ULONG AddRef() override { return m_object.ObjAddRef(); }
        ULONG Release() override { return m_object.ObjRelease(); }

    private:
        TComObject &m_object;
    };

    TInnerUnknown m_innerUnknown{*this};
    std::atomic<ULONG> m_refCount{0};
    // Not counted: the controller owns this object, not the other way round.
    IUnknown *m_controller = nullptr;
    TComObjectFactory *m_factory = nullptr;
    bool m_nonCountedObject = false;
    bool m_handedOut = false;
};

// TComObject with the interfaces a class declares: their IUnknown methods are
// the object's, and QueryInterface finds each of them by its IID.
template <class... Interfaces>
class TComObjectWith : public TComObject, public Interfaces...
{
public:
    using TComObject::TComObject;

    HRESULT QueryInterface(const TGUID &iid, void **object) override { return TComObject::QueryInterface(iid, object); }
    ULONG AddRef() override { return TComObject::AddRef(); }
    ULONG Release() override { return TComObject::Release(); }

protected:
    void *GetInterface(const TGUID &iid) override
    {
        void *found = nullptr;
        ((found = (!found && iid == Interfaces::IID) ? static_cast<Interfaces *>(this) : found), ...);
        return found ? found : TComObject::GetInterface(iid);
    }
};

// --- Factories --------------------------------------------------------------------

// How many clients one class object serves.
enum TClassInstancing {
    ciInternal, // not registered: only the program creates objects
    ciSingleInstance, // one client, then the class object is withdrawn
    ciMultiInstance, // any number of clients
};

// Which threads the class's objects may be called on. Every object of this
// program lives on the GUI thread.
enum TThreadingModel { tmSingle, tmApartment, tmFree, tmBoth, tmNeutral };

// Thrown when the class registration cannot be written.
class EOleRegistrationError : public std::runtime_error
{
public:
    explicit EOleRegistrationError(const std::string &message, std::string reason = {})
        : std::runtime_error(message)
        , m_reason(std::move(reason))
    {
    }

    // What failed underneath (Windows-1252, as every message of the
    // program), for the program's own report; empty when nothing is known.
    const std::string &reason() const { return m_reason; }

private:
    std::string m_reason;
};

class TRegistryFile;

// Creates the objects of one class for clients, and writes and removes the
// class's registration. A factory registers itself with the class manager
// when it is created and lives as long as the program.
class TComObjectFactory
{
public:
    using Creator = std::function<TComObject *(TComObjectFactory &factory, IUnknown *controller)>;

    TComObjectFactory(TComServerObject &server, const std::type_info &objectClass, Creator create, const TGUID &classId,
                      const QString &className, const QString &description, TClassInstancing instancing,
                      TThreadingModel threadingModel);
    virtual ~TComObjectFactory();

    TComObjectFactory(const TComObjectFactory &) = delete;
    TComObjectFactory &operator=(const TComObjectFactory &) = delete;

    // A factory for T, which has a constructor (TComObjectFactory &, IUnknown *controller).
    template <class T>
    static TComObjectFactory *Create(TComServerObject &server, const TGUID &classId, const QString &className,
                                     const QString &description, TClassInstancing instancing,
                                     TThreadingModel threadingModel)
    {
        return new TComObjectFactory(
            server, typeid(T),
            [](TComObjectFactory &factory, IUnknown *controller) -> TComObject * { return new T(factory, controller); },
            classId, className, description, instancing, threadingModel);
    }

    TComServerObject &ComServer() const { return m_server; }
    const std::type_info &ComClass() const { return m_objectClass; }
    const TGUID &ClassID() const { return m_classId; }
    const QString &ClassName() const { return m_className; }
    const QString &Description() const { return m_description; }
    TClassInstancing Instancing() const { return m_instancing; }
    TThreadingModel ThreadingModel() const { return m_threadingModel; }
    // The server's name, a full stop and the class name; empty for a class
    // without a name.
    QString ProgID() const;

    // A new object of the class, not yet referenced nor counted.
    TComObject *CreateComObject(IUnknown *controller);
    // A new object's interface iid; the object counts from then on. An outer
    // object can only aggregate the new one through its own IUnknown. A
    // refused creation leaves the server's count as it was.
    HRESULT CreateInstance(IUnknown *outer, const TGUID &iid, void **object);
    // Keeps the server running while locked, as a live object would.
    HRESULT LockServer(bool lock);

    // The key whose default value names the program that serves the class
    // (localServerValueOf).
    QString LocalServerKey() const;

    // Writes the class's keys into registry, or deletes them; an internal
    // class has none. Throws EOleRegistrationError when a key holding a
    // value of the registration cannot go because another program keeps
    // subkeys below it; registry is then half-changed, not to be saved.
    virtual void UpdateRegistry(TRegistryFile &registry, bool Register) const;

private:
    TComServerObject &m_server;
    const std::type_info &m_objectClass;
    Creator m_create;
    TGUID m_classId;
    QString m_className;
    QString m_description;
    TClassInstancing m_instancing;
    TThreadingModel m_threadingModel;
};

// Every factory of the program, in the order they were created.
class TComClassManager
{
public:
    void AddFactory(TComObjectFactory *factory);
    void RemoveFactory(TComObjectFactory *factory);
    TComObjectFactory *GetFactoryFromClass(const std::type_info &objectClass) const;
    TComObjectFactory *GetFactoryFromClassID(const TGUID &classId) const;
    const std::vector<TComObjectFactory *> &Factories() const { return m_factories; }

private:
    std::vector<TComObjectFactory *> m_factories;
};

TComClassManager &ComClassManager();
