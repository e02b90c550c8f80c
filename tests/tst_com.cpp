// The program's object model: GUID texts, reference counts and interface
// lookup, aggregation, class factories and the objects a server counts, the
// start switches, the page view's host UI handler, and the class
// registration written to the user's data folder.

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

namespace {

constexpr TGUID IID_ICounter = TGUID::Parse("{5C0E8A31-7D24-4B9F-A6E3-2F81D04B9C57}");
// No object of these tests has this interface.
constexpr TGUID IID_IMissing = TGUID::Parse("{9E4F3B12-0A6C-4D8E-B127-C35A9F60E2D4}");
constexpr TGUID CLASS_Counter = TGUID::Parse("{1B7D5E90-3C48-4A26-9F0B-E6D2A8C4711F}");

// Something for an output to hold before a call, so that a call that leaves
// it alone can be told from one that clears it.
int unsetOutput = 0;

class ICounter : public IUnknown
{
public:
    static constexpr const TGUID &IID = IID_ICounter;
    virtual int Next() = 0;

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
        ++Created;
    }
    TCounter(TComObjectFactory &factory, IUnknown *controller)
        : TComObjectWith(factory, controller)
    {
        ++Created;
    }
    ~TCounter() override { ++Destroyed; }

    int Next() override { return ++m_value; }

    static inline int Created = 0;
    static inline int Destroyed = 0;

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
        ++Queries;
        if (!object)
            return E_POINTER;
        if (iid == IID_IUnknown) {
            *object = static_cast<IUnknown *>(this);
            AddRef();
            return S_OK;
        }
        // The aggregated object's interfaces are the outer object's.
        if (Inner)
            return Inner->QueryInterface(iid, object);
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++References; }
    ULONG Release() override { return --References; }

    IUnknown *Inner = nullptr; // the aggregated object's own IUnknown
    ULONG References = 0;
    int Queries = 0;
};

// The counter class, served by a server of its own.
struct TCounterClass
{
    TComServer server;
    std::unique_ptr<TComObjectFactory> factory{TComObjectFactory::Create<TCounter>(
        server, CLASS_Counter, QStringLiteral("Counter"), QStringLiteral("Counts up"), ciMultiInstance, tmApartment)};
};

// The address an interface stands for, so that pointers to different
// interfaces compare.
void *pointerTo(IUnknown *object)
{
    return object;
}

// Which of a TCounter's interfaces a lookup should find.
enum class TInterface { Unknown, SupportErrorInfo, Counter, None };

// Whether something the program did asked its event loop to end, within
// the given time of the loop running.
bool programEnds(int milliseconds)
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
struct TInitialized
{
    bool result = false;
    std::optional<QString> error;
};

TInitialized initializeServer()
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

QString handlerProgId()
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
QString keyText(const QString &key, const QString &value)
{
    QString escaped = value;
    escaped.replace(u'\\', QStringLiteral("\\\\"));
    escaped.replace(u'"', QStringLiteral("\\\""));
    return u'[' + key + QStringLiteral("]\n@=\"") + escaped + QStringLiteral("\"\n\n");
}

// The head of a REGEDIT4 text, then its keys, each with all its lines. The
// keys are sorted: their order means nothing to the format.
QStringList keysOf(QString text)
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

QString readText(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("<%1 cannot be read>").arg(fileName);
    return QString::fromUtf8(file.readAll());
}

bool writeFile(const QString &fileName, const QByteArray &bytes)
{
    QFile file(fileName);
    return QDir().mkpath(QFileInfo(fileName).path()) && file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Why the registration cannot be written.
enum class TUnwritable { DataHomeBelowFile, FileOfOtherKind };

// Where a registration stops half-way.
enum class THalfWay {
    ServiceFolderBlocked,   // a plain file where the service files' folder goes
    ServiceFileBlocked,     // a folder, not empty, where the service file goes
    DiskFullForRegistry,    // room for a service file, not for the registry file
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
QByteArray serviceText(const QString &progId, const QString &fileName)
{
    return "[D-BUS Service]\nName=" + progId.toUtf8() + "\nExec=" + fileName.toUtf8() + " -Embedding\n";
}

// --- The host UI handler ---------------------------------------------------------

// What a method did with the variable its output goes to.
enum class TOutput { None, Cleared, Untouched, Changed };

template <class T>
TOutput outputOf(const T *after, const T *before)
{
    return after == before ? TOutput::Untouched : after ? TOutput::Changed : TOutput::Cleared;
}

struct THandlerAnswer
{
    HRESULT result = E_FAIL;
    TOutput output = TOutput::None;
};

// Asks the handler one of its questions, with every output variable holding
// something beforehand and held passed for every interface.
std::optional<THandlerAnswer> ask(IDocHostUIHandler &handler, const QByteArray &method, IUnknown *held)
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

} // namespace

Q_DECLARE_METATYPE(TGUID)
Q_DECLARE_METATYPE(TStartMode)
Q_DECLARE_METATYPE(TInterface)
Q_DECLARE_METATYPE(TOutput)
Q_DECLARE_METATYPE(TUnwritable)
Q_DECLARE_METATYPE(THalfWay)

char *toString(const TGUID &guid)
{
    return qstrdup(guid.ToString().toUtf8().constData());
}

class TestCom : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    // GUID texts
    void guidText_data();
    void guidText();
    void guidFields();
    void guidFromStringRejects_data();
    void guidFromStringRejects();

    // Reference counts and interfaces
    void referenceCount();
    void comPtrCounts();
    void queryInterface_data();
    void queryInterface();
    void queryInterfaceNeedsOutput();
    void comIdentity();
    void supportsErrorInfo_data();
    void supportsErrorInfo();

    // Aggregation
    void aggregationNeedsIUnknown_data();
    void aggregationNeedsIUnknown();
    void aggregation();

    // Factories and the server's count
    void factoryCreatesCountedObjects();
    void createInstanceFailures_data();
    void createInstanceFailures();
    void lockServer();
    void directObjectNotCounted();
    void classManager();

    // Start switches
    void startMode_data();
    void startMode();
    void localServerValue_data();
    void localServerValue();
    void serverFileNameReadsBothForms_data();
    void serverFileNameReadsBothForms();

    // The host UI handler
    void handlerAnswers_data();
    void handlerAnswers();
    void handlerTakesNullOutputs();
    void handlerFactory();
    void handlerInterface();

    // Registration
    void registration();
    void registrationAtStartup_data();
    void registrationAtStartup();
    void registrationFailures_data();
    void registrationFailures();
    void unregisterBesideOtherKeys_data();
    void unregisterBesideOtherKeys();
    void registrationLeftConsistent_data();
    void registrationLeftConsistent();
};

void TestCom::init()
{
    TCounter::Created = 0;
    TCounter::Destroyed = 0;
}

void TestCom::cleanup()
{
    // Every object a test made went again, and only once.
    QCOMPARE(TCounter::Destroyed, TCounter::Created);
}

// --- GUID texts ----------------------------------------------------------------------

