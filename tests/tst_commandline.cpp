// The command line: what each argument list asks of the program, and the real
// program answering --help, --version and unknown options without a display,
// while the class server's switches keep working.

#include "CommandLine.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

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
    row("--help", {"--help"}, R::ShowHelp);
    row("-h", {"-h"}, R::ShowHelp);
    row("-?", {"-?"}, R::ShowHelp);
    row("--version", {"--version"}, R::ShowVersion);
    row("-v", {"-v"}, R::ShowVersion);
    row("help after a switch", {"-maximized", "--help"}, R::ShowHelp);
    row("first answer wins", {"--version", "--bogus"}, R::ShowVersion);

    // The class server's switches, after "-" or "/", in any case.
    for (const char *option : {"-RegServer", "/regserver", "-REGSERVER", "-UnregServer", "/UNREGSERVER", "-Automation",
                               "/automation", "-Embedding", "/EMBEDDING", "-embedding"})
        row(option, {option}, R::Run);
    row("-iconic", {"-iconic"}, R::Run);
    row("--maximized", {"--maximized"}, R::Run);
    row("-maximized=1", {"-maximized=1"}, R::Refuse, "-maximized=1");

    // What every Qt program takes, with its value apart or after "=".
    row("-platform xcb", {"-platform", "xcb"}, R::Run);
    row("--platform=xcb", {"--platform=xcb"}, R::Run);
    row("-style value looks like an option", {"-style", "-weird"}, R::Run);
    row("-display", {"-display", ":1", "-reverse"}, R::Run);
    row("-qwindowgeometry", {"-qwindowgeometry", "800x600+0+0", "-iconic"}, R::Run);

    // Not options: the program takes no files and leaves these alone.
    row("a plain word", {"chapter"}, R::Run);
    row("a lone dash", {"-"}, R::Run);
    row("a path", {"/tmp/notes"}, R::Run);
    row("after --", {"--", "--bogus"}, R::Run);
    row("page engine arguments", {"--webEngineArgs", "--remote-debugging-port=9222"}, R::Refuse, "--webEngineArgs");

    row("--bogus", {"--bogus"}, R::Refuse, "--bogus");
    row("-x", {"-iconic", "-x"}, R::Refuse, "-x");
    row("a switch misspelt", {"-RegServr"}, R::Refuse, "-RegServr");
    row("a switch with more", {"-RegServerX"}, R::Refuse, "-RegServerX");
    row("--help with a value", {"--help=1"}, R::Refuse, "--help=1");
    row("--reverse=1", {"--reverse=1"}, R::Refuse, "--reverse=1");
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
    QTest::newRow("--help") << QStringList{"--help"} << 0 << usage << QString();
    QTest::newRow("-h beside -platform") << QStringList{"-platform", "xcb", "-h"} << 0 << usage << QString();
    QTest::newRow("--version") << QStringList{"--version"} << 0 << version << QString();
    QTest::newRow("-v") << QStringList{"-v"} << 0 << version << QString();
    QTest::newRow("--bogus") << QStringList{"--bogus"} << 2 << QString()
                             << QStringLiteral("velmora: Unknown option '--bogus'. Try 'velmora --help'.\n");
    QTest::newRow("-Regserverx") << QStringList{"-maximized", "-Regserverx"} << 2 << QString()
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
