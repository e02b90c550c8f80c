// The start switches and the class registration written to the user's data
// folder, with the objects a server counts checked after each test.

#include "ComTesting.h"

#include <QDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What someone else put at the service file's path.
enum class TServicePath {
    Pipe, // a FIFO nobody writes
    DeviceLink, // a link to /dev/zero
    SparseFile, // a file of 8 GB that takes no room
    OtherProgramsLink, // a link to another program's service file
    LinkToNothing, // a link whose file is gone
    OwnLink, // a link to the program's own service file, kept elsewhere
};

// What is at path and where a link there leads, as lstat(2) and stat(2)
// see them: the same while nothing there is replaced, written or removed.
QString pathState(const QString &path)
{
    QString state;
    for (const bool follow : {false, true}) {
        struct stat status = {};
        const QByteArray name = QFile::encodeName(path);
        if ((follow ? ::stat(name.constData(), &status) : ::lstat(name.constData(), &status)) != 0) {
            state += QStringLiteral("nothing; ");
            continue;
        }
        state += QStringLiteral("mode %1, inode %2, %3 bytes, changed %4.%5; ")
                     .arg(status.st_mode, 0, 8)
                     .arg(status.st_ino)
                     .arg(status.st_size)
                     .arg(status.st_mtim.tv_sec)
                     .arg(status.st_mtim.tv_nsec);
    }
    return state;
}

} // namespace

Q_DECLARE_METATYPE(TServicePath)

class TestComRegistration : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    // Start switches
    void startMode_data();
    void startMode();
    void localServerValue_data();
    void localServerValue();
    void serverFileNameReadsBothForms_data();
    void serverFileNameReadsBothForms();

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
    void serviceFileOfOthersLeftAlone_data();
    void serviceFileOfOthersLeftAlone();
};

void TestComRegistration::init()
{
    TCounter::created = 0;
    TCounter::destroyed = 0;
}

void TestComRegistration::cleanup()
{
    // Every object a test made went again, and only once.
    QCOMPARE(TCounter::destroyed, TCounter::created);
}

void TestComRegistration::startMode_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<TStartMode>("expected");

    const QString program = QStringLiteral("velmora");
    const struct {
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
    QTest::newRow("a book by its full path")
        << QStringList{program, QStringLiteral("/home/reader/book.chm")} << smStandalone;
    QTest::newRow("switch after a book") << QStringList{program, QStringLiteral("book.chm"),
                                                        QStringLiteral("/Embedding")}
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

void TestComRegistration::startMode()
{
    QFETCH(QStringList, arguments);
    QFETCH(TStartMode, expected);
    QCOMPARE(startModeOf(arguments), expected);
}

void TestComRegistration::localServerValue_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("expected");

    QTest::newRow("plain path") << QStringLiteral("/usr/bin/velmora") << QStringLiteral("/usr/bin/velmora");
    QTest::newRow("blank in a folder") << QStringLiteral("/home/reader/My Programs/velmora")
                                       << QStringLiteral("\"/home/reader/My Programs/velmora\"");
    QTest::newRow("blank in the name") << QStringLiteral("/opt/velmora reader")
                                       << QStringLiteral("\"/opt/velmora reader\"");
    QTest::newRow("quote without blank") << QStringLiteral("/opt/Velmora's/velmora")
                                         << QStringLiteral("/opt/Velmora's/velmora");
}

void TestComRegistration::localServerValue()
{
    QFETCH(QString, fileName);
    QFETCH(QString, expected);
    QCOMPARE(localServerValueOf(fileName), expected);
    QCOMPARE(serverFileNameOf(localServerValueOf(fileName)), fileName);
}

void TestComRegistration::serverFileNameReadsBothForms_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("plain") << QStringLiteral("/usr/bin/velmora") << QStringLiteral("/usr/bin/velmora");
    QTest::newRow("quoted") << QStringLiteral("\"/opt/My Programs/velmora\"")
                            << QStringLiteral("/opt/My Programs/velmora");
    QTest::newRow("quoted without need") << QStringLiteral("\"/usr/bin/velmora\"")
                                         << QStringLiteral("/usr/bin/velmora");
    // As earlier versions wrote it.
    QTest::newRow("blank, not quoted") << QStringLiteral("/opt/My Programs/velmora")
                                       << QStringLiteral("/opt/My Programs/velmora");
    QTest::newRow("quote in a quoted path")
        << QStringLiteral("\"/opt/\"My\" Programs/velmora\"") << QStringLiteral("/opt/\"My\" Programs/velmora");
    QTest::newRow("a lone quote") << QStringLiteral("\"") << QStringLiteral("\"");
}

void TestComRegistration::serverFileNameReadsBothForms()
{
    QFETCH(QString, value);
    QFETCH(QString, expected);
    QCOMPARE(serverFileNameOf(value), expected);
}

