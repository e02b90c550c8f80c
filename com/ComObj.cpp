#include "ComObj.h"

#include "Registry.h"

#include <algorithm>

// --- TGUID ---------------------------------------------------------------------------

std::optional<TGUID> TGUID::fromString(QStringView text)
{
    if (text.size() != 38)
        return std::nullopt;
    char ascii[38];
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].unicode() > 0x7f)
            return std::nullopt;
        ascii[i] = char(text[i].unicode());
    }
    return ComDetail::readGuid(ascii);
}

QString TGUID::toString() const
{
    const auto hex = [](std::uint32_t value, int digits) {
        return QStringLiteral("%1").arg(value, digits, 16, QLatin1Char('0')).toUpper();
    };
    QString text =
        u'{' + hex(D1, 8) + u'-' + hex(D2, 4) + u'-' + hex(D3, 4) + u'-' + hex(D4[0], 2) + hex(D4[1], 2) + u'-';
    for (int i = 2; i < 8; ++i)
        text += hex(D4[i], 2);
    return text + u'}';
}

// --- TComObject ----------------------------------------------------------------------

TComObject::TComObject(const std::type_info &objectClass)
    : m_factory(ComClassManager().GetFactoryFromClass(objectClass))
    , m_nonCountedObject(true)
{
}

TComObject::TComObject(TComObjectFactory &factory, IUnknown *controller)
    : m_controller(controller)
    , m_factory(&factory)
{
}

TComObject::~TComObject()
{
    if (m_handedOut)
        m_factory->ComServer().CountObject(false);
}

void TComObject::countHandedOut()
{
    if (m_nonCountedObject || m_handedOut || !m_factory)
        return;
    m_handedOut = true;
    m_factory->ComServer().CountObject(true);
}

HRESULT TComObject::QueryInterface(const TGUID &iid, void **object)
{
    return m_controller ? m_controller->QueryInterface(iid, object) : ObjQueryInterface(iid, object);
}

ULONG TComObject::AddRef()
{
    return m_controller ? m_controller->AddRef() : ObjAddRef();
}

ULONG TComObject::Release()
{
    return m_controller ? m_controller->Release() : ObjRelease();
}

HRESULT TComObject::InterfaceSupportsErrorInfo(const TGUID &iid)
{
    return GetInterface(iid) ? S_OK : S_FALSE;
}

HRESULT TComObject::ObjQueryInterface(const TGUID &iid, void **object)
{
    if (!object)
        return E_POINTER;
    *object = GetInterface(iid);
    if (!*object)
        return E_NOINTERFACE;
    // The object's own IUnknown counts on the object itself; its other
    // interfaces count where their IUnknown methods go, on the controller
    // of an aggregated object.
    if (iid == IID_IUnknown)
        ObjAddRef();
    else
        AddRef();
    return S_OK;
}

ULONG TComObject::ObjAddRef()
{
    return ++m_refCount;
}

ULONG TComObject::ObjRelease()
{
    const ULONG count = --m_refCount;
    if (count == 0)
        delete this;
    return count;
}

void *TComObject::GetInterface(const TGUID &iid)
{
    if (iid == IID_IUnknown)
        return static_cast<IUnknown *>(&m_innerUnknown);
    if (iid == IID_ISupportErrorInfo)
        return static_cast<ISupportErrorInfo *>(this);
    return nullptr;
}

// --- TComObjectFactory -------------------------------------------------------------

TComObjectFactory::TComObjectFactory(TComServerObject &server, const std::type_info &objectClass, Creator create,
                                     const TGUID &classId, const QString &className, const QString &description,
                                     TClassInstancing instancing, TThreadingModel threadingModel)
    : m_server(server)
    , m_objectClass(objectClass)
    , m_create(std::move(create))
    , m_classId(classId)
    , m_className(className)
    , m_description(description)
    , m_instancing(instancing)
    , m_threadingModel(threadingModel)
{
    ComClassManager().AddFactory(this);
}

TComObjectFactory::~TComObjectFactory()
{
    ComClassManager().RemoveFactory(this);
}

QString TComObjectFactory::ProgID() const
{
    return m_className.isEmpty() ? QString() : m_server.ServerName() + u'.' + m_className;
}

TComObject *TComObjectFactory::CreateComObject(IUnknown *controller)
{
    return m_create(*this, controller);
}