void TestCom::guidText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<TGUID>("parsed");
    QTest::addColumn<QString>("canonical");

    QTest::newRow("upper case") << QStringLiteral("{3F2BBC05-40DF-11D2-9455-00104BC936FF}")
                                << TGUID::Parse("{3F2BBC05-40DF-11D2-9455-00104BC936FF}")
                                << QStringLiteral("{3F2BBC05-40DF-11D2-9455-00104BC936FF}");
    QTest::newRow("lower case") << QStringLiteral("{bd3f23c0-d43e-11cf-893b-00aa00bdce1a}")
                                << TGUID::Parse("{bd3f23c0-d43e-11cf-893b-00aa00bdce1a}")
                                << QStringLiteral("{BD3F23C0-D43E-11CF-893B-00AA00BDCE1A}");
    QTest::newRow("mixed case") << QStringLiteral("{Df0b3D60-548f-101B-8e65-08002b2Bd119}")
                                << TGUID::Parse("{DF0B3D60-548F-101B-8E65-08002B2BD119}")
                                << QStringLiteral("{DF0B3D60-548F-101B-8E65-08002B2BD119}");
    QTest::newRow("zeros") << QStringLiteral("{00000000-0000-0000-C000-000000000046}")
                           << TGUID::Parse("{00000000-0000-0000-c000-000000000046}")
                           << QStringLiteral("{00000000-0000-0000-C000-000000000046}");
    QTest::newRow("leading zeros in every field") << QStringLiteral("{0000000a-000b-000c-0d0e-0f0102030405}")
                                                  << TGUID::Parse("{0000000A-000B-000C-0D0E-0F0102030405}")
                                                  << QStringLiteral("{0000000A-000B-000C-0D0E-0F0102030405}");
    QTest::newRow("all ones") << QStringLiteral("{ffffffff-ffff-ffff-ffff-ffffffffffff}")
                              << TGUID::Parse("{FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF}")
                              << QStringLiteral("{FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF}");
}

void TestCom::guidText()
{
    QFETCH(QString, text);
    QFETCH(TGUID, parsed);
    QFETCH(QString, canonical);

    const std::optional<TGUID> read = TGUID::FromString(text);
    QVERIFY(read);
    QCOMPARE(*read, parsed);
    QCOMPARE(parsed.ToString(), canonical);
    // What the registry keeps reads back as the same identifier.
    const std::optional<TGUID> again = TGUID::FromString(parsed.ToString());
    QVERIFY(again);
    QCOMPARE(*again, parsed);
}

void TestCom::guidFields()
{
    // The fields in the order the text writes them, D4 byte by byte.
    const TGUID guid = CLASS_DocHostUIHandler;
    QCOMPARE(guid.D1, std::uint32_t(0x3F2BBC05));
    QCOMPARE(guid.D2, std::uint16_t(0x40DF));
    QCOMPARE(guid.D3, std::uint16_t(0x11D2));
    const std::array<std::uint8_t, 8> d4{0x94, 0x55, 0x00, 0x10, 0x4B, 0xC9, 0x36, 0xFF};
    QVERIFY(guid.D4 == d4);
    // Each field takes part in comparing identifiers.
    TGUID other = guid;
    other.D4[7] = 0xFE;
    QVERIFY(!(other == guid));
    QCOMPARE(other.ToString(), QStringLiteral("{3F2BBC05-40DF-11D2-9455-00104BC936FE}"));
}

void TestCom::guidFromStringRejects_data()
{
    QTest::addColumn<QString>("text");

    const QString valid = QStringLiteral("{3F2BBC05-40DF-11D2-9455-00104BC936FF}");
    const auto with = [&valid](qsizetype at, QChar c) {
        QString text = valid;
        text[at] = c;
        return text;
    };
    QTest::newRow("empty") << QString();
    QTest::newRow("no braces") << valid.mid(1, 36);
    QTest::newRow("parentheses for braces") << u'(' + valid.mid(1, 36) + u')';
    QTest::newRow("closing brace missing") << valid.left(37);
    QTest::newRow("one digit short") << valid.left(8) + valid.mid(9);
    QTest::newRow("one digit more") << valid.left(37) + QStringLiteral("0}");
    QTest::newRow("non-hex letter") << with(5, u'G');
    QTest::newRow("non-hex letter in the last group") << with(36, u'g');
    QTest::newRow("blank for a digit") << with(1, u' ');
    QTest::newRow("sign for a digit") << with(1, u'+');
    QTest::newRow("hyphen one place early") << QStringLiteral("{3F2BBC0-540DF-11D2-9455-00104BC936FF}");
    QTest::newRow("hyphen one place late") << QStringLiteral("{3F2BBC05-40DF-11D2-94550-0104BC936FF}");
    QTest::newRow("digits for hyphens") << QStringLiteral("{3F2BBC05040DF011D209455000104BC936FF}");
    // Characters whose low byte is a character the text may hold.
    QTest::newRow("non-ASCII letter over 'A'") << with(2, QChar(0x0141));
    QTest::newRow("non-ASCII letter over '{'") << with(0, QChar(0x017B));
    QTest::newRow("non-ASCII letter over '-'") << with(9, QChar(0x012D));
    QTest::newRow("full-width digit") << with(3, QChar(0xFF13));
}

void TestCom::guidFromStringRejects()
{
    QFETCH(QString, text);
    const std::optional<TGUID> read = TGUID::FromString(text);
    QVERIFY2(!read, qPrintable(read ? read->ToString() : QString()));
}

// --- Reference counts and interfaces ---------------------------------------------------

void TestCom::referenceCount()
{
    auto *object = new TCounter;
    QCOMPARE(object->RefCount(), ULONG(0));
    ICounter *counter = object;
    ISupportErrorInfo *errorInfo = object;

    QCOMPARE(counter->AddRef(), ULONG(1));
    // Every interface counts on the one count.
    QCOMPARE(errorInfo->AddRef(), ULONG(2));
    QCOMPARE(object->RefCount(), ULONG(2));
    QCOMPARE(counter->Release(), ULONG(1));
    QCOMPARE(TCounter::Destroyed, 0);
    QCOMPARE(counter->Next(), 1);

    QCOMPARE(errorInfo->Release(), ULONG(0));
    QCOMPARE(TCounter::Destroyed, 1);
}

