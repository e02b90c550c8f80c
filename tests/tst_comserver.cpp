// The program as a server for other processes: its registration written and
// removed through its own switches, its class object on the session bus,
// clients in processes of their own, the close warning while they hold
// objects, and a server started for clients ending with its last object, or
// by itself when no client asks it for one and its user leaves it alone.
// It runs on a session bus of its own (dbus-run-session).

#include "Application.h"
#include "ComBus.h"
#include "ComServ.h"
#include "Main.h"
#include "MessageBoxProbe.h"
#include "PageEngine.h"
#include "Registry.h"
#include "Startup.h"
#include "TestMain.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <QElapsedTimer>
#include <QScopeGuard>

#include <csignal>
#include <sys/types.h>
#include <arpa/inet.h>
#include <fcntl.h>
#include <malloc.h>
#include <netinet/in.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool AddressSanitizerRuns = true;
#else
constexpr bool AddressSanitizerRuns = false;
#endif

namespace {

const QString ProgramBusName = QStringLiteral("velmora.DocHostUIHandler");
const QString ClassKey = QStringLiteral("HKEY_CLASSES_ROOT\\CLSID\\{3F2BBC05-40DF-11D2-9455-00104BC936FF}");
const QString ProgIdKey = QStringLiteral("HKEY_CLASSES_ROOT\\velmora.DocHostUIHandler");

QString programPath()
{
    return QFileInfo(QStringLiteral(VELMORA_EXECUTABLE)).canonicalFilePath();
}

// The test's environment with the user's data folder at dataHome, on the
// given display platform ("none" for a run that must not open a window: the
// program would fail to start one).
QProcessEnvironment environment(const QString &dataHome, const QString &platform)
{
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    variables.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    variables.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    return variables;
}

struct Run {
    int exitCode = -1;
    QByteArray standardError;
};

// Runs the program to its end, without a display.
Run runProgram(const QStringList &arguments, const QString &dataHome, const QString &program = programPath())
{
    QProcess process;
    process.setProcessEnvironment(environment(dataHome, QStringLiteral("none")));
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), process.readAllStandardError()};
}

// A data folder that cannot be made, even by root: one below a regular file
// in folder. Empty when the file cannot be written.
QString unwritableDataHome(const QTemporaryDir &folder)
{
    QFile blocker(folder.filePath(QStringLiteral("file")));
    if (!folder.isValid() || !blocker.open(QIODevice::WriteOnly))
        return {};
    return blocker.fileName() + QStringLiteral("/data");
}

QString serviceFileIn(const QString &dataHome)
{
    return dataHome + QStringLiteral("/dbus-1/services/velmora.DocHostUIHandler.service");
}