HRESULT TComObjectFactory::CreateInstance(IUnknown *outer, const TGUID &iid, void **object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    // The outer object must be able to reach the new one's own count and
    // interfaces, which only its own IUnknown gives.
    if (outer && !(iid == IID_IUnknown))
        return CLASS_E_NOAGGREGATION;
    TComObject *created = nullptr;
    try {
        created = CreateComObject(outer);
    } catch (...) {
        return E_UNEXPECTED;
    }
    const HRESULT result = created->ObjQueryInterface(iid, object);
    if (result == S_OK) {
        created->countHandedOut();
        return result;
    }
    // Nobody holds an object without the interface asked for.
    if (created->RefCount() == 0)
        delete created;
    return result;
}

HRESULT TComObjectFactory::LockServer(bool lock)
{
    m_server.CountObject(lock);
    return S_OK;
}

QString localServerValueOf(const QString &fileName)
{
    const bool hasBlank = std::any_of(fileName.begin(), fileName.end(), [](QChar c) { return c.isSpace(); });
    return hasBlank ? u'"' + fileName + u'"' : fileName;
}

QString serverFileNameOf(const QString &localServerValue)
{
    if (localServerValue.size() >= 2 && localServerValue.startsWith(u'"') && localServerValue.endsWith(u'"'))
        return localServerValue.sliced(1, localServerValue.size() - 2);
    return localServerValue;
}

QString TComObjectFactory::LocalServerKey() const
{
    return QStringLiteral("HKEY_CLASSES_ROOT\\CLSID\\") + m_classId.toString() + u'\\' + m_server.ServerKey();
}

void TComObjectFactory::UpdateRegistry(TRegistryFile &registry, bool Register) const
{
    if (m_instancing == ciInternal)
        return;
    const QString root = QStringLiteral("HKEY_CLASSES_ROOT\\");
    const QString classId = m_classId.toString();
    const QString classKey = root + QStringLiteral("CLSID\\") + classId;
    const QString serverKey = LocalServerKey();
    const QString progId = ProgID();
    if (Register) {
        registry.setString(classKey, QString(), m_description);
        registry.setString(serverKey, QString(), localServerValueOf(m_server.ServerFileName()));
        if (!progId.isEmpty()) {
            registry.setString(root + progId, QString(), m_description);
            registry.setString(root + progId + QStringLiteral("\\Clsid"), QString(), classId);
            registry.setString(classKey + QStringLiteral("\\ProgID"), QString(), progId);
        }
    } else {
        // A key goes only without subkeys. One that stays with our value in
        // it, because another program keeps keys below it, would leave the
        // class looking registered: that is a failure, not a removal.
        const auto deleteKey = [&registry](const QString &key) {
            if (!registry.deleteKey(key) && registry.stringValue(key, QString()))
                throw EOleRegistrationError(
                    (QStringLiteral("The key ") + key + QStringLiteral(" holds keys of other programs")).toStdString());
        };
        if (!progId.isEmpty()) {
            deleteKey(classKey + QStringLiteral("\\ProgID"));
            deleteKey(root + progId + QStringLiteral("\\Clsid"));
            deleteKey(root + progId);
        }
        deleteKey(serverKey);
        deleteKey(classKey);
    }
}

// --- TComClassManager ------------------------------------------------------------

void TComClassManager::AddFactory(TComObjectFactory *factory)
{
    m_factories.push_back(factory);
}

void TComClassManager::RemoveFactory(TComObjectFactory *factory)
{
    std::erase(m_factories, factory);
}

TComObjectFactory *TComClassManager::GetFactoryFromClass(const std::type_info &objectClass) const
{
    const auto found = std::find_if(m_factories.begin(), m_factories.end(), [&objectClass](TComObjectFactory *factory) {
        return factory->ComClass() == objectClass;
    });
    return found == m_factories.end() ? nullptr : *found;
}

TComObjectFactory *TComClassManager::GetFactoryFromClassID(const TGUID &classId) const
{
    const auto found = std::find_if(m_factories.begin(), m_factories.end(),
                                    [&classId](TComObjectFactory *factory) { return factory->ClassID() == classId; });
    return found == m_factories.end() ? nullptr : *found;
}

TComClassManager &ComClassManager()
{
    static TComClassManager manager;
    return manager;
}