void TestCom::comPtrCounts()
{
    auto *object = new TCounter;
    {
        TComPtr<ICounter> first(object);
        QCOMPARE(object->RefCount(), ULONG(1));
        {
            TComPtr<ICounter> copy = first;
            QCOMPARE(object->RefCount(), ULONG(2));
            TComPtr<ICounter> assigned;
            assigned = first;
            QCOMPARE(object->RefCount(), ULONG(3));

            TComPtr<ICounter> moved = std::move(copy);
            QVERIFY(!copy);
            QCOMPARE(moved.get(), static_cast<ICounter *>(object));
            QCOMPARE(object->RefCount(), ULONG(3));
            TComPtr<ICounter> moveAssigned;
            moveAssigned = std::move(moved);
            QVERIFY(!moved);
            QCOMPARE(object->RefCount(), ULONG(3));

            assigned = nullptr;
            QVERIFY(!assigned);
            QCOMPARE(object->RefCount(), ULONG(2));

            TComPtr<ICounter> &alias = first;
            first = alias;
            QCOMPARE(first.get(), static_cast<ICounter *>(object));
            QCOMPARE(object->RefCount(), ULONG(2));
        }
        QCOMPARE(object->RefCount(), ULONG(1));

        // Adopt takes over the reference QueryInterface counted.
        void *found = nullptr;
        QCOMPARE(first->QueryInterface(IID_ICounter, &found), S_OK);
        QCOMPARE(object->RefCount(), ULONG(2));
        {
            auto adopted = TComPtr<ICounter>::Adopt(static_cast<ICounter *>(found));
            QCOMPARE(object->RefCount(), ULONG(2));
        }
        QCOMPARE(object->RefCount(), ULONG(1));

        {
            auto errorInfo = TComPtr<ISupportErrorInfo>::Query(first.get());
            QCOMPARE(errorInfo.get(), static_cast<ISupportErrorInfo *>(object));
            QCOMPARE(object->RefCount(), ULONG(2));
            const auto missing = TComPtr<IUnknown>::Query(first.get(), IID_IMissing);
            QVERIFY(!missing);
            QCOMPARE(object->RefCount(), ULONG(2));
            QVERIFY(!TComPtr<ICounter>::Query(nullptr));
        }
        QCOMPARE(object->RefCount(), ULONG(1));
        QCOMPARE(TCounter::Destroyed, 0);
    }
    QCOMPARE(TCounter::Destroyed, 1);
}

void TestCom::queryInterface_data()
{
    QTest::addColumn<TGUID>("iid");
    QTest::addColumn<TInterface>("expected");

    QTest::newRow("IUnknown") << IID_IUnknown << TInterface::Unknown;
    QTest::newRow("ISupportErrorInfo") << IID_ISupportErrorInfo << TInterface::SupportErrorInfo;
    QTest::newRow("ICounter") << IID_ICounter << TInterface::Counter;
    QTest::newRow("missing") << IID_IMissing << TInterface::None;
}

void TestCom::queryInterface()
{
    QFETCH(TGUID, iid);
    QFETCH(TInterface, expected);

    auto *object = new TCounter;
    const TComPtr<ICounter> counter(object);
    void *found = nullptr;
    QCOMPARE(counter->QueryInterface(IID_IUnknown, &found), S_OK);
    const auto unknown = TComPtr<IUnknown>::Adopt(static_cast<IUnknown *>(found));
    const TComPtr<ISupportErrorInfo> errorInfo(object);
    QCOMPARE(object->RefCount(), ULONG(3));

    void *wanted = nullptr;
    switch (expected) {
    case TInterface::Unknown:
        wanted = unknown.get();
        break;
    case TInterface::SupportErrorInfo:
        wanted = static_cast<ISupportErrorInfo *>(object);
        break;
    case TInterface::Counter:
        wanted = static_cast<ICounter *>(object);
        break;
    case TInterface::None:
        break;
    }

    // The same answer whichever interface is asked.
    IUnknown *const through[] = {unknown.get(), errorInfo.get(), counter.get()};
    for (IUnknown *asked : through) {
        void *answer = &unsetOutput;
        const HRESULT result = asked->QueryInterface(iid, &answer);
        QCOMPARE(result, wanted ? S_OK : E_NOINTERFACE);
        QCOMPARE(answer, wanted);
        if (!wanted) {
            QCOMPARE(object->RefCount(), ULONG(3));
            continue;
        }
        // A counted reference.
        QCOMPARE(object->RefCount(), ULONG(4));
        QCOMPARE(asked->Release(), ULONG(3));
    }
}

void TestCom::queryInterfaceNeedsOutput()
{
    auto *object = new TCounter;
    const TComPtr<ICounter> counter(object);
    QCOMPARE(counter->QueryInterface(IID_ICounter, nullptr), E_POINTER);
    QCOMPARE(counter->QueryInterface(IID_IUnknown, nullptr), E_POINTER);
    QCOMPARE(object->ObjQueryInterface(IID_ISupportErrorInfo, nullptr), E_POINTER);
    QCOMPARE(object->RefCount(), ULONG(1));
}

void TestCom::comIdentity()
{
    auto *object = new TCounter;
    const TComPtr<ICounter> counter(object);
    const auto fromCounter = TComPtr<IUnknown>::Query(counter.get(), IID_IUnknown);
    const auto fromErrorInfo = TComPtr<IUnknown>::Query(static_cast<ISupportErrorInfo *>(object), IID_IUnknown);
    QVERIFY(fromCounter);
    QCOMPARE(fromErrorInfo.get(), fromCounter.get());
    const auto fromItself = TComPtr<IUnknown>::Query(fromCounter.get(), IID_IUnknown);
    QCOMPARE(fromItself.get(), fromCounter.get());

    // The identity leads back to the object's interfaces.
    const auto counterAgain = TComPtr<ICounter>::Query(fromCounter.get());
    QCOMPARE(counterAgain.get(), counter.get());
    QCOMPARE(object->RefCount(), ULONG(5));
}

void TestCom::supportsErrorInfo_data()
{
    QTest::addColumn<TGUID>("iid");
    QTest::addColumn<HRESULT>("expected");

    QTest::newRow("IUnknown") << IID_IUnknown << S_OK;
    QTest::newRow("ISupportErrorInfo") << IID_ISupportErrorInfo << S_OK;
    QTest::newRow("ICounter") << IID_ICounter << S_OK;
    QTest::newRow("missing") << IID_IMissing << S_FALSE;
    QTest::newRow("the host UI handler's") << IID_IDocHostUIHandler << S_FALSE;
}

void TestCom::supportsErrorInfo()
{
    QFETCH(TGUID, iid);
    QFETCH(HRESULT, expected);

    auto *object = new TCounter;
    const TComPtr<ISupportErrorInfo> errorInfo(object);
    QCOMPARE(errorInfo->InterfaceSupportsErrorInfo(iid), expected);
    QCOMPARE(object->RefCount(), ULONG(1));
}

// --- Aggregation -------------------------------------------------------------------

void TestCom::aggregationNeedsIUnknown_data()
{
    QTest::addColumn<TGUID>("iid");

    QTest::newRow("ICounter") << IID_ICounter;
    QTest::newRow("ISupportErrorInfo") << IID_ISupportErrorInfo;
    QTest::newRow("missing") << IID_IMissing;
}

void TestCom::aggregationNeedsIUnknown()
{
    QFETCH(TGUID, iid);

    TCounterClass counterClass;
    TController outer;
    void *found = &unsetOutput;
    QCOMPARE(counterClass.factory->CreateInstance(&outer, iid, &found), CLASS_E_NOAGGREGATION);
    QCOMPARE(found, nullptr);
    QCOMPARE(TCounter::Created, TCounter::Destroyed);
    QCOMPARE(counterClass.server.ObjectCount(), 0);
    QCOMPARE(outer.References, ULONG(0));
}

