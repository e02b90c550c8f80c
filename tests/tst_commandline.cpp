// The command line: what each argument list asks of the program, and the real
// program answering --help, --version and unknown options without a display,
// while the class server's switches keep working.

#include "CommandLine.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(CommandLineRequest::Kind)

class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void requestOfArguments_data();
    void requestOfArguments();
    void programAnswersWithoutDisplay_data();
    void programAnswersWithoutDisplay();
    void classServerSwitchesStillRegister_data();
    void classServerSwitchesStillRegister();

private:
    static QProcessEnvironment environmentWithoutDisplay(const QString &dataHome);
};

void TestCommandLine::requestOfArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<CommandLineRequest::Kind>("kind");
    QTest::addColumn<QString>("unknownOption");

    using R = CommandLineRequest;
    const auto row = [](const char *name, QStringList arguments, R::Kind kind, QString unknown = {}) {
        arguments.prepend(QStringLiteral("/usr/bin/velmora"));
        QTest::newRow(name) << arguments << kind << unknown;
    };
    row("nothing", {}, R::Run);
    row("--help", {u"--help"_s}, R::ShowHelp);
    row("-h", {u"-h"_s}, R::ShowHelp);
    row("-?", {u"-?"_s}, R::ShowHelp);
    row("--version", {u"--version"_s}, R::ShowVersion);
    row("-v", {u"-v"_s}, R::ShowVersion);
    row("help after a switch", {u"-maximized"_s, u"--help"_s}, R::ShowHelp);
    row("first answer wins", {u"--version"_s, u"--bogus"_s}, R::ShowVersion);

    // The class server's switches, after "-" or "/", in any case.
    for (const char *option : {"-RegServer", "/regserver", "-REGSERVER", "-UnregServer", "/UNREGSERVER", "-Automation",
                               "/automation", "-Embedding", "/EMBEDDING", "-embedding"})
        row(option, {QString::fromLatin1(option)}, R::Run);
    row("-iconic", {u"-iconic"_s}, R::Run);
    row("--maximized", {u"--maximized"_s}, R::Run);
    row("-maximized=1", {u"-maximized=1"_s}, R::Refuse, u"-maximized=1"_s);

    // What every Qt program takes, with its value apart or after "=".
    row("-platform xcb", {u"-platform"_s, u"xcb"_s}, R::Run);
    row("--platform=xcb", {u"--platform=xcb"_s}, R::Run);
    row("-style value looks like an option", {u"-style"_s, u"-weird"_s}, R::Run);
    row("-display", {u"-display"_s, u":1"_s, u"-reverse"_s}, R::Run);
    row("-qwindowgeometry", {u"-qwindowgeometry"_s, u"800x600+0+0"_s, u"-iconic"_s}, R::Run);

    // Not options: the program takes no files and leaves these alone.
    row("a plain word", {u"chapter"_s}, R::Run);
    row("a lone dash", {u"-"_s}, R::Run);
    row("a path", {u"/tmp/notes"_s}, R::Run);
    row("after --", {u"--"_s, u"--bogus"_s}, R::Run);
    row("page engine arguments", {u"--webEngineArgs"_s, u"--remote-debugging-port=9222"_s}, R::Refuse,
        u"--webEngineArgs"_s);

    row("--bogus", {u"--bogus"_s}, R::Refuse, u"--bogus"_s);
    row("-x", {u"-iconic"_s, u"-x"_s}, R::Refuse, u"-x"_s);
    row("a switch misspelt", {u"-RegServr"_s}, R::Refuse, u"-RegServr"_s);
    row("a switch with more", {u"-RegServerX"_s}, R::Refuse, u"-RegServerX"_s);
    row("--help with a value", {u"--help=1"_s}, R::Refuse, u"--help=1"_s);
    row("--reverse=1", {u"--reverse=1"_s}, R::Refuse, u"--reverse=1"_s);
}

void TestCommandLine::requestOfArguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(CommandLineRequest::Kind, kind);
    QFETCH(QString, unknownOption);

    const CommandLineRequest request = commandLineRequestOf(arguments);
    QCOMPARE(request.kind, kind);
    QCOMPARE(request.unknownOption, unknownOption);
}