QByteArray fileBytes(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A client process and what it has reported so far.
class Client
{
public:
    explicit Client(const QStringList &arguments,
                    const QProcessEnvironment &variables = QProcessEnvironment::systemEnvironment(),
                    const QString &program = QStringLiteral(COM_CLIENT))
    {
        m_process.setProcessEnvironment(variables);
        m_process.start(program, arguments);
    }

    ~Client()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    // Waits, events going on, until the client has reported line.
    bool waitFor(const QString &line, int timeout = 90000)
    {
        return QTest::qWaitFor([&] { return lines().contains(line); }, timeout);
    }

    // Waits for the client to report its step, and gives the line.
    QString lineOf(const QString &step, int timeout = 90000)
    {
        const auto found = [&] {
            const QStringList reported = lines();
            const auto line = std::find_if(reported.begin(), reported.end(),
                                           [&](const QString &l) { return l.startsWith(step + u' '); });
            return line == reported.end() ? QString() : *line;
        };
        static_cast<void>(QTest::qWaitFor([&] { return !found().isEmpty(); }, timeout));
        return found();
    }

    QStringList lines()
    {
        m_output += m_process.readAllStandardOutput();
        return QString::fromUtf8(m_output).split(u'\n', Qt::SkipEmptyParts);
    }

    void release() { m_process.write("release\n"); }
    void kill() { m_process.kill(); }
    bool waitForEnd()
    {
        return QTest::qWaitFor([&] { return m_process.state() == QProcess::NotRunning; }, 60000);
    }

private:
    QProcess m_process;
    QByteArray m_output;
};

const QStringList ClientCalls = {
    QStringLiteral("ShowContextMenu 0x00000000"),
    QStringLiteral("GetHostInfo 0x80004001"),
    QStringLiteral("holding"),
};

bool busNameOwned(const QString &name)
{
    return QDBusConnection::sessionBus().interface()->isServiceRegistered(name);
}

// Whether the process has ended (a process nobody has waited for yet has
// ended too).
bool processEnded(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    const qsizetype state = line.lastIndexOf(')') + 2;
    return state < line.size() && line.at(state) == 'Z';
}

// A client on a session bus of its own, which starts the program from the
// service file registered in dataHome.
std::unique_ptr<Client> clientOnOwnBus(const QString &dataHome, const QStringList &arguments)
{
    QProcessEnvironment variables = environment(dataHome, QStringLiteral("offscreen"));
    variables.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    return std::make_unique<Client>(QStringList{QStringLiteral("--"), QStringLiteral(COM_CLIENT)} + arguments,
                                    variables, QStringLiteral("dbus-run-session"));
}

// The most memory the process has held so far, in kB, or -1.
qint64 peakMemoryKb(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

// The memory the process holds now, in kB, or -1.
qint64 residentMemoryKb(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

// Whether the process has started the page engine's helper process, which
// its page view does once the main window is made.
bool pageEngineStarted(qint64 pid)
{
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        const qsizetype nameEnd = line.lastIndexOf(')');
        const QList<QByteArray> fields = line.mid(nameEnd + 2).split(' ');
        if (line.contains("(QtWebEngineProc") && fields.size() > 1 && fields.at(1).toLongLong() == pid)
            return true;
    }
    return false;
}

// Kills a program started for a test and waits until its class object has
// left the bus with it.
void endProgram(QProcess &program)
{
    program.kill();
    program.waitForFinished();
    QTRY_VERIFY(!busNameOwned(ProgramBusName));
}

// How long the program takes from its start to serving its class object,
// in ms, or -1 when it does not within a minute; it is ended after.
qint64 timeToServing(const QProcessEnvironment &variables)
{
    QProcess program;
    program.setProcessEnvironment(variables);
    QElapsedTimer sinceStart;
    sinceStart.start();
    program.start(programPath(), QStringList());
    if (!QTest::qWaitFor([] { return busNameOwned(ProgramBusName); }, 60000))
        return -1;
    const qint64 elapsed = sinceStart.elapsed();
    endProgram(program);
    return elapsed;
}

// The lines of text that mention what.
QList<QByteArray> linesAbout(const QByteArray &text, const char *what)
{
    QList<QByteArray> found;
    for (const QByteArray &line : text.split('\n')) {
        if (line.contains(what))
            found.append(line);
    }
    return found;
}

// Whether something listens on 127.0.0.1 at port.
bool portOpen(quint16 port)
{
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0)
        return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool open = ::connect(s, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    ::close(s);
    return open;
}

// What the main window is given before the server's grace period runs.
enum class UserInput { None, Key, Click };

} // namespace

Q_DECLARE_METATYPE(TStartMode)
Q_DECLARE_METATYPE(UserInput)

class TestComServer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(QDBusConnection::sessionBus().isConnected(), "the tests need a session bus");
        QVERIFY(m_dataHome.isValid());
        // Registering in this process writes to the user's data folder.
        qputenv("XDG_DATA_HOME", m_dataHome.path().toLocal8Bit());
    }

    void registrationThroughSwitches_data()
    {
        QTest::addColumn<QString>("registerSwitch");
        QTest::addColumn<QString>("unregisterSwitch");
        QTest::addColumn<QString>("folder");
        QTest::newRow("slash, mixed case") << "/RegServer"
                                           << "/UnregServer" << QString();
        QTest::newRow("hyphen, upper case") << "-REGSERVER"
                                            << "-UNREGSERVER" << QString();
        QTest::newRow("hyphen, lower case") << "-regserver"
                                            << "-unregserver" << QString();
        QTest::newRow("from a folder with a blank") << "-RegServer"
                                                    << "-UnregServer" << QStringLiteral("My Programs");
    }

    void registrationThroughSwitches()
    {
        QFETCH(QString, registerSwitch);
        QFETCH(QString, unregisterSwitch);
        QFETCH(QString, folder);
        QTemporaryDir dataHome;
        QVERIFY(dataHome.isValid());
        QString executable = programPath();
        // How the registry and the bus name the program.
        QString localServer = executable;
        QString exec = executable;
        if (!folder.isEmpty()) {
            QVERIFY(QDir(dataHome.path()).mkpath(folder));
            executable = dataHome.filePath(folder + QStringLiteral("/velmora"));
            QVERIFY(QFile::copy(programPath(), executable));
            localServer = u'"' + executable + u'"';
            exec = u'\'' + executable + u'\'';
        }
        TRegistryFile registry(dataHome.filePath(QStringLiteral("velmora/HKEY_CLASSES_ROOT.reg")));
        registry.setString(QStringLiteral("HKEY_CLASSES_ROOT\\.txt"), QString(), QStringLiteral("txtfile"));
        registry.save();

        // No window: the run has no display to open one on.
        const Run registering = runProgram({registerSwitch}, dataHome.path(), executable);
        QCOMPARE(registering.exitCode, 0);
        QCOMPARE(registering.standardError, QByteArray());
        registry.load();
        QCOMPARE(registry.stringValue(ClassKey, QString()), QStringLiteral("Implements DocHostUIHandler"));
        QCOMPARE(registry.stringValue(ClassKey + QStringLiteral("\\LocalServer32"), QString()), localServer);
        QCOMPARE(registry.stringValue(ClassKey + QStringLiteral("\\ProgID"), QString()),
                 QStringLiteral("velmora.DocHostUIHandler"));
        QCOMPARE(registry.stringValue(ProgIdKey, QString()), QStringLiteral("Implements DocHostUIHandler"));
        QCOMPARE(registry.stringValue(ProgIdKey + QStringLiteral("\\Clsid"), QString()),
                 QStringLiteral("{3F2BBC05-40DF-11D2-9455-00104BC936FF}"));
        QCOMPARE(fileBytes(serviceFileIn(dataHome.path())),
                 QByteArray("[D-BUS Service]\nName=velmora.DocHostUIHandler\nExec=") + exec.toUtf8() + " -Embedding\n");

        const Run unregistering = runProgram({unregisterSwitch}, dataHome.path(), executable);
        QCOMPARE(unregistering.exitCode, 0);
        QCOMPARE(unregistering.standardError, QByteArray());
        registry.load();
        for (const QString &key : {ClassKey, ProgIdKey})
            QVERIFY2(!registry.keyExists(key), qPrintable(key));
        QCOMPARE(registry.stringValue(QStringLiteral("HKEY_CLASSES_ROOT\\.txt"), QString()), QStringLiteral("txtfile"));
        QVERIFY(!QFile::exists(serviceFileIn(dataHome.path())));
    }

    void registerFailureEndsTheProgram()
    {
        QTemporaryDir folder;
        const QString dataHome = unwritableDataHome(folder);
        QVERIFY(!dataHome.isEmpty());
        const Run registering = runProgram({QStringLiteral("-RegServer")}, dataHome);
        QCOMPARE(registering.exitCode, 1);
        QCOMPARE(registering.standardError, QByteArray("Error creating system registry entry\n"));
    }

    void normalStartWithoutWritableRegistry()
    {
        QTemporaryDir folder;
        const QString dataHome = unwritableDataHome(folder);
        QVERIFY(!dataHome.isEmpty());
        QProcess program;
        program.setProcessEnvironment(environment(dataHome, QStringLiteral("offscreen")));
        program.start(programPath(), QStringList());
        // Past the registration, the program offers its class object and
        // serves clients.
        QTRY_VERIFY_WITH_TIMEOUT(busNameOwned(ProgramBusName), 60000);
        QCOMPARE(QDBusConnection::sessionBus().interface()->servicePid(ProgramBusName).value(),
                 uint(program.processId()));
        {
            Client client({ProgramBusName});
            QVERIFY(client.waitFor(QStringLiteral("holding")));
            QCOMPARE(client.lines().mid(1), ClientCalls);
        }
        QCOMPARE(program.state(), QProcess::Running);
        // What failed is said in one line, and nothing else.
        const QList<QByteArray> aboutRegistration = linesAbout(program.readAllStandardError(), "registration");
        QCOMPARE(aboutRegistration.size(), 1);
        QVERIFY2(aboutRegistration.first().startsWith("velmora: the class registration was not written: Cannot write"),
                 aboutRegistration.first().constData());
        endProgram(program);
    }

    void startIsNotHeldUpFromOutside_data()
    {
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QString>("place");
        QTest::addColumn<bool>("registrationFails");
        const QString registry = QStringLiteral("registry");
        const QString service = QStringLiteral("service file");
        QTest::newRow("another program holds the folder's lock") << "lock" << QString() << true;
        QTest::newRow("a pipe at the registry's path") << "fifo" << registry << true;
        QTest::newRow("a link to /dev/zero at the registry's path") << "zero" << registry << true;
        QTest::newRow("a registry file of 50 MB") << "large" << registry << true;
        QTest::newRow("a pipe at the service file's path") << "fifo" << service << true;
        QTest::newRow("a link to /dev/zero at the service file's path") << "zero" << service << true;
        QTest::newRow("a sparse service file of 8 GB") << "sparse" << service << true;
        QTest::newRow("a link to another program's service file") << "link" << service << true;
        QTest::newRow("a debugging port asked for in the environment") << "debugging" << QString() << false;
    }

    // Each start serves its class object and makes its window (its page
    // view starts the page engine's helper process) promptly, without
    // holding memory for what it found, and says once whether the
    // registration was left out. Whatever was in its way is left as it was.
    void startIsNotHeldUpFromOutside()
    {
        QFETCH(QString, condition);
        QFETCH(QString, place);
        QFETCH(bool, registrationFails);
        QTemporaryDir dataHome;
        QVERIFY(dataHome.isValid());
        const QString folder = dataHome.filePath(QStringLiteral("velmora"));
        QVERIFY(QDir().mkpath(folder));
        const QString registryFile = folder + QStringLiteral("/HKEY_CLASSES_ROOT.reg");
        const QString serviceFile = serviceFileIn(dataHome.path());
        QVERIFY(QDir().mkpath(QFileInfo(serviceFile).path()));
        const QString path = place == QLatin1String("service file") ? serviceFile : registryFile;
        QProcessEnvironment variables = environment(dataHome.path(), QStringLiteral("offscreen"));
        // What a start takes here with nothing in its way, for the bound on
        // what a held lock may add.
        const qint64 unhinderedStart = timeToServing(variables);
        QVERIFY(unhinderedStart >= 0);
        QVERIFY(QFile::remove(registryFile));
        int lock = -1;
        const quint16 port = quint16(20000 + QCoreApplication::applicationPid() % 20000);
        QString otherService;
        if (condition == u"lock"_s) {
            lock = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            QVERIFY(lock >= 0);
            QCOMPARE(::flock(lock, LOCK_EX), 0);
        } else if (condition == u"fifo"_s) {
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (condition == u"zero"_s) {
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
        } else if (condition == u"large"_s) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("REGEDIT4\n\n");
            const QByteArray key = "[HKEY_CLASSES_ROOT\\Other.Program.Key]\n@=\"Some text of another program\"\n\n";
            while (file.size() < 50 * 1024 * 1024)
                file.write(key.repeated(1000));
        } else if (condition == u"sparse"_s) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.resize(8LL * 1024 * 1024 * 1024));
        } else if (condition == u"link"_s) {
            otherService = QFileInfo(path).path() + QStringLiteral("/org.example.Reader.service");
            QFile file(otherService);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("[D-BUS Service]\nName=org.example.Reader\nExec=/usr/bin/example-reader\n");
            file.close();
            QVERIFY(QFile::link(otherService, path));
        } else {
            QVERIFY(!portOpen(port));
            variables.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"),
                             QStringLiteral("--remote-debugging-port=%1").arg(port));
            variables.insert(QStringLiteral("QTWEBENGINE_REMOTE_DEBUGGING"), QString::number(port));
        }
        const auto releaseLock = qScopeGuard([lock] {
            if (lock >= 0)
                ::close(lock);
        });
        const QFileInfo before(path);
        const QByteArray otherServiceBefore = fileBytes(otherService);

        QProcess program;
        program.setProcessEnvironment(variables);
        QElapsedTimer sinceStart;
        sinceStart.start();
        program.start(programPath(), QStringList());
        QTRY_VERIFY_WITH_TIMEOUT(busNameOwned(ProgramBusName), 30000);
        const qint64 toServing = sinceStart.elapsed();
        QTRY_VERIFY_WITH_TIMEOUT(pageEngineStarted(program.processId()), 30000);
        const qint64 toWindow = sinceStart.elapsed();
        // A debugging port would open as the page engine starts; nothing
        // tells that one never will, so the port is given a while.
        if (condition == u"debugging"_s)
            QTest::qWait(1500);
        const qint64 peak = peakMemoryKb(program.processId());
        qInfo("%s at the %s's path: class object served after %lld ms (%lld ms with nothing in the way), window made "
              "and its page engine started after %lld ms, peak memory %lld MB",
              qPrintable(condition), qPrintable(place.isEmpty() ? QStringLiteral("registry") : place), toServing,
              unhinderedStart, toWindow, peak / 1024);
        // The README promises a held lock costs a start a quarter of a
        // second; what a loaded machine adds to a start is allowed for.
        QVERIFY2(toServing < unhinderedStart + 1500, qPrintable(QString::number(toServing)));
        QVERIFY2(toWindow < 10000, qPrintable(QString::number(toWindow)));
        QVERIFY2(peak > 0 && peak < 600 * 1024, qPrintable(QString::number(peak)));
        QCOMPARE(program.state(), QProcess::Running);
        if (condition == u"debugging"_s)
            QVERIFY2(!portOpen(port), "the page engine opened the debugging port");

        // The report of a failed registration may reach the pipe after the
        // page engine has started; it is waited for. A line that should not
        // come is looked for in what has come by now.
        QByteArray errors = program.readAllStandardError();
        if (registrationFails) {
            QTRY_VERIFY_WITH_TIMEOUT(!linesAbout(errors += program.readAllStandardError(), "registration").isEmpty(),
                                     10000);
        }
        const QList<QByteArray> aboutRegistration = linesAbout(errors, "registration");
        QCOMPARE(aboutRegistration.size(), registrationFails ? 1 : 0);
        // Whatever was at the path is left as it was.
        const QFileInfo after(path);
        QCOMPARE(after.isSymLink(), before.isSymLink());
        QCOMPARE(after.symLinkTarget(), before.symLinkTarget());
        QCOMPARE(after.size(), before.size());
        QCOMPARE(fileBytes(otherService), otherServiceBefore);
        endProgram(program);
    }

    // A write of the service file killed before its rename left its
    // temporary file; the next start clears it, written or not.
    void startClearsAbandonedServiceFileTemporary()
    {
        QTemporaryDir dataHome;
        QVERIFY(dataHome.isValid());
        const QString temporary = serviceFileIn(dataHome.path()) + QStringLiteral(".velmora-tmp-Ab12Cd");
        QVERIFY(QDir().mkpath(QFileInfo(temporary).absolutePath()));
        QFile file(temporary);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[D-BUS Service]\nName=velmora.DocH");
        file.close();

        QProcess program;
        program.setProcessEnvironment(environment(dataHome.path(), QStringLiteral("offscreen")));
        program.start(programPath(), QStringList());
        QTRY_VERIFY_WITH_TIMEOUT(busNameOwned(ProgramBusName), 30000);
        QVERIFY(!QFile::exists(temporary));
        QVERIFY(!QFile::exists(serviceFileIn(dataHome.path())));
        endProgram(program);
    }

    // Removing fails while another program keeps a key of its own below
    // the class's key: the program says so, ends with status 1 and leaves
    // the registration whole.
    void unregisterFailureEndsTheProgram()
    {
        QTemporaryDir dataHome;
        QVERIFY(dataHome.isValid());
        QCOMPARE(runProgram({QStringLiteral("-RegServer")}, dataHome.path()).exitCode, 0);
        const QString registryFile = dataHome.filePath(QStringLiteral("velmora/HKEY_CLASSES_ROOT.reg"));
        TRegistryFile registry(registryFile);
        registry.load();
        registry.setString(ClassKey + QStringLiteral("\\OtherProgram"), QString(), QStringLiteral("its own"));
        registry.save();
        const QByteArray registryBefore = fileBytes(registryFile);
        const QByteArray serviceBefore = fileBytes(serviceFileIn(dataHome.path()));
        QVERIFY(!serviceBefore.isEmpty());

        const Run unregistering = runProgram({QStringLiteral("-UnregServer")}, dataHome.path());
        QCOMPARE(unregistering.exitCode, 1);
        QCOMPARE(unregistering.standardError, QByteArray("Error removing system registry entry\n"));
        QCOMPARE(fileBytes(registryFile), registryBefore);
        QCOMPARE(fileBytes(serviceFileIn(dataHome.path())), serviceBefore);
    }

    void registrationSwitchesGiveUpOnHeldLock_data()
    {
        QTest::addColumn<QString>("switchName");
        QTest::addColumn<QByteArray>("message");
        QTest::newRow("-RegServer") << "-RegServer" << QByteArray("Error creating system registry entry\n");
        QTest::newRow("-UnregServer") << "-UnregServer" << QByteArray("Error removing system registry entry\n");
    }

    void registrationSwitchesGiveUpOnHeldLock()
    {
        QFETCH(QString, switchName);
        QFETCH(QByteArray, message);
        QTemporaryDir dataHome;
        QVERIFY(dataHome.isValid());
        const QString folder = dataHome.filePath(QStringLiteral("velmora"));
        TRegistryFile registry(folder + QStringLiteral("/HKEY_CLASSES_ROOT.reg"));
        registry.setString(ClassKey, QString(), QStringLiteral("Implements DocHostUIHandler"));
        registry.save();
        const int lock = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        QVERIFY(lock >= 0);
        QCOMPARE(::flock(lock, LOCK_EX), 0);
        QElapsedTimer sinceStart;
        sinceStart.start();
        const Run run = runProgram({switchName}, dataHome.path());
        const qint64 elapsed = sinceStart.elapsed();
        ::close(lock);
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.standardError, message);
        QVERIFY2(elapsed >= 4500 && elapsed < 20000, qPrintable(QString::number(elapsed)));
    }

    void serverForClientsEndsWithLastObject_data()
    {
        QTest::addColumn<bool>("startedByBus");
        QTest::addColumn<QString>("folder");
        QTest::newRow("started with -Automation") << false << QString();
        QTest::newRow("started by the bus with -Embedding") << true << QString();
        // The service file quotes the path for the bus.
        QTest::newRow("started by the bus from a folder with a blank and a quote")
            << true << QStringLiteral("Velmora's \\ reader");
    }

    void serverForClientsEndsWithLastObject()
    {
        QFETCH(bool, startedByBus);
        QFETCH(QString, folder);
        QTemporaryDir dataHome;
        QVERIFY(dataHome.isValid());
        QString executable = programPath();
        if (!folder.isEmpty()) {
            QVERIFY(QDir(dataHome.path()).mkpath(folder));
            executable = dataHome.filePath(folder + QStringLiteral("/velmora"));
            QVERIFY(QFile::copy(programPath(), executable));
        }
        QProcess program;
        std::unique_ptr<Client> client;
        if (startedByBus) {
            QCOMPARE(runProgram({QStringLiteral("/regserver")}, dataHome.path(), executable).exitCode, 0);
            // A bus of its own, which reads the service file registered
            // above and starts the program for the client.
            QProcessEnvironment variables = environment(dataHome.path(), QStringLiteral("offscreen"));
            variables.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
            client = std::make_unique<Client>(QStringList{QStringLiteral("--"), QStringLiteral(COM_CLIENT),
                                                          ProgramBusName, QStringLiteral("--wait-for-exit")},
                                              variables, QStringLiteral("dbus-run-session"));
        } else {
            program.setProcessEnvironment(environment(dataHome.path(), QStringLiteral("offscreen")));
            program.start(programPath(), {QStringLiteral("-Automation")});
            QTRY_VERIFY_WITH_TIMEOUT(busNameOwned(ProgramBusName), 60000);
            client = std::make_unique<Client>(QStringList{ProgramBusName, QStringLiteral("--wait-for-exit")});
        }
        QVERIFY2(client->waitFor(QStringLiteral("holding")), qPrintable(client->lines().join(u'|')));
        QCOMPARE(client->lines(), QStringList{QStringLiteral("CreateInstance 0x00000000 /Objects/1")} + ClientCalls);

        // While the client holds its object the server goes on. Nothing
        // reports a server that stays, so it is given half a second.
        QTest::qWait(500);
        QVERIFY(!client->lines().contains(QStringLiteral("server ended")));
        if (!startedByBus)
            QCOMPARE(program.state(), QProcess::Running);

        client->release();
        QVERIFY2(client->waitFor(QStringLiteral("server ended")), qPrintable(client->lines().join(u'|')));
        QVERIFY(client->lines().contains(QStringLiteral("Release 0")));
        if (!startedByBus) {
            // It may have ended while the client was waited for.
            QTRY_COMPARE_WITH_TIMEOUT(program.state(), QProcess::NotRunning, 30000);
            QCOMPARE(program.exitStatus(), QProcess::NormalExit);
            QCOMPARE(program.exitCode(), 0);
        }
        QVERIFY(client->waitForEnd());
    }

    void idleServerForClientsEnds_data()
    {
        QTest::addColumn<bool>("startedByBus");
        QTest::newRow("started with -Automation, no client") << false;
        // A tool looking around the bus starts the program this way.
        QTest::newRow("started by the bus for a Ping") << true;
    }

    void idleServerForClientsEnds()
    {
        QFETCH(bool, startedByBus);
        QTemporaryDir dataHome;
        QVERIFY(dataHome.isValid());
        if (startedByBus) {
            QCOMPARE(runProgram({QStringLiteral("-RegServer")}, dataHome.path()).exitCode, 0);
            const auto client = clientOnOwnBus(
                dataHome.path(), {ProgramBusName, QStringLiteral("--ping"), QStringLiteral("--wait-for-exit")});
            QCOMPARE(client->lineOf(QStringLiteral("server")), QStringLiteral("server ended"));
            QCOMPARE(client->lines().first(), QStringLiteral("Ping answered"));
            QVERIFY(client->waitForEnd());
            return;
        }
        QProcess program;
        program.setProcessEnvironment(environment(dataHome.path(), QStringLiteral("offscreen")));
        // Not at once: a client started with it has the 10 seconds the
        // README promises to ask, counted once the program handles events,
        // which is after it started.
        QElapsedTimer sinceStart;
        sinceStart.start();
        program.start(programPath(), {QStringLiteral("-Automation")});
        QTRY_VERIFY_WITH_TIMEOUT(busNameOwned(ProgramBusName), 60000);
        QTRY_COMPARE_WITH_TIMEOUT(program.state(), QProcess::NotRunning, 60000);
        const qint64 ran = sinceStart.elapsed();
        QVERIFY2(ran >= 10000 && ran < 30000, qPrintable(QString::number(ran)));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QVERIFY(!busNameOwned(ProgramBusName));
    }

    void refusedCreationKeepsServerForClients()
    {
        QTemporaryDir dataHome;
        QVERIFY(dataHome.isValid());
        QProcess program;
        program.setProcessEnvironment(environment(dataHome.path(), QStringLiteral("offscreen")));
        program.start(programPath(), {QStringLiteral("-Automation")});
        QTRY_VERIFY_WITH_TIMEOUT(busNameOwned(ProgramBusName), 60000);

        // Nothing was handed out, so nothing was let go of.
        Client client({ProgramBusName, QStringLiteral("--refused-first")});
        QVERIFY2(client.waitFor(QStringLiteral("holding")), qPrintable(client.lines().join(u'|')));
        QCOMPARE(client.lines(),
                 QStringList({QStringLiteral("CreateInstance 0x80004002 /"),
                              QStringLiteral("CreateInstance 0x00000000 /Objects/1")})
                     + ClientCalls);
        QCOMPARE(program.state(), QProcess::Running);

        client.release();
        QTRY_COMPARE_WITH_TIMEOUT(program.state(), QProcess::NotRunning, 30000);
        QCOMPARE(program.exitCode(), 0);
        QVERIFY(client.lines().contains(QStringLiteral("Release 0")));
    }

    void lateReleaseStartsNoServer()
    {
        QTemporaryDir dataHome;
        QVERIFY(dataHome.isValid());
        QCOMPARE(runProgram({QStringLiteral("-RegServer")}, dataHome.path()).exitCode, 0);
        const auto client = clientOnOwnBus(
            dataHome.path(), {ProgramBusName, QStringLiteral("--tell-server"), QStringLiteral("--wait-for-exit")});
        QVERIFY2(client->waitFor(QStringLiteral("holding")), qPrintable(client->lines().join(u'|')));
        bool isNumber = false;
        const qint64 server = client->lineOf(QStringLiteral("server")).section(u' ', 1).toLongLong(&isNumber);
        QVERIFY2(isNumber && server > 0, qPrintable(client->lines().join(u'|')));

        // The server ends under its client, as when its user closes it
        // anyway; the client lets go afterwards.
        QCOMPARE(::kill(pid_t(server), SIGTERM), 0);
        QTRY_VERIFY_WITH_TIMEOUT(processEnded(server), 30000);
        client->release();
        QCOMPARE(client->lineOf(QStringLiteral("Release")), QStringLiteral("Release server gone"));
        QCOMPARE(client->lineOf(QStringLiteral("server"), 0), QStringLiteral("server ") + QString::number(server));
        QVERIFY(client->waitFor(QStringLiteral("server ended")));
        QVERIFY(client->waitForEnd());
    }

    void introspectionShowsObjectToItsClientOnly_data()
    {
        QTest::addColumn<bool>("askedByHolder");
        QTest::addColumn<QStringList>("described");
        QTest::newRow("the client holding it")
            << true
            << QStringList{QStringLiteral("Introspect Velmora.Com.IUnknown AddRef Release QueryInterface"),
                           QStringLiteral("Introspect Velmora.Com.IDocHostUIHandler ShowContextMenu GetHostInfo ShowUI "
                                          "HideUI UpdateUI EnableModeless OnDocWindowActivate OnFrameWindowActivate "
                                          "ResizeBorder TranslateAccelerator GetOptionKeyPath GetDropTarget "
                                          "GetExternal TranslateUrl FilterDataObject")};
        // Nor can it learn that the object is there.
        QTest::newRow("another client") << false << QStringList{QStringLiteral("Introspect describes nothing")};
    }

    // The client that holds an object sees through Introspect what it may
    // call on it; any other sees nothing there.
    void introspectionShowsObjectToItsClientOnly()
    {
        QFETCH(bool, askedByHolder);
        QFETCH(QStringList, described);
        ComServer().SetStartMode(smStandalone);
        QVERIFY(ComServer().Initialize());
        const QString busName = ComBus::busNameOf(docHostUIHandlerFactory().ProgID());
        Client holder({busName, QStringLiteral("--introspect-own")});
        QVERIFY(holder.waitFor(QStringLiteral("holding")));
        const QString created = holder.lineOf(QStringLiteral("CreateInstance"));
        QVERIFY2(created.startsWith(QStringLiteral("CreateInstance 0x00000000 /Objects/")), qPrintable(created));

        QStringList seen = holder.lines().filter(QRegularExpression(QStringLiteral("^Introspect ")));
        if (!askedByHolder) {
            Client other({busName, QStringLiteral("--introspect"), created.section(u' ', 2)});
            QVERIFY(other.waitForEnd());
            seen = other.lines();
        }
        QCOMPARE(seen, described);

        holder.kill();
        QTRY_COMPARE(ComServer().ObjectCount(), 0);
        ComServer().RevokeClassObjects();
        QTRY_VERIFY(!busNameOwned(busName));
    }

    void objectsCappedPerClientProcess_data()
    {
        QTest::addColumn<int>("connections");
        QTest::newRow("one connection") << 1;
        QTest::newRow("four connections of one process") << 4;
    }

    // A client process holds so many objects and no more, however many bus
    // connections it asks through; others still get theirs. Once it leaves,
    // the memory its objects took is given back.
    void objectsCappedPerClientProcess()
    {
        QFETCH(int, connections);
        ComServer().SetStartMode(smStandalone);
        QVERIFY(ComServer().Initialize());
        const QString busName = ComBus::busNameOf(docHostUIHandlerFactory().ProgID());
        // The next test starts from no class objects and no objects, also
        // when a check here fails.
        const auto revoke = qScopeGuard([] { ComServer().RevokeClassObjects(); });
        // Measured with what earlier tests freed handed back, so that the
        // objects' memory shows.
        ::malloc_trim(0);
        const qint64 memoryBefore = residentMemoryKb(QCoreApplication::applicationPid());
        qint64 memoryHolding = -1;
        QElapsedTimer creating;
        creating.start();
        {
            Client hoarder({busName, QStringLiteral("--create-many"), QString::number(ComBus::MaxObjectsPerClient + 5),
                            QStringLiteral("--connections"), QString::number(connections)});
            // Its calls are answered here as fast as they come, not between
            // a test wait's naps.
            QTimer tick;
            tick.start(100);
            while (!hoarder.lines().contains(QStringLiteral("holding")) && creating.elapsed() < 180000)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            QVERIFY2(hoarder.lines().contains(QStringLiteral("holding")), qPrintable(hoarder.lines().join(u'|')));
            QCOMPARE(hoarder.lines().first(),
                     QStringLiteral("CreateInstance refused org.freedesktop.DBus.Error.LimitsExceeded after %1")
                         .arg(ComBus::MaxObjectsPerClient));
            QCOMPARE(ComServer().ObjectCount(), ComBus::MaxObjectsPerClient);
            memoryHolding = residentMemoryKb(QCoreApplication::applicationPid());
            Client other({busName, QStringLiteral("--create-many"), QStringLiteral("1")});
            QVERIFY(other.waitFor(QStringLiteral("holding")));
            QCOMPARE(other.lines().first(), QStringLiteral("created 1"));
            hoarder.kill();
            other.kill();
        }
        QTRY_COMPARE(ComServer().ObjectCount(), 0);
        const qint64 memoryAfter = residentMemoryKb(QCoreApplication::applicationPid());
        qInfo("%d objects made and refused in %lld ms; resident memory %lld kB before, %lld kB holding them, %lld kB "
              "after the client left",
              ComBus::MaxObjectsPerClient, creating.elapsed(), memoryBefore, memoryHolding, memoryAfter);
        QVERIFY(memoryBefore > 0 && memoryHolding > memoryBefore);
        // AddressSanitizer's allocator holds freed memory in quarantine and
        // hands nothing back on a trim: there the check would fail whatever
        // the program does.
        if (!AddressSanitizerRuns) {
            QVERIFY2(memoryAfter < memoryBefore + (memoryHolding - memoryBefore) / 2,
                     qPrintable(QString::number(memoryAfter)));
        }
        ComServer().RevokeClassObjects();
        QTRY_VERIFY(!busNameOwned(busName));
    }

    void closeWarningWhileClientsHoldObjects()
    {
        QApplication::setQuitOnLastWindowClosed(false);
        ComServer().SetStartMode(smStandalone);
        QVERIFY(ComServer().Initialize());
        const QString busName = ComBus::busNameOf(docHostUIHandlerFactory().ProgID());
        QVERIFY(busNameOwned(busName));
        createWindows();
        MainForm->show();
        QVERIFY(QTest::qWaitForWindowExposed(MainForm));
        // The main window's own handler keeps no server running.
        QVERIFY(UIHandler);
        QCOMPARE(ComServer().ObjectCount(), 0);

        Client client({busName});
        QVERIFY(client.waitFor(QStringLiteral("holding")));
        QCOMPARE(client.lines(), QStringList{QStringLiteral("CreateInstance 0x00000000 /Objects/1")} + ClientCalls);
        QCOMPARE(ComServer().ObjectCount(), 1);

        // Another client cannot use the first one's object (nor learn that
        // it is there: introspectionShowsObjectToItsClientOnly).
        Client intruder({busName, QStringLiteral("--use"), QStringLiteral("/Objects/1")});
        QVERIFY(intruder.waitFor(QStringLiteral("ShowContextMenu refused org.freedesktop.DBus.Error.AccessDenied")));

        {
            MessageBoxProbe warning(QMessageBox::No);
            MainForm->close();
            QVERIFY(warning.seen);
            QCOMPARE(warning.title, QStringLiteral("COM Server Warning"));
            QCOMPARE(warning.icon, QMessageBox::Warning);
            QCOMPARE(warning.buttons, QStringList({u"Yes"_s, u"No"_s}));
            QCOMPARE(warning.defaultButton, QStringLiteral("No"));
            QVERIFY(!warning.text.isEmpty());
        }
        QVERIFY(MainForm->isVisible());
        QVERIFY(UIHandler);

        // A client that ends without letting go loses its objects.
        client.kill();
        QTRY_COMPARE(ComServer().ObjectCount(), 0);
        MessageBoxProbe noWarning;
        MainForm->close();
        QVERIFY(!MainForm->isVisible());
        QVERIFY(!noWarning.seen);
        QVERIFY(!UIHandler);

        ComServer().RevokeClassObjects();
        QTRY_VERIFY(!busNameOwned(busName));
    }

    void closeAfterYesEndsDespiteClients()
    {
        ComServer().SetStartMode(smStandalone);
        QVERIFY(ComServer().Initialize());
        const QString busName = ComBus::busNameOf(docHostUIHandlerFactory().ProgID());
        MainForm->show();
        QVERIFY(QTest::qWaitForWindowExposed(MainForm));
        Client client({busName});
        QVERIFY(client.waitFor(QStringLiteral("holding")));
        QCOMPARE(ComServer().ObjectCount(), 1);
        {
            MessageBoxProbe warning(QMessageBox::Yes);
            MainForm->close();
            QVERIFY(warning.seen);
        }
        QVERIFY(!MainForm->isVisible());
        // Ending the program withdraws the class object and lets go of what
        // the client held.
        ComServer().RevokeClassObjects();
        QCOMPARE(ComServer().ObjectCount(), 0);
        QTRY_VERIFY(!busNameOwned(busName));
    }

    void userKeepsIdleServerForClients_data()
    {
        QTest::addColumn<TStartMode>("mode");
        QTest::addColumn<UserInput>("input");
        QTest::addColumn<bool>("ends");
        QTest::newRow("started for clients, left alone") << smAutomation << UserInput::None << true;
        QTest::newRow("started for clients, a key pressed") << smAutomation << UserInput::Key << false;
        QTest::newRow("started for clients, the chapter list clicked") << smAutomation << UserInput::Click << false;
        QTest::newRow("started by the user, left alone") << smStandalone << UserInput::None << false;
    }

    void userKeepsIdleServerForClients()
    {
        QFETCH(TStartMode, mode);
        QFETCH(UserInput, input);
        QFETCH(bool, ends);
        constexpr int GracePeriod = 500;
        constexpr int StillRunning = 42;
        const int defaultGracePeriod = ComServer().idleGracePeriod();
        ComServer().setIdleGracePeriod(GracePeriod);
        ComServer().SetStartMode(mode);
        QVERIFY(ComServer().Initialize());
        if (!MainForm)
            createWindows();
        MainForm->show();
        QVERIFY(QTest::qWaitForWindowExposed(MainForm));
        if (input == UserInput::Key)
            QTest::keyClick(MainForm, Qt::Key_Shift);
        else if (input == UserInput::Click)
            QTest::mouseClick(MainForm->ListView1->viewport(), Qt::LeftButton, {}, QPoint(5, 5));

        // The program's own loop, which the server ends when it is done.
        QTimer watchdog;
        watchdog.setSingleShot(true);
        connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(StillRunning); });
        watchdog.start(GracePeriod + 3000);
        const int exitCode = QCoreApplication::exec();

        ComServer().setIdleGracePeriod(defaultGracePeriod);
        ComServer().SetStartMode(smStandalone);
        ComServer().RevokeClassObjects();
        MainForm->close();
        QCOMPARE(exitCode != StillRunning, ends);
    }

    void busStartListensNowhere_data()
    {
        QTest::addColumn<QString>("variable");
        // The variable's value in the bus's environment; %1 is a free port.
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("udp");
        // Whether the program goes on to answer the Ping: it does on the
        // tests' own offscreen platform, which it keeps.
        QTest::addColumn<bool>("answers");
        QTest::newRow("VNC, serving the window to whoever connects") << "QT_QPA_PLATFORM"
                                                                     << "vnc:port=%1" << false << false;
        QTest::newRow("VNC where X11 finds no display") << "QT_QPA_PLATFORM"
                                                        << "xcb;vnc:port=%1" << false << false;
        QTest::newRow("touches taken over UDP") << "QT_QPA_GENERIC_PLUGINS"
                                                << "tuiotouch:udp=%1" << true << true;
    }

    // What listens on the network among the platforms and input plug-ins
    // Qt 6.4 ships, asked for in the bus's activation environment: the
    // program the bus starts for a Ping listens nowhere, and says in one
    // line which variable it left out, without repeating its value.
    void busStartListensNowhere()
    {
        QFETCH(QString, variable);
        QFETCH(QString, value);
        QFETCH(bool, udp);
        QFETCH(bool, answers);
        // A port nothing uses now, as the system hands one out.
        const auto freePort = [udp] {
            const int s = ::socket(AF_INET, (udp ? SOCK_DGRAM : SOCK_STREAM) | SOCK_CLOEXEC, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            socklen_t size = sizeof address;
            const bool bound = s >= 0 && ::bind(s, reinterpret_cast<const sockaddr *>(&address), size) == 0
                && ::getsockname(s, reinterpret_cast<sockaddr *>(&address), &size) == 0;
            if (s >= 0)
                ::close(s);
            return bound ? ntohs(address.sin_port) : quint16(0);
        };
        // Whether a UDP socket of any address is bound to port.
        const auto udpBound = [](quint16 port) {
            const QByteArray local = ':' + QByteArray::number(port, 16).toUpper().rightJustified(4, '0') + ' ';
            for (const char *table : {"/proc/net/udp", "/proc/net/udp6"}) {
                if (fileBytes(QString::fromLatin1(table)).contains(local))
                    return true;
            }
            return false;
        };
        const quint16 port = freePort();
        QVERIFY(port != 0);
        const auto listening = [&] { return udp ? udpBound(port) : portOpen(port); };
        QVERIFY(!listening());

        QTemporaryDir dataHome;
        QVERIFY(dataHome.isValid());
        QCOMPARE(runProgram({QStringLiteral("-RegServer")}, dataHome.path()).exitCode, 0);
        QProcessEnvironment variables = environment(dataHome.path(), QStringLiteral("offscreen"));
        variables.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        // Without a display, a program whose platform was left out has no
        // desktop's platform to start on either: it ends without answering.
        variables.remove(QStringLiteral("DISPLAY"));
        variables.remove(QStringLiteral("WAYLAND_DISPLAY"));
        variables.insert(variable, value.arg(port));
        QProcess session;
        session.setProcessEnvironment(variables);
        session.start(QStringLiteral("dbus-run-session"),
                      {QStringLiteral("--"), QStringLiteral(COM_CLIENT), ProgramBusName, QStringLiteral("--ping"),
                       QStringLiteral("--wait-for-exit")});
        const auto endSession = qScopeGuard([&session] {
            session.kill();
            session.waitForFinished();
        });
        // The port is watched for as long as the program runs: a platform
        // opens it once the program handles events, about when it answers.
        QByteArray reports;
        bool opened = false;
        const auto endedOrOpened = [&] {
            reports += session.readAllStandardOutput();
            opened = opened || listening();
            return opened || reports.contains("server ended");
        };
        QTRY_VERIFY_WITH_TIMEOUT(endedOrOpened(), 60000);
        QVERIFY2(!opened, qPrintable(variable + u'=' + value.arg(port) + QStringLiteral(" opened its port")));
        QVERIFY2(reports.contains(answers ? "Ping answered" : "Ping refused"), reports.constData());
        QTRY_COMPARE_WITH_TIMEOUT(session.state(), QProcess::NotRunning, 30000);

        const QList<QByteArray> lines = linesAbout(session.readAllStandardError(), "from the environment");
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.first().startsWith("velmora: ") && lines.first().contains(variable.toLatin1())
                     && !lines.first().contains(QByteArray::number(port)),
                 lines.first().constData());
    }

    void cleanupTestCase() { delete MainForm; }

private:
    QTemporaryDir m_dataHome;
};

int main(int argc, char *argv[])
{
    return runTests<TApplication, TestComServer>(
        argc, argv, {.beforeApplication = preparePageEngine, .title = QStringLiteral("Velmora")});
}

#include "tst_comserver.moc"