void TestCom::aggregation()
{
    TCounterClass counterClass;
    TController outer;

    void *found = &unsetOutput;
    QCOMPARE(counterClass.factory->CreateInstance(&outer, IID_IUnknown, &found), S_OK);
    auto *innerUnknown = static_cast<IUnknown *>(found);
    QVERIFY(innerUnknown);
    QVERIFY(found != pointerTo(&outer));
    outer.Inner = innerUnknown;
    QCOMPARE(TCounter::Created, 1);
    QCOMPARE(counterClass.server.ObjectCount(), 1);
    QCOMPARE(outer.References, ULONG(0));

    // An interface reached through the inner's own IUnknown counts on the
    // outer object.
    void *counterFound = nullptr;
    QCOMPARE(innerUnknown->QueryInterface(IID_ICounter, &counterFound), S_OK);
    auto *counter = static_cast<ICounter *>(counterFound);
    auto *inner = static_cast<TCounter *>(counter);
    QCOMPARE(pointerTo(inner->Controller()), pointerTo(&outer));
    QCOMPARE(outer.References, ULONG(1));
    QCOMPARE(inner->RefCount(), ULONG(1));
    QCOMPARE(counter->AddRef(), ULONG(2));
    QCOMPARE(inner->RefCount(), ULONG(1));
    QCOMPARE(counter->Release(), ULONG(1));
    QCOMPARE(counter->Next(), 1);

    // Seen through its interfaces, the inner object is the outer one.
    const int queries = outer.Queries;
    void *identity = nullptr;
    QCOMPARE(counter->QueryInterface(IID_IUnknown, &identity), S_OK);
    QCOMPARE(identity, pointerTo(&outer));
    QCOMPARE(outer.Queries, queries + 1);
    QCOMPARE(outer.References, ULONG(2));
    outer.Release();
    void *viaOuter = nullptr;
    QCOMPARE(counter->QueryInterface(IID_ICounter, &viaOuter), S_OK);
    QCOMPARE(viaOuter, counterFound);
    QCOMPARE(outer.Queries, queries + 2);
    QCOMPARE(outer.References, ULONG(2));
    QCOMPARE(inner->RefCount(), ULONG(1));
    outer.Release();

    // Its own IUnknown counts on itself and is its own identity.
    void *own = nullptr;
    QCOMPARE(innerUnknown->QueryInterface(IID_IUnknown, &own), S_OK);
    QCOMPARE(own, pointerTo(innerUnknown));
    QCOMPARE(inner->RefCount(), ULONG(2));
    QCOMPARE(outer.References, ULONG(1));
    QCOMPARE(innerUnknown->Release(), ULONG(1));

    QCOMPARE(counter->Release(), ULONG(0));
    QCOMPARE(TCounter::Destroyed, 0);
    QCOMPARE(innerUnknown->Release(), ULONG(0));
    QCOMPARE(TCounter::Destroyed, 1);
    QCOMPARE(counterClass.server.ObjectCount(), 0);
}

// --- Factories and the server's count ---------------------------------------------

void TestCom::factoryCreatesCountedObjects()
{
    TCounterClass counterClass;
    TComObjectFactory &factory = *counterClass.factory;
    QCOMPARE(&factory.ComServer(), &counterClass.server);
    QCOMPARE(counterClass.server.ObjectCount(), 0);

    void *found = &unsetOutput;
    QCOMPARE(factory.CreateInstance(nullptr, IID_ICounter, &found), S_OK);
    auto first = TComPtr<ICounter>::Adopt(static_cast<ICounter *>(found));
    auto *object = static_cast<TCounter *>(first.get());
    QCOMPARE(object->RefCount(), ULONG(1));
    QCOMPARE(object->Factory(), &factory);
    QVERIFY(!object->NonCountedObject());
    QCOMPARE(object->Controller(), nullptr);
    QCOMPARE(counterClass.server.ObjectCount(), 1);

    void *secondFound = nullptr;
    QCOMPARE(factory.CreateInstance(nullptr, IID_ISupportErrorInfo, &secondFound), S_OK);
    auto second = TComPtr<ISupportErrorInfo>::Adopt(static_cast<ISupportErrorInfo *>(secondFound));
    QCOMPARE(TCounter::Created, 2);
    QCOMPARE(counterClass.server.ObjectCount(), 2);

    // More references to one object are still one object.
    TComPtr<ICounter> another = first;
    QCOMPARE(counterClass.server.ObjectCount(), 2);

    first.reset();
    another.reset();
    QCOMPARE(TCounter::Destroyed, 1);
    QCOMPARE(counterClass.server.ObjectCount(), 1);
    second.reset();
    QCOMPARE(TCounter::Destroyed, 2);
    QCOMPARE(counterClass.server.ObjectCount(), 0);
}

void TestCom::createInstanceFailures_data()
{
    QTest::addColumn<TGUID>("iid");
    QTest::addColumn<bool>("withOutput");
    QTest::addColumn<HRESULT>("expected");

    QTest::newRow("missing interface") << IID_IMissing << true << E_NOINTERFACE;
    QTest::newRow("no output") << IID_ICounter << false << E_POINTER;
}

void TestCom::createInstanceFailures()
{
    QFETCH(TGUID, iid);
    QFETCH(bool, withOutput);
    QFETCH(HRESULT, expected);

    TCounterClass counterClass;
    // A server started for clients, which ends when it has nothing left to
    // serve.
    counterClass.server.SetStartMode(smAutomation);
    void *found = &unsetOutput;
    QCOMPARE(counterClass.factory->CreateInstance(nullptr, iid, withOutput ? &found : nullptr), expected);
    if (withOutput)
        QCOMPARE(found, nullptr);
    // Nothing stays behind.
    QCOMPARE(TCounter::Destroyed, TCounter::Created);
    QCOMPARE(counterClass.server.ObjectCount(), 0);
    // Nothing was handed out, so nothing was the last to go.
    QVERIFY(!programEnds(300));

    // The first object handed out and let go of is.
    QCOMPARE(counterClass.factory->CreateInstance(nullptr, IID_ICounter, &found), S_OK);
    QCOMPARE(counterClass.server.ObjectCount(), 1);
    static_cast<ICounter *>(found)->Release();
    QCOMPARE(counterClass.server.ObjectCount(), 0);
    QVERIFY(programEnds(3000));
}

void TestCom::lockServer()
{
    TCounterClass counterClass;
    TComObjectFactory &factory = *counterClass.factory;
    QCOMPARE(factory.LockServer(true), S_OK);
    QCOMPARE(counterClass.server.ObjectCount(), 1);
    QCOMPARE(factory.LockServer(true), S_OK);
    QCOMPARE(counterClass.server.ObjectCount(), 2);

    void *found = nullptr;
    QCOMPARE(factory.CreateInstance(nullptr, IID_ICounter, &found), S_OK);
    QCOMPARE(counterClass.server.ObjectCount(), 3);
    static_cast<ICounter *>(found)->Release();
    QCOMPARE(counterClass.server.ObjectCount(), 2);

    QCOMPARE(factory.LockServer(false), S_OK);
    QCOMPARE(counterClass.server.ObjectCount(), 1);
    QCOMPARE(factory.LockServer(false), S_OK);
    QCOMPARE(counterClass.server.ObjectCount(), 0);
}