QProcessEnvironment TestCommandLine::environmentWithoutDisplay(const QString &dataHome)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    return environment;
}

void TestCommandLine::programAnswersWithoutDisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("expectedOut"); // the whole of stdout, or its first line for help
    QTest::addColumn<QString>("expectedErr"); // the whole of stderr

    const QString version = QStringLiteral("Velmora " PROJECT_VERSION "\n");
    const QString usage = QStringLiteral("Usage: velmora [options]");
    QTest::newRow("--help") << QStringList{u"--help"_s} << 0 << usage << QString();
    QTest::newRow("-h beside -platform") << QStringList{u"-platform"_s, u"xcb"_s, u"-h"_s} << 0 << usage << QString();
    QTest::newRow("--version") << QStringList{u"--version"_s} << 0 << version << QString();
    QTest::newRow("-v") << QStringList{u"-v"_s} << 0 << version << QString();
    QTest::newRow("--bogus") << QStringList{u"--bogus"_s} << 2 << QString()
                             << QStringLiteral("velmora: Unknown option '--bogus'. Try 'velmora --help'.\n");
    QTest::newRow("-Regserverx") << QStringList{u"-maximized"_s, u"-Regserverx"_s} << 2 << QString()
                                 << QStringLiteral("velmora: Unknown option '-Regserverx'. Try 'velmora --help'.\n");
}

void TestCommandLine::programAnswersWithoutDisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, expectedOut);
    QFETCH(QString, expectedErr);

    QTemporaryDir dataHome;
    QVERIFY(dataHome.isValid());
    QProcess program;
    program.setProcessEnvironment(environmentWithoutDisplay(dataHome.path()));
    program.start(QStringLiteral(VELMORA_EXECUTABLE), arguments);
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    const QString out = QString::fromLocal8Bit(program.readAllStandardOutput());
    const QString err = QString::fromLocal8Bit(program.readAllStandardError());
    QCOMPARE(program.exitCode(), exitCode);
    QCOMPARE(err, expectedErr);
    if (expectedOut.startsWith(u"Usage:")) {
        QCOMPARE(out.section(u'\n', 0, 0), expectedOut);
        for (const char *option : {"-RegServer", "-UnregServer", "-Automation", "-Embedding", "-iconic", "-maximized",
                                   "--help", "--version", "\"/\""})
            QVERIFY2(out.contains(QLatin1StringView(option)), option);
        QVERIFY(out.endsWith(u'\n'));
    } else {
        QCOMPARE(out, expectedOut);
    }
    // Nothing was registered by an answer or a refusal.
    QVERIFY(QDir(dataHome.path()).isEmpty());
}

void TestCommandLine::classServerSwitchesStillRegister_data()
{
    QTest::addColumn<QString>("registerSwitch");
    QTest::addColumn<QString>("unregisterSwitch");
    QTest::newRow("dash") << "-RegServer"
                          << "-UnregServer";
    QTest::newRow("slash, upper case") << "/REGSERVER"
                                       << "/UNREGSERVER";
    QTest::newRow("dash, lower case") << "-regserver"
                                      << "/unregServer";
}

void TestCommandLine::classServerSwitchesStillRegister()
{
    QFETCH(QString, registerSwitch);
    QFETCH(QString, unregisterSwitch);

    QTemporaryDir dataHome;
    QVERIFY(dataHome.isValid());
    const QString registryFile = dataHome.filePath(QStringLiteral("velmora/HKEY_CLASSES_ROOT.reg"));
    const auto run = [&](const QString &option) {
        QProcess program;
        program.setProcessEnvironment(environmentWithoutDisplay(dataHome.path()));
        program.start(QStringLiteral(VELMORA_EXECUTABLE), {option});
        return program.waitForFinished(30000) && program.exitStatus() == QProcess::NormalExit
            && program.exitCode() == 0;
    };
    QVERIFY(run(registerSwitch));
    QFile registry(registryFile);
    QVERIFY(registry.open(QIODevice::ReadOnly));
    QVERIFY(registry.readAll().contains("DocHostUIHandler"));
    registry.close();
    QVERIFY(run(unregisterSwitch));
    QVERIFY(registry.open(QIODevice::ReadOnly));
    QVERIFY(!registry.readAll().contains("DocHostUIHandler"));
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