void TestComRegistration::registration()
{
    QTemporaryDir dataHome;
    QVERIFY(dataHome.isValid());
    const TDataHome dataHomeScope(dataHome.path());
    const TServerReset serverReset;

    const QString registryName = classesRootFileName();
    QCOMPARE(registryName, QDir(dataHome.path()).filePath(QStringLiteral("velmora/HKEY_CLASSES_ROOT.reg")));
    QVERIFY(writeFile(registryName, OtherKeys));
    const QString serviceName = ComBus::serviceFileNameOf(docHostUIHandlerFactory());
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

void TestComRegistration::registrationAtStartup_data()
{
    QTest::addColumn<TStartMode>("mode");
    QTest::addColumn<bool>("registeredBefore");

    QTest::newRow("standalone") << smStandalone << false;
    QTest::newRow("automation") << smAutomation << false;
    // Registered with -RegServer when the program was elsewhere.
    QTest::newRow("standalone, registered for the bus") << smStandalone << true;
    QTest::newRow("automation, registered for the bus") << smAutomation << true;
}

void TestComRegistration::registrationAtStartup()
{
    QFETCH(TStartMode, mode);
    QFETCH(bool, registeredBefore);

    QTemporaryDir dataHome;
    QVERIFY(dataHome.isValid());
    const TDataHome dataHomeScope(dataHome.path());
    const TServerReset serverReset;
    const QString serviceName = ComBus::serviceFileNameOf(docHostUIHandlerFactory());
    if (registeredBefore)
        QVERIFY(writeFile(serviceName, serviceText(handlerProgId(), QStringLiteral("/opt/old/velmora"))));

    ComServer().SetStartMode(mode);
    const TInitialized answer = initializeServer();
    QVERIFY2(!answer.error, qPrintable(answer.error.value_or(QString())));
    QVERIFY(answer.result);

    // The program keeps its registration up to date whenever it runs ...
    TRegistryFile registry(classesRootFileName());
    registry.load();
    QCOMPARE(registry.stringValue(ClassKey, QString()).value_or(QStringLiteral("<missing>")), DescriptionText);
    QCOMPARE(registry.stringValue(ClassKey + QStringLiteral("\\LocalServer32"), QString())
                 .value_or(QStringLiteral("<missing>")),
             QCoreApplication::applicationFilePath());
    // ... but only asks the bus to start it when told to register; once
    // told, the bus starts it where it is now.
    if (registeredBefore)
        QCOMPARE(readText(serviceName).toUtf8(), serviceText(handlerProgId(), QCoreApplication::applicationFilePath()));
    else
        QVERIFY(!QFile::exists(serviceName));
}

void TestComRegistration::registrationFailures_data()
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

void TestComRegistration::registrationFailures()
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
    const QByteArray otherKind =
        "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CLASSES_ROOT\\.txt]\r\n@=\"txtfile\"\r\n";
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
    QVERIFY(!QFile::exists(ComBus::serviceFileNameOf(docHostUIHandlerFactory())));
}

void TestComRegistration::unregisterBesideOtherKeys_data()
{
    QTest::addColumn<QString>("otherKey");

    QTest::newRow("below the class key") << ClassKey + QStringLiteral("\\Implemented Categories");
    QTest::newRow("below the server key") << ClassKey + QStringLiteral("\\LocalServer32\\Options");
    QTest::newRow("below the program identifier")
        << QStringLiteral("HKEY_CLASSES_ROOT\\") + handlerProgId() + QStringLiteral("\\CurVer");
}

void TestComRegistration::unregisterBesideOtherKeys()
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
    registry.load();
    registry.setString(otherKey, QString(), QStringLiteral("someone else's"));
    registry.save();
    const QString before = readText(classesRootFileName());

    // The key cannot go, and with it the registration stays: said so, and
    // left whole, the bus's part too.
    ComServer().SetStartMode(smUnregServer);
    answer = initializeServer();
    QCOMPARE(answer.error.value_or(QString()), QStringLiteral("Error removing system registry entry"));
    QCOMPARE(readText(classesRootFileName()), before);
    QVERIFY(QFile::exists(ComBus::serviceFileNameOf(docHostUIHandlerFactory())));
}

void TestComRegistration::registrationLeftConsistent_data()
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