void TestCom::directObjectNotCounted()
{
    // Without a factory for its class, there is none to link to.
    {
        const TComPtr<ICounter> unlinked(new TCounter);
        QCOMPARE(static_cast<TCounter *>(unlinked.get())->Factory(), nullptr);
    }

    TCounterClass counterClass;
    {
        auto *object = new TCounter;
        const TComPtr<ICounter> counter(object);
        QCOMPARE(object->Factory(), counterClass.factory.get());
        QVERIFY(object->NonCountedObject());
        QCOMPARE(object->Controller(), nullptr);
        QCOMPARE(object->RefCount(), ULONG(1));
        QCOMPARE(counterClass.server.ObjectCount(), 0);
    }
    QCOMPARE(TCounter::Destroyed, 2);
    // Nor does it count out when it goes.
    QCOMPARE(counterClass.server.ObjectCount(), 0);
}

void TestCom::classManager()
{
    TComObjectFactory *factory = nullptr;
    {
        TCounterClass counterClass;
        factory = counterClass.factory.get();
        QCOMPARE(ComClassManager().GetFactoryFromClass(typeid(TCounter)), factory);
        QCOMPARE(ComClassManager().GetFactoryFromClassID(CLASS_Counter), factory);
        const auto &factories = ComClassManager().Factories();
        QCOMPARE(std::count(factories.begin(), factories.end(), factory), std::ptrdiff_t(1));
        QCOMPARE(ComClassManager().GetFactoryFromClass(typeid(TController)), nullptr);
        QCOMPARE(ComClassManager().GetFactoryFromClassID(IID_IMissing), nullptr);
    }
    // A factory that went is found no more; the others still are.
    QCOMPARE(ComClassManager().GetFactoryFromClass(typeid(TCounter)), nullptr);
    QCOMPARE(ComClassManager().GetFactoryFromClassID(CLASS_Counter), nullptr);
    const auto &factories = ComClassManager().Factories();
    QCOMPARE(std::count(factories.begin(), factories.end(), factory), std::ptrdiff_t(0));
    QCOMPARE(ComClassManager().GetFactoryFromClassID(CLASS_DocHostUIHandler), &DocHostUIHandlerFactory());
    QCOMPARE(ComClassManager().GetFactoryFromClass(typeid(TDocHostUIHandler)), &DocHostUIHandlerFactory());
}

// --- Start switches -------------------------------------------------------------------

void TestCom::startMode_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<TStartMode>("expected");

    const QString program = QStringLiteral("velmora");
    const struct
    {
        QString word;
        TStartMode mode;
    } switches[] = {
        {QStringLiteral("Automation"), smAutomation},
        {QStringLiteral("Embedding"), smAutomation},
        {QStringLiteral("RegServer"), smRegServer},
        {QStringLiteral("UnregServer"), smUnregServer},
    };
    for (const auto &[word, mode] : switches) {
        for (const QChar prefix : {u'/', u'-'}) {
            for (const QString &spelling : {word.toUpper(), word.toLower(), word}) {
                const QString argument = prefix + spelling;
                QTest::addRow("%s", qPrintable(argument)) << QStringList{program, argument} << mode;
            }
        }
    }

    QTest::newRow("no arguments at all") << QStringList() << smStandalone;
    QTest::newRow("program name only") << QStringList{program} << smStandalone;
    QTest::newRow("a book by its full path") << QStringList{program, QStringLiteral("/home/reader/book.chm")}
                                             << smStandalone;
    QTest::newRow("switch after a book") << QStringList{program, QStringLiteral("book.chm"), QStringLiteral("/Embedding")}
                                         << smAutomation;

    QTest::newRow("-regserver -embedding")
        << QStringList{program, QStringLiteral("-regserver"), QStringLiteral("-embedding")} << smAutomation;
    QTest::newRow("-embedding -regserver")
        << QStringList{program, QStringLiteral("-embedding"), QStringLiteral("-regserver")} << smAutomation;
    QTest::newRow("/unregserver -automation")
        << QStringList{program, QStringLiteral("/unregserver"), QStringLiteral("-automation")} << smAutomation;
    QTest::newRow("-unregserver /regserver")
        << QStringList{program, QStringLiteral("-unregserver"), QStringLiteral("/regserver")} << smRegServer;

    QTest::newRow("--regserver") << QStringList{program, QStringLiteral("--regserver")} << smStandalone;
    QTest::newRow("regserver") << QStringList{program, QStringLiteral("regserver")} << smStandalone;
    QTest::newRow("-regserver2") << QStringList{program, QStringLiteral("-regserver2")} << smStandalone;
    QTest::newRow("-reg") << QStringList{program, QStringLiteral("-reg")} << smStandalone;
    QTest::newRow("-") << QStringList{program, QStringLiteral("-")} << smStandalone;
    QTest::newRow("/") << QStringList{program, QStringLiteral("/")} << smStandalone;
    QTest::newRow("blank before") << QStringList{program, QStringLiteral(" -regserver")} << smStandalone;
    QTest::newRow("blank after") << QStringList{program, QStringLiteral("-regserver ")} << smStandalone;
    QTest::newRow("program named -regserver") << QStringList{QStringLiteral("-regserver")} << smStandalone;
    QTest::newRow("program named /embedding, -unregserver")
        << QStringList{QStringLiteral("/embedding"), QStringLiteral("-unregserver")} << smUnregServer;
}

void TestCom::startMode()
{
    QFETCH(QStringList, arguments);
    QFETCH(TStartMode, expected);
    QCOMPARE(startModeOf(arguments), expected);
}

void TestCom::localServerValue_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("expected");

    QTest::newRow("plain path") << QStringLiteral("/usr/bin/velmora") << QStringLiteral("/usr/bin/velmora");
    QTest::newRow("blank in a folder") << QStringLiteral("/home/reader/My Programs/velmora")
                                       << QStringLiteral("\"/home/reader/My Programs/velmora\"");
    QTest::newRow("blank in the name") << QStringLiteral("/opt/velmora reader") << QStringLiteral("\"/opt/velmora reader\"");
    QTest::newRow("quote without blank") << QStringLiteral("/opt/Velmora's/velmora") << QStringLiteral("/opt/Velmora's/velmora");
}

void TestCom::localServerValue()
{
    QFETCH(QString, fileName);
    QFETCH(QString, expected);
    QCOMPARE(localServerValueOf(fileName), expected);
    QCOMPARE(serverFileNameOf(localServerValueOf(fileName)), fileName);
}

