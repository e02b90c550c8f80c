#pragma once

// What the object model's tests share: a counter class with a server of its
// own, a controlling outer object, a data folder and server state put back
// after each test, and the host UI handler's answers as a table reads them.

#include "ComBus.h"
#include "ComObj.h"
#include "ComServ.h"
#include "IEDocHostUIHandler.h"
#include "Registry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <csignal>
#include <exception>
#include <memory>
#include <optional>
#include <typeinfo>

#include <sys/resource.h>

constexpr TGUID IID_ICounter = TGUID::parse("{5C0E8A31-7D24-4B9F-A6E3-2F81D04B9C57}");
// No object of these tests has this interface.
constexpr TGUID IID_IMissing = TGUID::parse("{9E4F3B12-0A6C-4D8E-B127-C35A9F60E2D4}");
constexpr TGUID CLASS_Counter = TGUID::parse("{1B7D5E90-3C48-4A26-9F0B-E6D2A8C4711F}");

// Something for an output to hold before a call, so that a call that leaves
// it alone can be told from one that clears it.
inline int unsetOutput = 0;

class ICounter : public IUnknown
{
public:
    static constexpr const TGUID &IID = IID_ICounter;
    virtual int next() = 0;

protected:
    ~ICounter() = default;
};

// A COM object of the tests' own, which records its comings and goings.
class TCounter : public TComObjectWith<ICounter>
{
public:
    TCounter()
        : TComObjectWith(typeid(TCounter))
    {
        ++created;
    }
    TCounter(TComObjectFactory &factory, IUnknown *controller)
        : TComObjectWith(factory, controller)
    {
        ++created;
    }
    ~TCounter() override { ++destroyed; }

    int next() override { return ++m_value; }

    static inline int created = 0;
    static inline int destroyed = 0;

private:
    int m_value = 0;
};

// A plain IUnknown that counts the references and lookups asked of it and
// never goes away by itself: the controlling outer object of an aggregate,
// or an interface that a caller's variable holds.
class TController final : public IUnknown
{
public:
    HRESULT QueryInterface(const TGUID &iid, void **object) override
    {
        ++queries;
        if (!object)
            return E_POINTER;
        if (iid == IID_IUnknown) {
            *object = static_cast<IUnknown *>(this);
            AddRef();
            return S_OK;
        }
        // The aggregated object's interfaces are the outer object's.
        if (inner)
            return inner->QueryInterface(iid, object);
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++references; }
    ULONG Release() override { return --references; }

    IUnknown *inner = nullptr; // the aggregated object's own IUnknown
    ULONG references = 0;
    int queries = 0;
};

// The counter class, served by a server of its own.
struct TCounterClass {
    TComServer server;
    std::unique_ptr<TComObjectFactory> factory{TComObjectFactory::Create<TCounter>(
        server, CLASS_Counter, QStringLiteral("Counter"), QStringLiteral("Counts up"), ciMultiInstance, tmApartment)};
};

// The address an interface stands for, so that pointers to different
// interfaces compare.
inline void *pointerTo(IUnknown *object)
{
    return object;
}

// Which of a TCounter's interfaces a lookup should find.
enum class TInterface { Unknown, SupportErrorInfo, Counter, None };

// Whether something the program did asked its event loop to end, within
// the given time of the loop running.
inline bool programEnds(int milliseconds)
{
    constexpr int StillRunning = 42;
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(StillRunning); });
    watchdog.start(milliseconds);
    return QCoreApplication::exec() != StillRunning;
}

// --- The user's data folder and the program's server -----------------------

// Points XDG_DATA_HOME at a folder of the test's for as long as it lives.
class TDataHome
{
public:
    explicit TDataHome(const QString &path)
        : m_wasSet(qEnvironmentVariableIsSet("XDG_DATA_HOME"))
        , m_previous(qgetenv("XDG_DATA_HOME"))
    {
        qputenv("XDG_DATA_HOME", QFile::encodeName(path));
    }
    ~TDataHome()
    {
        if (m_wasSet)
            qputenv("XDG_DATA_HOME", m_previous);
        else
            qunsetenv("XDG_DATA_HOME");
    }

    TDataHome(const TDataHome &) = delete;
    TDataHome &operator=(const TDataHome &) = delete;

private:
    bool m_wasSet;
    QByteArray m_previous;
};