void TestComRegistration::registrationLeftConsistent()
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
    const QString serviceName = ComBus::serviceFileNameOf(docHostUIHandlerFactory());
    const QString programFileName = QCoreApplication::applicationFilePath();

    QVERIFY(writeFile(registryName, OtherKeys));
    if (registeredBefore) {
        // Registered with -RegServer when the program was elsewhere.
        TRegistryFile registry(registryName);
        registry.load();
        const QString oldPlace = QStringLiteral("/opt/old/velmora");
        registry.setString(ClassKey, QString(), DescriptionText);
        registry.setString(ClassKey + QStringLiteral("\\LocalServer32"), QString(), oldPlace);
        registry.save();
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
        const TFileSizeLimit limit(rlim_t(serviceText(handlerProgId(), programFileName).size()));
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

void TestComRegistration::serviceFileOfOthersLeftAlone_data()
{
    QTest::addColumn<TStartMode>("mode");
    QTest::addColumn<TServicePath>("found");
    QTest::addColumn<QString>("error");

    const QString creating = QStringLiteral("Error creating system registry entry");
    const QString removing = QStringLiteral("Error removing system registry entry");
    QTest::newRow("register, a pipe") << smRegServer << TServicePath::Pipe << creating;
    QTest::newRow("register, a link to /dev/zero") << smRegServer << TServicePath::DeviceLink << creating;
    QTest::newRow("register, a sparse file of 8 GB") << smRegServer << TServicePath::SparseFile << creating;
    QTest::newRow("register, a link to another program's service file")
        << smRegServer << TServicePath::OtherProgramsLink << creating;
    QTest::newRow("register, a link to nothing") << smRegServer << TServicePath::LinkToNothing << creating;
    QTest::newRow("unregister, a pipe") << smUnregServer << TServicePath::Pipe << removing;
    QTest::newRow("unregister, a link to another program's service file")
        << smUnregServer << TServicePath::OtherProgramsLink << removing;
    // A normal start goes on without the registration.
    QTest::newRow("standalone, a pipe") << smStandalone << TServicePath::Pipe << QString();
    QTest::newRow("standalone, a sparse file of 8 GB") << smStandalone << TServicePath::SparseFile << QString();
    QTest::newRow("standalone, a link to another program's service file")
        << smStandalone << TServicePath::OtherProgramsLink << QString();
    // A link to the program's own service file is its to follow.
    QTest::newRow("register, a link to its own service file") << smRegServer << TServicePath::OwnLink << QString();
    QTest::newRow("unregister, a link to its own service file") << smUnregServer << TServicePath::OwnLink << QString();
}

// Whatever is at the service file's path and is not the program's own
// service file is never waited on, read whole, written through or removed;
// the registration fails whole instead.
void TestComRegistration::serviceFileOfOthersLeftAlone()
{
    QFETCH(TStartMode, mode);
    QFETCH(TServicePath, found);
    QFETCH(QString, error);

    QTemporaryDir dataHome;
    QVERIFY(dataHome.isValid());
    const TDataHome dataHomeScope(dataHome.path());
    const TServerReset serverReset;
    const QString registryName = classesRootFileName();
    const QString serviceName = ComBus::serviceFileNameOf(docHostUIHandlerFactory());
    const QByteArray serviceName8 = QFile::encodeName(serviceName);
    if (mode == smUnregServer) {
        ComServer().SetStartMode(smRegServer);
        const TInitialized registered = initializeServer();
        QVERIFY2(!registered.error, qPrintable(registered.error.value_or(QString())));
        QVERIFY(QFile::remove(serviceName));
    }
    QVERIFY(QDir().mkpath(QFileInfo(serviceName).path()));

    // The file a link points to.
    QString linked;
    QByteArray linkedBytes;
    switch (found) {
    case TServicePath::Pipe:
        QCOMPARE(::mkfifo(serviceName8.constData(), 0600), 0);
        break;
    case TServicePath::DeviceLink:
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), serviceName));
        break;
    case TServicePath::SparseFile: {
        QFile file(serviceName);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(8LL * 1024 * 1024 * 1024));
        break;
    }
    case TServicePath::OtherProgramsLink:
        linked = QFileInfo(serviceName).path() + QStringLiteral("/org.example.Reader.service");
        linkedBytes = "[D-BUS Service]\nName=org.example.Reader\nExec=/usr/bin/example-reader\n";
        break;
    case TServicePath::LinkToNothing:
        QVERIFY(QFile::link(dataHome.filePath(QStringLiteral("gone.service")), serviceName));
        break;
    case TServicePath::OwnLink:
        linked = dataHome.filePath(QStringLiteral("kept/") + QFileInfo(serviceName).fileName());
        linkedBytes = serviceText(handlerProgId(), QStringLiteral("/opt/old/velmora"));
        break;
    }
    if (!linked.isEmpty()) {
        QVERIFY(writeFile(linked, linkedBytes));
        QVERIFY(QFile::link(linked, serviceName));
    }
    const QString serviceBefore = pathState(serviceName);
    const QString registryBefore = pathState(registryName);

    ComServer().SetStartMode(mode);
    const TInitialized answer = initializeServer();
    QCOMPARE(answer.error.value_or(QString()), error);
    QCOMPARE(answer.result, mode == smStandalone);

    if (found != TServicePath::OwnLink) {
        QCOMPARE(pathState(serviceName), serviceBefore);
        QCOMPARE(pathState(registryName), registryBefore);
        if (!linked.isEmpty())
            QCOMPARE(readText(linked).toUtf8(), linkedBytes);
    } else if (mode == smRegServer) {
        // Written where the link points, and the link stays.
        QVERIFY(QFileInfo(serviceName).isSymLink());
        QCOMPARE(readText(linked).toUtf8(), serviceText(handlerProgId(), QCoreApplication::applicationFilePath()));
    } else {
        // The link goes; the file it pointed to is not the program's to
        // remove.
        QVERIFY(!QFileInfo(serviceName).isSymLink());
        QVERIFY(!QFileInfo::exists(serviceName));
        QCOMPARE(readText(linked).toUtf8(), linkedBytes);
    }
}

QTEST_GUILESS_MAIN(TestComRegistration)

#include "tst_comregistration.moc"