void TestCom::serverFileNameReadsBothForms_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("plain") << QStringLiteral("/usr/bin/velmora") << QStringLiteral("/usr/bin/velmora");
    QTest::newRow("quoted") << QStringLiteral("\"/opt/My Programs/velmora\"") << QStringLiteral("/opt/My Programs/velmora");
    QTest::newRow("quoted without need") << QStringLiteral("\"/usr/bin/velmora\"") << QStringLiteral("/usr/bin/velmora");
    // As earlier versions wrote it.
    QTest::newRow("blank, not quoted") << QStringLiteral("/opt/My Programs/velmora")
                                       << QStringLiteral("/opt/My Programs/velmora");
    QTest::newRow("quote in a quoted path") << QStringLiteral("\"/opt/\"My\" Programs/velmora\"")
                                            << QStringLiteral("/opt/\"My\" Programs/velmora");
    QTest::newRow("a lone quote") << QStringLiteral("\"") << QStringLiteral("\"");
}

void TestCom::serverFileNameReadsBothForms()
{
    QFETCH(QString, value);
    QFETCH(QString, expected);
    QCOMPARE(serverFileNameOf(value), expected);
}

// --- The host UI handler ---------------------------------------------------------------

void TestCom::handlerAnswers_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<HRESULT>("expected");
    QTest::addColumn<TOutput>("output");

    QTest::newRow("ShowContextMenu") << QByteArray("ShowContextMenu") << S_OK << TOutput::None;
    QTest::newRow("GetHostInfo") << QByteArray("GetHostInfo") << E_NOTIMPL << TOutput::Untouched;
    QTest::newRow("ShowUI") << QByteArray("ShowUI") << E_NOTIMPL << TOutput::None;
    QTest::newRow("HideUI") << QByteArray("HideUI") << E_NOTIMPL << TOutput::None;
    QTest::newRow("UpdateUI") << QByteArray("UpdateUI") << E_NOTIMPL << TOutput::None;
    QTest::newRow("EnableModeless") << QByteArray("EnableModeless") << E_NOTIMPL << TOutput::None;
    QTest::newRow("OnDocWindowActivate") << QByteArray("OnDocWindowActivate") << E_NOTIMPL << TOutput::None;
    QTest::newRow("OnFrameWindowActivate") << QByteArray("OnFrameWindowActivate") << E_NOTIMPL << TOutput::None;
    QTest::newRow("ResizeBorder") << QByteArray("ResizeBorder") << E_NOTIMPL << TOutput::None;
    QTest::newRow("TranslateAccelerator") << QByteArray("TranslateAccelerator") << E_NOTIMPL << TOutput::None;
    QTest::newRow("GetOptionKeyPath") << QByteArray("GetOptionKeyPath") << E_NOTIMPL << TOutput::Untouched;
    QTest::newRow("GetDropTarget") << QByteArray("GetDropTarget") << E_NOTIMPL << TOutput::Cleared;
    QTest::newRow("GetExternal") << QByteArray("GetExternal") << E_NOTIMPL << TOutput::Cleared;
    QTest::newRow("TranslateUrl") << QByteArray("TranslateUrl") << E_NOTIMPL << TOutput::Untouched;
    QTest::newRow("FilterDataObject") << QByteArray("FilterDataObject") << E_NOTIMPL << TOutput::Cleared;
}

void TestCom::handlerAnswers()
{
    QFETCH(QByteArray, method);
    QFETCH(HRESULT, expected);
    QFETCH(TOutput, output);

    auto *object = new TDocHostUIHandler;
    const TComPtr<IDocHostUIHandler> handler(object);
    TController held;
    const std::optional<THandlerAnswer> answer = ask(*handler.get(), method, &held);
    QVERIFY2(answer, method.constData());
    QCOMPARE(answer->result, expected);
    QCOMPARE(answer->output, output);
    // What the caller's variable held is the caller's: neither kept nor let go of.
    QCOMPARE(held.References, ULONG(0));
    QCOMPARE(object->RefCount(), ULONG(1));
}

void TestCom::handlerTakesNullOutputs()
{
    const TComPtr<IDocHostUIHandler> handler(new TDocHostUIHandler);
    QCOMPARE(handler->ShowContextMenu(CONTEXT_MENU_DEFAULT, nullptr, nullptr, nullptr), S_OK);
    QCOMPARE(handler->GetHostInfo(nullptr), E_NOTIMPL);
    QCOMPARE(handler->GetOptionKeyPath(nullptr, 0), E_NOTIMPL);
    QCOMPARE(handler->GetDropTarget(nullptr, nullptr), E_NOTIMPL);
    QCOMPARE(handler->GetExternal(nullptr), E_NOTIMPL);
    QCOMPARE(handler->TranslateUrl(0, nullptr, nullptr), E_NOTIMPL);
    QCOMPARE(handler->FilterDataObject(nullptr, nullptr), E_NOTIMPL);
}

void TestCom::handlerFactory()
{
    const TComObjectFactory &factory = DocHostUIHandlerFactory();
    QCOMPARE(&factory.ComServer(), &ComServer());
    QVERIFY(factory.ComClass() == typeid(TDocHostUIHandler));
    QCOMPARE(factory.ClassID().ToString(), ClassIdText);
    QCOMPARE(factory.ClassID(), CLASS_DocHostUIHandler);
    QCOMPARE(factory.ClassName(), QStringLiteral("DocHostUIHandler"));
    QCOMPARE(factory.Description(), DescriptionText);
    QCOMPARE(factory.Instancing(), ciMultiInstance);
    QCOMPARE(factory.ThreadingModel(), tmSingle);
    QCOMPARE(factory.ProgID(), handlerProgId());
    QCOMPARE(IID_IDocHostUIHandler.ToString(), QStringLiteral("{BD3F23C0-D43E-11CF-893B-00AA00BDCE1A}"));
}

void TestCom::handlerInterface()
{
    // The page view's own handler: linked to its class, not counted.
    auto *object = new TDocHostUIHandler;
    const TComPtr<IDocHostUIHandler> handler(object);
    QCOMPARE(object->Factory(), &DocHostUIHandlerFactory());
    QVERIFY(object->NonCountedObject());
    const auto found = TComPtr<IDocHostUIHandler>::Query(handler.get());
    QCOMPARE(found.get(), static_cast<IDocHostUIHandler *>(object));
    QCOMPARE(object->RefCount(), ULONG(2));
    const auto unknown = TComPtr<IUnknown>::Query(found.get(), IID_IUnknown);
    const auto again = TComPtr<IDocHostUIHandler>::Query(unknown.get());
    QCOMPARE(again.get(), found.get());

    // A client's handler counts on the program's server while it lives.
    const int objects = ComServer().ObjectCount();
    void *created = &unsetOutput;
    QCOMPARE(DocHostUIHandlerFactory().CreateInstance(nullptr, IID_IDocHostUIHandler, &created), S_OK);
    auto client = TComPtr<IDocHostUIHandler>::Adopt(static_cast<IDocHostUIHandler *>(created));
    QVERIFY(client);
    QCOMPARE(ComServer().ObjectCount(), objects + 1);
    QCOMPARE(client->ShowContextMenu(CONTEXT_MENU_DEFAULT, nullptr, nullptr, nullptr), S_OK);
    client.reset();
    QCOMPARE(ComServer().ObjectCount(), objects);
}

// --- Registration -------------------------------------------------------------------