// Leaves the program's server as the program starts it, however a test ends.
class TServerReset
{
public:
    TServerReset() = default;
    ~TServerReset()
    {
        ComServer().SetStartMode(smStandalone);
        ComServer().RevokeClassObjects();
    }

    TServerReset(const TServerReset &) = delete;
    TServerReset &operator=(const TServerReset &) = delete;
};

// What Initialize answered, or the message of the registration error it
// threw.
struct TInitialized {
    bool result = false;
    std::optional<QString> error;
};

inline TInitialized initializeServer()
{
    try {
        return {ComServer().Initialize(), std::nullopt};
    } catch (const EOleRegistrationError &error) {
        return {false, QString::fromUtf8(error.what())};
    } catch (const std::exception &error) {
        return {false, QStringLiteral("not a registration error: ") + QString::fromUtf8(error.what())};
    }
}

// The registration's names, as a user finds them.
const QString ClassIdText = QStringLiteral("{3F2BBC05-40DF-11D2-9455-00104BC936FF}");
const QString DescriptionText = QStringLiteral("Implements DocHostUIHandler");
const QString ClassKey = QStringLiteral("HKEY_CLASSES_ROOT\\CLSID\\") + ClassIdText;

inline QString handlerProgId()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() + QStringLiteral(".DocHostUIHandler");
}

// Keys someone else keeps in the same file, with values of other kinds; it
// ends with the blank line that ends a key.
const QByteArray OtherKeys = "REGEDIT4\n"
                             "\n"
                             "[HKEY_CLASSES_ROOT\\.txt]\n"
                             "@=\"txtfile\"\n"
                             "\"Flags\"=dword:00000001\n"
                             "\"Blob\"=hex:01,02,03,\\\n"
                             "  04,05\n"
                             "\n";

// A key with its default value, as a REGEDIT4 file writes it.
inline QString keyText(const QString &key, const QString &value)
{
    QString escaped = value;
    escaped.replace(u'\\', QStringLiteral("\\\\"));
    escaped.replace(u'"', QStringLiteral("\\\""));
    return u'[' + key + QStringLiteral("]\n@=\"") + escaped + QStringLiteral("\"\n\n");
}

// The head of a REGEDIT4 text, then its keys, each with all its lines. The
// keys are sorted: their order means nothing to the format.
inline QStringList keysOf(QString text)
{
    if (text.endsWith(u'\n'))
        text.chop(1);
    QStringList keys{QString()};
    for (const QString &line : text.split(u'\n')) {
        if (line.startsWith(u'['))
            keys.append(QString());
        keys.last() += line + u'\n';
    }
    std::sort(keys.begin() + 1, keys.end());
    return keys;
}

inline QString readText(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("<%1 cannot be read>").arg(fileName);
    return QString::fromUtf8(file.readAll());
}

inline bool writeFile(const QString &fileName, const QByteArray &bytes)
{
    QFile file(fileName);
    return QDir().mkpath(QFileInfo(fileName).path()) && file.open(QIODevice::WriteOnly)
        && file.write(bytes) == bytes.size();
}

// Why the registration cannot be written.
enum class TUnwritable { DataHomeBelowFile, FileOfOtherKind };

// Where a registration stops half-way.
enum class THalfWay {
    ServiceFolderBlocked, // a plain file where the service files' folder goes
    ServiceFileBlocked, // a folder, not empty, where the service file goes
    DiskFullForRegistry, // room for a service file, not for the registry file
};

// Files larger than limit cannot be written while it lives, as on a disk
// that is nearly full: a write past it fails instead of ending the program.
class TFileSizeLimit
{
public:
    explicit TFileSizeLimit(rlim_t limit)
    {
        getrlimit(RLIMIT_FSIZE, &m_previous);
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = m_previous;
        limited.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~TFileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousHandler);
    }

    TFileSizeLimit(const TFileSizeLimit &) = delete;
    TFileSizeLimit &operator=(const TFileSizeLimit &) = delete;

private:
    rlimit m_previous{};
    void (*m_previousHandler)(int) = nullptr;
};

// The service file -RegServer writes for the program at fileName.
inline QByteArray serviceText(const QString &progId, const QString &fileName)
{
    return "[D-BUS Service]\nName=" + progId.toUtf8() + "\nExec=" + fileName.toUtf8() + " -Embedding\n";
}

// --- The host UI handler ---------------------------------------------------------

// What a method did with the variable its output goes to.
enum class TOutput { None, Cleared, Untouched, Changed };

template <class T>
inline TOutput outputOf(const T *after, const T *before)
{
    return after == before ? TOutput::Untouched : after ? TOutput::Changed : TOutput::Cleared;
}

struct THandlerAnswer {
    HRESULT result = E_FAIL;
    TOutput output = TOutput::None;
};

// Asks the handler one of its questions, with every output variable holding
// something beforehand and held passed for every interface.
inline std::optional<THandlerAnswer> ask(IDocHostUIHandler &handler, const QByteArray &method, IUnknown *held)
{
    char16_t url[] = u"res://book/index.htm";
    TPoint point{12, 34};
    const TRect border{0, 0, 640, 480};
    TMsg message;
    message.message = 0x0100;
    const TGUID commandGroup = IID_IMissing;

    if (method == "ShowContextMenu")
        return THandlerAnswer{handler.ShowContextMenu(CONTEXT_MENU_TEXTSELECT, &point, held, held), TOutput::None};
    if (method == "GetHostInfo") {
        TDocHostUIInfo info;
        info.dwFlags = 0x40010;
        info.dwDoubleClick = 2;
        info.pchHostCss = url;
        info.pchHostNS = url;
        const TDocHostUIInfo before = info;
        const HRESULT result = handler.GetHostInfo(&info);
        const bool kept = info.cbSize == before.cbSize && info.dwFlags == before.dwFlags
            && info.dwDoubleClick == before.dwDoubleClick && info.pchHostCss == before.pchHostCss
            && info.pchHostNS == before.pchHostNS;
        const bool cleared = info.dwFlags == 0 && info.dwDoubleClick == 0 && !info.pchHostCss && !info.pchHostNS;
        return THandlerAnswer{result, kept ? TOutput::Untouched : cleared ? TOutput::Cleared : TOutput::Changed};
    }
    if (method == "ShowUI")
        return THandlerAnswer{handler.ShowUI(0, held, held, held, held), TOutput::None};
    if (method == "HideUI")
        return THandlerAnswer{handler.HideUI(), TOutput::None};
    if (method == "UpdateUI")
        return THandlerAnswer{handler.UpdateUI(), TOutput::None};
    if (method == "EnableModeless")
        return THandlerAnswer{handler.EnableModeless(1), TOutput::None};
    if (method == "OnDocWindowActivate")
        return THandlerAnswer{handler.OnDocWindowActivate(1), TOutput::None};
    if (method == "OnFrameWindowActivate")
        return THandlerAnswer{handler.OnFrameWindowActivate(1), TOutput::None};
    if (method == "ResizeBorder")
        return THandlerAnswer{handler.ResizeBorder(&border, held, 1), TOutput::None};
    if (method == "TranslateAccelerator")
        return THandlerAnswer{handler.TranslateAccelerator(&message, &commandGroup, 2), TOutput::None};
    if (method == "GetOptionKeyPath") {
        char16_t *key = url;
        const HRESULT result = handler.GetOptionKeyPath(&key, 0);
        return THandlerAnswer{result, outputOf(key, url)};
    }
    if (method == "GetDropTarget") {
        IUnknown *target = held;
        const HRESULT result = handler.GetDropTarget(held, &target);
        return THandlerAnswer{result, outputOf(target, held)};
    }
    if (method == "GetExternal") {
        IUnknown *external = held;
        const HRESULT result = handler.GetExternal(&external);
        return THandlerAnswer{result, outputOf(external, held)};
    }
    if (method == "TranslateUrl") {
        char16_t *translated = url;
        const HRESULT result = handler.TranslateUrl(0, url, &translated);
        return THandlerAnswer{result, outputOf(translated, url)};
    }
    if (method == "FilterDataObject") {
        IUnknown *filtered = held;
        const HRESULT result = handler.FilterDataObject(held, &filtered);
        return THandlerAnswer{result, outputOf(filtered, held)};
    }
    return std::nullopt;
}

Q_DECLARE_METATYPE(TGUID)
Q_DECLARE_METATYPE(TStartMode)
Q_DECLARE_METATYPE(TInterface)
Q_DECLARE_METATYPE(TOutput)
Q_DECLARE_METATYPE(TUnwritable)
Q_DECLARE_METATYPE(THalfWay)

inline char *toString(const TGUID &guid)
{
    return qstrdup(guid.toString().toUtf8().constData());
}