void TestCom::registration()
{
    QTemporaryDir dataHome;
    QVERIFY(dataHome.isValid());
    const TDataHome dataHomeScope(dataHome.path());
    const TServerReset serverReset;

    const QString registryName = classesRootFileName();
    QCOMPARE(registryName, QDir(dataHome.path()).filePath(QStringLiteral("velmora/HKEY_CLASSES_ROOT.reg")));
    QVERIFY(writeFile(registryName, OtherKeys));
    const QString serviceName = ComBus::ServiceFileNameOf(DocHostUIHandlerFactory());
    QVERIFY2(serviceName.startsWith(dataHome.path() + u'/'), qPrintable(serviceName));

    const QString progId = handlerProgId();
    const QString progIdKey = QStringLiteral("HKEY_CLASSES_ROOT\\") + progId;
    const QString registered = QString::fromUtf8(OtherKeys) + keyText(ClassKey, DescriptionText)
        + keyText(ClassKey + QStringLiteral("\\LocalServer32"), QCoreApplication::applicationFilePath())
        + keyText(ClassKey + QStringLiteral("\\ProgID"), progId) + keyText(progIdKey, DescriptionText)
        + keyText(progIdKey + QStringLiteral("\\Clsid"), ClassIdText);

    ComServer().SetStartMode(smRegServer);
    TInitialized answer = initializeServer();
    QVERIFY2(!answer.error, qPrintable(answer.error.value_or(QString())));
    QVERIFY(!answer.result);
    const QString afterOnce = readText(registryName);
    QCOMPARE(keysOf(afterOnce), keysOf(registered));

    const QStringList service = readText(serviceName).split(u'\n');
    QVERIFY2(service.contains(QStringLiteral("Name=") + progId), qPrintable(service.join(u'|')));
    const auto exec = std::find_if(service.begin(), service.end(),
                                   [](const QString &line) { return line.startsWith(QStringLiteral("Exec=")); });
    QVERIFY2(exec != service.end(), qPrintable(service.join(u'|')));
    QVERIFY2(exec->endsWith(QStringLiteral(" -Embedding")), qPrintable(*exec));
    QVERIFY2(exec->contains(QCoreApplication::applicationFilePath()), qPrintable(*exec));

    // Registering again changes nothing.
    answer = initializeServer();
    QVERIFY2(!answer.error, qPrintable(answer.error.value_or(QString())));
    QVERIFY(!answer.result);
    QCOMPARE(readText(registryName), afterOnce);
    QVERIFY(QFile::exists(serviceName));

    // Unregistering takes away what registering wrote, and only that.
    ComServer().SetStartMode(smUnregServer);
    answer = initializeServer();
    QVERIFY2(!answer.error, qPrintable(answer.error.value_or(QString())));
    QVERIFY(!answer.result);
    QCOMPARE(readText(registryName), QString::fromUtf8(OtherKeys));
    QVERIFY(!QFile::exists(serviceName));

    answer = initializeServer();
    QVERIFY2(!answer.error, qPrintable(answer.error.value_or(QString())));
    QCOMPARE(readText(registryName), QString::fromUtf8(OtherKeys));

    // A service file left after the registry file was deleted by hand goes
    // when unregistering all the same.
    ComServer().SetStartMode(smRegServer);
    answer = initializeServer();
    QVERIFY2(!answer.error, qPrintable(answer.error.value_or(QString())));
    QVERIFY(QFile::exists(serviceName));
    QVERIFY(QFile::remove(registryName));
    ComServer().SetStartMode(smUnregServer);
    answer = initializeServer();
    QVERIFY2(!answer.error, qPrintable(answer.error.value_or(QString())));
    QVERIFY(!answer.result);
    QVERIFY(!QFile::exists(serviceName));
}

void TestCom::registrationAtStartup_data()
{
    QTest::addColumn<TStartMode>("mode");
    QTest::addColumn<bool>("registeredBefore");

    QTest::newRow("standalone") << smStandalone << false;
    QTest::newRow("automation") << smAutomation << false;
    // Registered with -RegServer when the program was elsewhere.
    QTest::newRow("standalone, registered for the bus") << smStandalone << true;
    QTest::newRow("automation, registered for the bus") << smAutomation << true;
}

void TestCom::registrationAtStartup()
{
    QFETCH(TStartMode, mode);
    QFETCH(bool, registeredBefore);

    QTemporaryDir dataHome;
    QVERIFY(dataHome.isValid());
    const TDataHome dataHomeScope(dataHome.path());
    const TServerReset serverReset;
    const QString serviceName = ComBus::ServiceFileNameOf(DocHostUIHandlerFactory());
    if (registeredBefore)
        QVERIFY(writeFile(serviceName, serviceText(handlerProgId(), QStringLiteral("/opt/old/velmora"))));

    ComServer().SetStartMode(mode);
    const TInitialized answer = initializeServer();
    QVERIFY2(!answer.error, qPrintable(answer.error.value_or(QString())));
    QVERIFY(answer.result);

    // The program keeps its registration up to date whenever it runs ...
    TRegistryFile registry(classesRootFileName());
    registry.Load();
    QCOMPARE(registry.String(ClassKey, QString()).value_or(QStringLiteral("<missing>")), DescriptionText);
    QCOMPARE(registry.String(ClassKey + QStringLiteral("\\LocalServer32"), QString()).value_or(QStringLiteral("<missing>")),
             QCoreApplication::applicationFilePath());
    // ... but only asks the bus to start it when told to register; once
    // told, the bus starts it where it is now.
    if (registeredBefore)
        QCOMPARE(readText(serviceName).toUtf8(), serviceText(handlerProgId(), QCoreApplication::applicationFilePath()));
    else
        QVERIFY(!QFile::exists(serviceName));
}

void TestCom::registrationFailures_data()
{
    QTest::addColumn<TStartMode>("mode");
    QTest::addColumn<TUnwritable>("place");
    QTest::addColumn<bool>("expected");
    QTest::addColumn<QString>("error");

    const QString creating = QStringLiteral("Error creating system registry entry");
    const QString removing = QStringLiteral("Error removing system registry entry");
    const TUnwritable belowFile = TUnwritable::DataHomeBelowFile;
    const TUnwritable otherKind = TUnwritable::FileOfOtherKind;

    QTest::newRow("standalone, data home below a file") << smStandalone << belowFile << true << QString();
    QTest::newRow("automation, data home below a file") << smAutomation << belowFile << true << QString();
    QTest::newRow("register, data home below a file") << smRegServer << belowFile << false << creating;
    // No registry file: nothing to remove, so nothing fails.
    QTest::newRow("unregister, data home below a file") << smUnregServer << belowFile << false << QString();
    QTest::newRow("standalone, file of another kind") << smStandalone << otherKind << true << QString();
    QTest::newRow("register, file of another kind") << smRegServer << otherKind << false << creating;
    QTest::newRow("unregister, file of another kind") << smUnregServer << otherKind << false << removing;
}

void TestCom::registrationFailures()
{
    QFETCH(TStartMode, mode);
    QFETCH(TUnwritable, place);
    QFETCH(bool, expected);
    QFETCH(QString, error);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // Where nothing can be made: below a regular file.
    const QString plainFile = folder.filePath(QStringLiteral("plain"));
    QVERIFY(writeFile(plainFile, "not a folder\n"));
    const TDataHome dataHomeScope(place == TUnwritable::DataHomeBelowFile ? plainFile + QStringLiteral("/data")
                                                                          : folder.path());
    const TServerReset serverReset;
    // A registry file the program must not overwrite.
    const QByteArray otherKind = "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CLASSES_ROOT\\.txt]\r\n@=\"txtfile\"\r\n";
    if (place == TUnwritable::FileOfOtherKind)
        QVERIFY(writeFile(classesRootFileName(), otherKind));

    ComServer().SetStartMode(mode);
    const TInitialized answer = initializeServer();
    QCOMPARE(answer.error.value_or(QString()), error);
    if (error.isEmpty())
        QCOMPARE(answer.result, expected);
    QCOMPARE(ComServer().StartMode(), mode);
    if (place == TUnwritable::FileOfOtherKind) {
        QFile registry(classesRootFileName());
        QVERIFY(registry.open(QIODevice::ReadOnly));
        QCOMPARE(registry.readAll(), otherKind);
    }
    QVERIFY(!QFile::exists(ComBus::ServiceFileNameOf(DocHostUIHandlerFactory())));
}

void TestCom::unregisterBesideOtherKeys_data()
{
    QTest::addColumn<QString>("otherKey");

    QTest::newRow("below the class key") << ClassKey + QStringLiteral("\\Implemented Categories");
    QTest::newRow("below the server key") << ClassKey + QStringLiteral("\\LocalServer32\\Options");
    QTest::newRow("below the program identifier") << QStringLiteral("HKEY_CLASSES_ROOT\\") + handlerProgId()
            + QStringLiteral("\\CurVer");
}

void TestCom::unregisterBesideOtherKeys()
{
    QFETCH(QString, otherKey);

    QTemporaryDir dataHome;
    QVERIFY(dataHome.isValid());
    const TDataHome dataHomeScope(dataHome.path());
    const TServerReset serverReset;
    ComServer().SetStartMode(smRegServer);
    TInitialized answer = initializeServer();
    QVERIFY2(!answer.error, qPrintable(answer.error.value_or(QString())));
    // Another program keeps a key of its own below one of ours.
    TRegistryFile registry(classesRootFileName());
    registry.Load();
    registry.SetString(otherKey, QString(), QStringLiteral("someone else's"));
    registry.Save();
    const QString before = readText(classesRootFileName());

    // The key cannot go, and with it the registration stays: said so, and
    // left whole, the bus's part too.
    ComServer().SetStartMode(smUnregServer);
    answer = initializeServer();
    QCOMPARE(answer.error.value_or(QString()), QStringLiteral("Error removing system registry entry"));
    QCOMPARE(readText(classesRootFileName()), before);
    QVERIFY(QFile::exists(ComBus::ServiceFileNameOf(DocHostUIHandlerFactory())));
}

void TestCom::registrationLeftConsistent_data()
{
    QTest::addColumn<TStartMode>("mode");
    QTest::addColumn<bool>("registeredBefore");
    QTest::addColumn<THalfWay>("stop");
    QTest::addColumn<QString>("error");

    const QString creating = QStringLiteral("Error creating system registry entry");
    const QString removing = QStringLiteral("Error removing system registry entry");
    QTest::newRow("register, no folder for the service file")
        << smRegServer << false << THalfWay::ServiceFolderBlocked << creating;
    QTest::newRow("register, no room for the registry file")
        << smRegServer << false << THalfWay::DiskFullForRegistry << creating;
    QTest::newRow("register over an earlier registration, no room for the registry file")
        << smRegServer << true << THalfWay::DiskFullForRegistry << creating;
    QTest::newRow("unregister, the service file cannot go")
        << smUnregServer << true << THalfWay::ServiceFileBlocked << removing;
    // A normal start goes on; the bus and the registry still agree.
    QTest::newRow("standalone, the service file cannot be refreshed")
        << smStandalone << true << THalfWay::ServiceFileBlocked << QString();
    QTest::newRow("standalone, no room for the registry file")
        << smStandalone << true << THalfWay::DiskFullForRegistry << QString();
}

void TestCom::registrationLeftConsistent()
{
    QFETCH(TStartMode, mode);
    QFETCH(bool, registeredBefore);
    QFETCH(THalfWay, stop);
    QFETCH(QString, error);

    QTemporaryDir dataHome;
    QVERIFY(dataHome.isValid());
    const TDataHome dataHomeScope(dataHome.path());
    const TServerReset serverReset;
    const QString registryName = classesRootFileName();
    const QString serviceName = ComBus::ServiceFileNameOf(DocHostUIHandlerFactory());
    const QString programName = QCoreApplication::applicationFilePath();

    QVERIFY(writeFile(registryName, OtherKeys));
    if (registeredBefore) {
        // Registered with -RegServer when the program was elsewhere.
        TRegistryFile registry(registryName);
        registry.Load();
        const QString oldPlace = QStringLiteral("/opt/old/velmora");
        registry.SetString(ClassKey, QString(), DescriptionText);
        registry.SetString(ClassKey + QStringLiteral("\\LocalServer32"), QString(), oldPlace);
        registry.Save();
        QVERIFY(writeFile(serviceName, serviceText(handlerProgId(), oldPlace)));
    }
    const QByteArray registryBefore = readText(registryName).toUtf8();
    const std::optional<QByteArray> serviceBefore =
        QFile::exists(serviceName) ? std::optional(readText(serviceName).toUtf8()) : std::nullopt;
    if (stop == THalfWay::ServiceFolderBlocked)
        QVERIFY(writeFile(QFileInfo(serviceName).path(), "not a folder\n"));
    if (stop == THalfWay::ServiceFileBlocked) {
        QVERIFY(QFile::remove(serviceName));
        QVERIFY(writeFile(serviceName + QStringLiteral("/kept"), "not a service file\n"));
    }

    ComServer().SetStartMode(mode);
    TInitialized answer;
    if (stop == THalfWay::DiskFullForRegistry) {
        // The service file fits; the registry file, which names the program
        // and much more, does not.
        const TFileSizeLimit limit(rlim_t(serviceText(handlerProgId(), programName).size()));
        answer = initializeServer();
    } else {
        answer = initializeServer();
    }
    QCOMPARE(answer.error.value_or(QString()), error);
    if (error.isEmpty())
        QVERIFY(answer.result);

    // Neither file tells of a change that did not happen.
    QCOMPARE(readText(registryName).toUtf8(), registryBefore);
    if (stop == THalfWay::ServiceFileBlocked)
        QCOMPARE(readText(serviceName + QStringLiteral("/kept")), QStringLiteral("not a service file\n"));
    else if (serviceBefore)
        QCOMPARE(readText(serviceName).toUtf8(), *serviceBefore);
    else
        QVERIFY(!QFileInfo(serviceName).isFile());
}

QTEST_GUILESS_MAIN(TestCom)
#include "tst_com.moc"
