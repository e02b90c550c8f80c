// The stand-in for HKEY_CLASSES_ROOT: its REGEDIT4 file is read, changed and
// written back with everything the program does not change kept as it was,
// and a failed write never costs the old file.

#include "Registry.h"
#include "TestMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <csignal>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A file as other programs and a user left it: keys of other roots, values
// of other kinds running over several lines, comments in the head and in
// keys, and no blank line at its end.
const QByteArray ForeignFile = "REGEDIT4\n"
                               "; Registered by hand: keep this line.\n"
                               "\n"
                               "[HKEY_CLASSES_ROOT\\.vel]\n"
                               "@=\"velfile\"\n"
                               "\"Flags\"=dword:00000001\n"
                               "; a comment inside a key\n"
                               "\"Blob\"=hex:01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,15,16,\\\n"
                               "  17,18,19,1a\n"
                               "\"Multi\"=hex(7):61,00,00,00,\\\n"
                               "  62,00,00,00,00,00\n"
                               "\n"
                               "[HKEY_CURRENT_USER\\Software\\Other]\n"
                               "\"Path\"=\"C:\\\\Other\\\\\"\n"
                               "\n"
                               "[HKEY_CLASSES_ROOT\\CLSID\\{3F2BBC05-40DF-11D2-9455-00104BC936FF}]\n"
                               "@=\"Implements DocHostUIHandler\"\n"
                               "\n"
                               "; the program's name for it\n"
                               "[HKEY_CLASSES_ROOT\\velmora.DocHostUIHandler]\n"
                               "@=\"Implements DocHostUIHandler\"\n";

// A key with a subkey, and a key whose parent has no section of its own.
const QByteArray TreeFile = "REGEDIT4\n"
                            "\n"
                            "[HKEY_CLASSES_ROOT\\velmora.Reader]\n"
                            "@=\"Reader\"\n"
                            "\n"
                            "[HKEY_CLASSES_ROOT\\velmora.Reader\\CurVer]\n"
                            "@=\"velmora.Reader.1\"\n"
                            "\n"
                            "[HKEY_CLASSES_ROOT\\Implied\\Child]\n"
                            "@=\"child\"\n"
                            "\n";

const QString RegistryName = QStringLiteral("HKEY_CLASSES_ROOT.reg");

// A looked-up string as the comparisons show it.
QString shown(const std::optional<QString> &text)
{
    return text ? *text : QStringLiteral("<no string>");
}

// The fixture with one piece of it changed; the piece must be there.
QByteArray replaced(QByteArray text, const QByteArray &before, const QByteArray &after)
{
    if (!text.contains(before))
        qFatal("The fixture has no \"%s\"", before.constData());
    return text.replace(before, after);
}

QByteArray readBytes(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

bool writeBytes(const QString &fileName, const QByteArray &bytes)
{
    QFile file(fileName);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Every file and folder below dir with each file's bytes: what a failed
// Save must leave as it found it.
QMap<QString, QByteArray> snapshot(const QString &dir)
{
    QMap<QString, QByteArray> entries;
    QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        entries.insert(path, it.fileInfo().isDir() ? QByteArray("<folder>") : readBytes(path));
    }
    return entries;
}

QStringList entriesOf(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// Puts an environment variable back as the test found it.
class EnvironmentGuard
{
public:
    explicit EnvironmentGuard(const char *name)
        : m_name(name)
        , m_wasSet(qEnvironmentVariableIsSet(name))
        , m_value(qgetenv(name))
    {
    }
    ~EnvironmentGuard()
    {
        if (m_wasSet)
            qputenv(m_name, m_value);
        else
            qunsetenv(m_name);
    }

private:
    const char *m_name;
    bool m_wasSet;
    QByteArray m_value;
};

// Makes every write of this process past the first bytes of a file fail,
// even as root. SIGXFSZ is ignored meanwhile, so that such a write reports
// an error instead of ending the process. Nothing may be logged while it is
// in force: the log is a file too.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        m_inForce = getrlimit(RLIMIT_FSIZE, &m_old) == 0;
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        m_inForce = m_inForce && setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit()
    {
        if (m_inForce)
            setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    bool isInForce() const { return m_inForce; }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
    bool m_inForce = false;
};

enum Operation { LoadAndSave, Set, Delete };

// A registry file holding bytes, in a folder of its own.
struct RegistryOnDisk {
    explicit RegistryOnDisk(const QByteArray &bytes)
        : written(dir.isValid() && writeBytes(fileName(), bytes))
    {
    }
    QString fileName() const { return dir.filePath(RegistryName); }

    QTemporaryDir dir;
    bool written;
};

// How many keys each writer of the concurrent writing test adds, one
// read-modify-write each.
constexpr int KeysPerWriter = 40;

QString writerKey(const QString &writer, int index)
{
    return QStringLiteral("HKEY_CLASSES_ROOT\\%1.%2").arg(writer).arg(index);
}

// One writer of the concurrent writing test, in a process of its own: adds
// its keys one by one, each with a read-modify-write through TRegistryFile.
int addKeysThroughRegistry(const QString &fileName, const QString &writer)
{
    for (int i = 0; i < KeysPerWriter; ++i) {
        TRegistryFile registry(fileName);
        registry.load();
        registry.setString(writerKey(writer, i), QString(), writer);
        registry.save();
    }
    return 0;
}

// Another program's writer, as the header tells other programs to write:
// under an exclusive flock of the folder it reads the file, appends a key
// and renames its new version over the file.
int addKeysAsOtherProgram(const QString &fileName, const QString &writer)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(fileName).absolutePath());
    for (int i = 0; i < KeysPerWriter; ++i) {
        const int lock = open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (lock < 0 || flock(lock, LOCK_EX) != 0)
            return 1;
        QByteArray bytes = readBytes(fileName);
        if (bytes == "<unreadable>")
            bytes = "REGEDIT4\n";
        bytes += "\n[" + writerKey(writer, i).toUtf8() + "]\n@=\"" + writer.toUtf8() + "\"\n";
        const QString temporary = fileName + QStringLiteral(".other");
        if (!writeBytes(temporary, bytes)
            || rename(QFile::encodeName(temporary).constData(), QFile::encodeName(fileName).constData()) != 0)
            return 1;
        close(lock);
    }
    return 0;
}

// Everything about a file but its contents that a rewrite must keep.
struct Ownership {
    uid_t owner = 0;
    gid_t group = 0;
    mode_t mode = 0;
    bool operator==(const Ownership &) const = default;
};

char *toString(const Ownership &ownership)
{
    return QTest::toString(QStringLiteral("owner %1, group %2, mode %3")
                               .arg(ownership.owner)
                               .arg(ownership.group)
                               .arg(ownership.mode, 4, 8, QLatin1Char('0')));
}

std::optional<Ownership> ownershipOf(const QString &fileName)
{
    struct stat status {
    };
    if (stat(QFile::encodeName(fileName).constData(), &status) != 0)
        return std::nullopt;
    return Ownership{status.st_uid, status.st_gid, mode_t(status.st_mode & 07777)};
}

} // namespace

class TestRegistry : public QObject
{
    Q_OBJECT

private slots:
    void stringRoundTrip_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("default value") << QString() << QStringLiteral("Implements DocHostUIHandler")
                                       << QByteArray("@=\"Implements DocHostUIHandler\"");
        QTest::newRow("quotes") << QString() << QStringLiteral("say \"hi\"") << QByteArray("@=\"say \\\"hi\\\"\"");
        QTest::newRow("backslashes") << QStringLiteral("Path") << QStringLiteral("C:\\Program Files\\Velmora\\")
                                     << QByteArray("\"Path\"=\"C:\\\\Program Files\\\\Velmora\\\\\"");
        QTest::newRow("text that looks escaped") << QStringLiteral("Escapes") << QStringLiteral("\\\"a\\nb")
                                                 << QByteArray("\"Escapes\"=\"\\\\\\\"a\\\\nb\"");
        QTest::newRow("name with quote and backslash")
            << QStringLiteral("a\"b\\c") << QStringLiteral("v") << QByteArray("\"a\\\"b\\\\c\"=\"v\"");
        QTest::newRow("non-ASCII") << QStringLiteral("Название") << QStringLiteral("/home/чтец/文書 ✓ 😀")
                                   << QStringLiteral("\"Название\"=\"/home/чтец/文書 ✓ 😀\"").toUtf8();
        QTest::newRow("empty") << QStringLiteral("Empty") << QString() << QByteArray("\"Empty\"=\"\"");
    }

    void stringRoundTrip()
    {
        QFETCH(QString, name);
        QFETCH(QString, value);
        QFETCH(QByteArray, line);
        const QString key = QStringLiteral("HKEY_CLASSES_ROOT\\velmora.DocHostUIHandler");
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString fileName = dir.filePath(RegistryName);

        TRegistryFile written(fileName);
        written.load();
        written.setString(key, name, value);
        QCOMPARE(shown(written.stringValue(key, name)), value);
        written.save();
        QVERIFY2(readBytes(fileName).contains('\n' + line + '\n'), readBytes(fileName).constData());

        TRegistryFile read(fileName);
        read.load();
        QCOMPARE(shown(read.stringValue(key, name)), value);
    }

    // Whatever text a key, name or value holds, reading the file back gives
    // exactly what was set, and the lines written after it stay apart.
    void anyTextRoundTrips_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        const QString key = QStringLiteral("HKEY_CLASSES_ROOT\\velmora.DocHostUIHandler");
        QTest::newRow("line break in value") << key << QString() << QStringLiteral("one\ntwo\n");
        QTest::newRow("carriage return in name") << key << QStringLiteral("a\rb") << QStringLiteral("x\r\n");
        QTest::newRow("escapes written out") << key << QStringLiteral("\\n") << QStringLiteral("\\r\\n\\\n\\");
        QTest::newRow("value ending in a backslash") << key << QStringLiteral("Dir") << QStringLiteral("C:\\Velmora\\");
        QTest::newRow("section header in value")
            << key << QString() << QStringLiteral("\n[HKEY_CLASSES_ROOT\\x]\n@=\"y\"");
        QTest::newRow("equals signs and brackets in name")
            << key << QStringLiteral("]\"=[\"=@") << QStringLiteral("=\"]");
        QTest::newRow("bracket in key") << QStringLiteral("HKEY_CLASSES_ROOT\\a]b") << QStringLiteral("n")
                                        << QStringLiteral("v");
        QTest::newRow("key ending in a bracket")
            << QStringLiteral("HKEY_CLASSES_ROOT\\[x]") << QString() << QStringLiteral("v");
        QTest::newRow("quotes and equals sign in key")
            << QStringLiteral("HKEY_CLASSES_ROOT\\\"a\"=@") << QString() << QStringLiteral("v");
    }

    void anyTextRoundTrips()
    {
        QFETCH(QString, key);
        QFETCH(QString, name);
        QFETCH(QString, value);
        const QString next = QStringLiteral("HKEY_CLASSES_ROOT\\velmora.Next");
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString fileName = dir.filePath(RegistryName);

        TRegistryFile written(fileName);
        written.load();
        written.setString(key, name, value);
        written.setString(key, QStringLiteral("After"), QStringLiteral("after"));
        written.setString(next, QString(), QStringLiteral("next"));
        written.save();

        TRegistryFile read(fileName);
        read.load();
        QVERIFY2(read.keyExists(key), readBytes(fileName).constData());
        QCOMPARE(shown(read.stringValue(key, name)), value);
        QCOMPARE(shown(read.stringValue(key, QStringLiteral("After"))), QStringLiteral("after"));
        QCOMPARE(shown(read.stringValue(next, QString())), QStringLiteral("next"));
        // Written once more unchanged, the file is the same.
        const QByteArray bytes = readBytes(fileName);
        read.save();
        QCOMPARE(readBytes(fileName), bytes);
        TRegistryFile reread(fileName);
        reread.load();
        QCOMPARE(shown(reread.stringValue(key, name)), value);
    }

    // A value of another kind whose last line ends in a backslash with no
    // line after it: the program's own lines written after it stay its own,
    // and registering twice leaves one default value.
    void danglingContinuationEndsAtNextEntry_data()
    {
        QTest::addColumn<QByteArray>("file");
        const QByteArray key = "[HKEY_CLASSES_ROOT\\velmora.DocHostUIHandler]\n";
        QTest::newRow("at the end of the file") << QByteArray("REGEDIT4\n\n" + key + "\"Odd\"=hex:01,02,\\\n");
        QTest::newRow("before a blank line") << QByteArray("REGEDIT4\n\n" + key + "\"Odd\"=hex:01,02,\\\n\n");
        QTest::newRow("before a section")
            << QByteArray("REGEDIT4\n\n" + key + "\"Odd\"=hex:01,02,\\\n[HKEY_CLASSES_ROOT\\.vel]\n@=\"velfile\"\n");
        QTest::newRow("before a value") << QByteArray("REGEDIT4\n\n" + key
                                                      + "\"Odd\"=hex:01,02,\\\n\"Other\"=\"other\"\n");
    }

    void danglingContinuationEndsAtNextEntry()
    {
        QFETCH(QByteArray, file);
        const RegistryOnDisk disk(file);
        QVERIFY(disk.written);
        const QString fileName = disk.fileName();
        const QString key = QStringLiteral("HKEY_CLASSES_ROOT\\velmora.DocHostUIHandler");
        const QString description = QStringLiteral("Implements DocHostUIHandler");

        for (int run = 0; run < 2; ++run) {
            TRegistryFile registry(fileName);
            registry.load();
            registry.setString(key, QString(), description);
            registry.setString(QStringLiteral("HKEY_CLASSES_ROOT\\velmora.Later"), QString(), QStringLiteral("later"));
            registry.save();
        }

        TRegistryFile registry(fileName);
        registry.load();
        const QByteArray bytes = readBytes(fileName);
        QCOMPARE(shown(registry.stringValue(key, QString())), description);
        QVERIFY(!registry.stringValue(key, QStringLiteral("Odd")));
        QCOMPARE(shown(registry.stringValue(QStringLiteral("HKEY_CLASSES_ROOT\\velmora.Later"), QString())),
                 QStringLiteral("later"));
        QVERIFY2(bytes.count("@=\"Implements DocHostUIHandler\"") == 1, bytes.constData());
        QVERIFY2(bytes.count("[HKEY_CLASSES_ROOT\\velmora.Later]") == 1, bytes.constData());
        QVERIFY2(bytes.contains("\"Odd\"=hex:01,02,\\\n"), bytes.constData());
        if (file.contains("Other"))
            QCOMPARE(shown(registry.stringValue(key, QStringLiteral("Other"))), QStringLiteral("other"));
        if (file.contains(".vel"))
            QCOMPARE(shown(registry.stringValue(QStringLiteral("HKEY_CLASSES_ROOT\\.vel"), QString())),
                     QStringLiteral("velfile"));
    }

    // A file of no bytes (as a crash or a full disk may leave one) is an
    // empty registry, which registering fills.
    void emptyFileIsEmptyRegistry()
    {
        const RegistryOnDisk disk(QByteArray{});
        QVERIFY(disk.written);
        const QString fileName = disk.fileName();
        const QString key = QStringLiteral("HKEY_CLASSES_ROOT\\velmora.DocHostUIHandler");

        TRegistryFile registry(fileName);
        registry.load();
        QVERIFY(!registry.keyExists(QStringLiteral("HKEY_CLASSES_ROOT")));
        registry.setString(key, QString(), QStringLiteral("Implements DocHostUIHandler"));
        registry.save();
        QCOMPARE(readBytes(fileName),
                 QByteArray("REGEDIT4\n\n[HKEY_CLASSES_ROOT\\velmora.DocHostUIHandler]\n"
                            "@=\"Implements DocHostUIHandler\"\n\n"));
    }

    // What another writer saved after this one loaded is read again when
    // saving, and kept; only this writer's own changes are applied to it.
    void saveKeepsWhatOthersWroteSinceLoad()
    {
        const RegistryOnDisk disk(TreeFile);
        QVERIFY(disk.written);
        const QString fileName = disk.fileName();
        TRegistryFile slow(fileName);
        slow.load();
        slow.setString(QStringLiteral("HKEY_CLASSES_ROOT\\velmora.Slow"), QString(), QStringLiteral("slow"));
        QVERIFY(slow.deleteKey(QStringLiteral("HKEY_CLASSES_ROOT\\Implied\\Child")));

        TRegistryFile quick(fileName);
        quick.load();
        quick.setString(QStringLiteral("HKEY_CLASSES_ROOT\\velmora.Quick"), QString(), QStringLiteral("quick"));
        quick.save();

        slow.save();
        for (TRegistryFile *registry : {&slow, &quick}) {
            registry->load();
            QCOMPARE(shown(registry->stringValue(QStringLiteral("HKEY_CLASSES_ROOT\\velmora.Quick"), QString())),
                     QStringLiteral("quick"));
            QCOMPARE(shown(registry->stringValue(QStringLiteral("HKEY_CLASSES_ROOT\\velmora.Slow"), QString())),
                     QStringLiteral("slow"));
            QVERIFY(!registry->keyExists(QStringLiteral("HKEY_CLASSES_ROOT\\Implied\\Child")));
            QCOMPARE(
                shown(registry->stringValue(QStringLiteral("HKEY_CLASSES_ROOT\\velmora.Reader\\CurVer"), QString())),
                QStringLiteral("velmora.Reader.1"));
        }
    }

    // Processes writing the file at the same time, through TRegistryFile and
    // as another program following the lock rule in the header: every key
    // any of them added is there at the end.
    void concurrentWritersLoseNoKeys()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString fileName = dir.filePath(RegistryName);
        const QStringList writers{QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("other")};
        std::vector<std::unique_ptr<QProcess>> processes;
        for (const QString &writer : writers) {
            auto &process = processes.emplace_back(std::make_unique<QProcess>());
            process->setProcessChannelMode(QProcess::ForwardedChannels);
            process->start(QCoreApplication::applicationFilePath(),
                           {writer == QStringLiteral("other") ? QStringLiteral("--write-as-other-program")
                                                              : QStringLiteral("--write-through-registry"),
                            fileName, writer});
        }
        for (const auto &process : processes) {
            QVERIFY(process->waitForFinished(120000));
            QCOMPARE(process->exitStatus(), QProcess::NormalExit);
            QCOMPARE(process->exitCode(), 0);
        }

        TRegistryFile registry(fileName);
        registry.load();
        QStringList lost;
        for (const QString &writer : writers) {
            for (int i = 0; i < KeysPerWriter; ++i) {
                if (registry.stringValue(writerKey(writer, i), QString()) != writer)
                    lost.append(writerKey(writer, i));
            }
        }
        QVERIFY2(lost.isEmpty(), qPrintable(QStringLiteral("%1 keys lost: ").arg(lost.size()) + lost.join(u' ')));
    }

    // Run as root on a user's file, a save leaves the file the user's, with
    // the mode it had.
    void saveKeepsModeAndLeavesOtherUsersFiles_data()
    {
        QTest::addColumn<uint>("owner");
        QTest::addColumn<uint>("group");
        QTest::addColumn<uint>("mode");
        QTest::addColumn<bool>("written");
        // Root rewriting a user's file would take it from the user, or give
        // the user a file root chose the bytes of: it is left alone.
        QTest::newRow("another user's, private") << 65534u << 65534u << 0600u << false;
        QTest::newRow("another user's, readable by the group") << 65534u << 0u << 0640u << false;
        QTest::newRow("own, read-only for others") << uint(geteuid()) << uint(getegid()) << 0604u << true;
    }

    void saveKeepsModeAndLeavesOtherUsersFiles()
    {
        QFETCH(uint, owner);
        QFETCH(uint, group);
        QFETCH(uint, mode);
        QFETCH(bool, written);
        if (geteuid() != 0 && owner != geteuid())
            QSKIP("Only root can give a file to another user");
        const RegistryOnDisk disk(ForeignFile);
        QVERIFY(disk.written);
        const QString fileName = disk.fileName();
        const QByteArray encoded = QFile::encodeName(fileName);
        QCOMPARE(chown(encoded.constData(), owner, group), 0);
        QCOMPARE(chmod(encoded.constData(), mode), 0);
        const Ownership before{owner, group, mode};
        QCOMPARE(ownershipOf(fileName).value_or(Ownership{}), before);

        TRegistryFile registry(fileName);
        registry.load();
        registry.setString(QStringLiteral("HKEY_CLASSES_ROOT\\.vel"), QString(), QStringLiteral("replaced"));
        if (written) {
            registry.save();
            QCOMPARE(readBytes(fileName), replaced(ForeignFile, "@=\"velfile\"", "@=\"replaced\""));
        } else {
            QVERIFY_THROWS_EXCEPTION(ERegistryError, registry.save());
            QCOMPARE(readBytes(fileName), ForeignFile);
        }
        QCOMPARE(ownershipOf(fileName).value_or(Ownership{}), before);
    }

    // A save killed before it renamed its temporary file leaves that file
    // behind; the next save clears it, but not a temporary file a writer is
    // still writing, nor other files named like the registry.
    void abandonedTemporaryFilesAreCleared()
    {
        const RegistryOnDisk disk(ForeignFile);
        QVERIFY(disk.written);
        const QString fileName = disk.fileName();
        const QString abandoned = fileName + QStringLiteral(".velmora-tmp-Ab3dE9");
        const QString alsoAbandoned = fileName + QStringLiteral(".velmora-tmp-zz0000");
        const QString inUse = fileName + QStringLiteral(".velmora-tmp-Q1w2E3");
        const QStringList kept{fileName + QStringLiteral(".backup"), fileName + QStringLiteral(".Ab3dE9"),
                               disk.dir.filePath(QStringLiteral("other.reg.velmora-tmp-Ab3dE9"))};
        for (const QString &name : QStringList{abandoned, alsoAbandoned, inUse} + kept)
            QVERIFY(writeBytes(name, ForeignFile));
        // A writer holds the lock of the temporary file it is writing.
        const int writing = open(QFile::encodeName(inUse).constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(writing >= 0);
        QCOMPARE(flock(writing, LOCK_EX | LOCK_NB), 0);

        TRegistryFile registry(fileName);
        registry.load();
        registry.setString(QStringLiteral("HKEY_CLASSES_ROOT\\.vel"), QString(), QStringLiteral("replaced"));
        registry.save();
        close(writing);

        QVERIFY(!QFile::exists(abandoned));
        QVERIFY(!QFile::exists(alsoAbandoned));
        QVERIFY(QFile::exists(inUse));
        for (const QString &name : kept)
            QVERIFY2(readBytes(name) == ForeignFile, qPrintable(name));
        QCOMPARE(readBytes(fileName), replaced(ForeignFile, "@=\"velfile\"", "@=\"replaced\""));
    }

    // The layout of a registration written into an empty registry: every
    // key above a new one is created before it, and a key without values is
    // still a section.
    void keysAboveNewKeyExistThroughIt()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString fileName = dir.filePath(RegistryName);
        TRegistryFile registry(fileName);
        registry.load();
        const QString clsid = QStringLiteral("HKEY_CLASSES_ROOT\\CLSID\\{3F2BBC05-40DF-11D2-9455-00104BC936FF}");
        registry.setString(clsid + QStringLiteral("\\LocalServer32"), QString(), QStringLiteral("/usr/bin/velmora"));
        registry.setString(clsid, QString(), QStringLiteral("Implements DocHostUIHandler"));
        registry.setString(QStringLiteral("HKEY_CLASSES_ROOT\\velmora.DocHostUIHandler"), QString(),
                           QStringLiteral("Implements DocHostUIHandler"));
        QVERIFY(registry.keyExists(QStringLiteral("HKEY_CLASSES_ROOT\\CLSID")));
        QVERIFY(registry.keyExists(clsid));
        registry.save();

        QCOMPARE(readBytes(fileName),
                 QByteArray("REGEDIT4\n"
                            "\n"
                            "[HKEY_CLASSES_ROOT\\CLSID\\{3F2BBC05-40DF-11D2-9455-00104BC936FF}\\LocalServer32]\n"
                            "@=\"/usr/bin/velmora\"\n"
                            "\n"
                            "[HKEY_CLASSES_ROOT\\CLSID\\{3F2BBC05-40DF-11D2-9455-00104BC936FF}]\n"
                            "@=\"Implements DocHostUIHandler\"\n"
                            "\n"
                            "[HKEY_CLASSES_ROOT\\velmora.DocHostUIHandler]\n"
                            "@=\"Implements DocHostUIHandler\"\n"
                            "\n"));
    }

    void keepsWhatItDoesNotChange_data()
    {
        QTest::addColumn<int>("operation");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("expected");
        const QString vel = QStringLiteral("HKEY_CLASSES_ROOT\\.vel");
        QTest::newRow("load and save") << int(LoadAndSave) << QString() << QString() << QString() << ForeignFile;
        QTest::newRow("string replaces a dword in place, name keeps its case")
            << int(Set) << vel << QStringLiteral("FLAGS") << QStringLiteral("on")
            << replaced(ForeignFile, "\"Flags\"=dword:00000001\n", "\"Flags\"=\"on\"\n");
        QTest::newRow("string replaces multi-line hex")
            << int(Set) << vel << QStringLiteral("Blob") << QStringLiteral("flat")
            << replaced(ForeignFile,
                        "\"Blob\"=hex:01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,15,16,\\\n"
                        "  17,18,19,1a\n",
                        "\"Blob\"=\"flat\"\n");
        QTest::newRow("new value after the key's others")
            << int(Set) << vel << QStringLiteral("Added") << QStringLiteral("1")
            << replaced(ForeignFile, "  62,00,00,00,00,00\n", "  62,00,00,00,00,00\n\"Added\"=\"1\"\n");
        QTest::newRow("new key after all others")
            << int(Set) << QStringLiteral("HKEY_CLASSES_ROOT\\velmora.Other") << QString() << QStringLiteral("x")
            << ForeignFile + "\n[HKEY_CLASSES_ROOT\\velmora.Other]\n@=\"x\"\n\n";
        QTest::newRow("new subkey spelled as its held parent")
            << int(Set)
            << QStringLiteral("hkey_classes_root\\clsid\\{3f2bbc05-40df-11d2-9455-00104bc936ff}\\LocalServer32")
            << QString() << QStringLiteral("/usr/bin/velmora")
            << ForeignFile
                + "\n[HKEY_CLASSES_ROOT\\CLSID\\{3F2BBC05-40DF-11D2-9455-00104BC936FF}\\LocalServer32]\n"
                  "@=\"/usr/bin/velmora\"\n\n";
        QTest::newRow("deleted key of another root")
            << int(Delete) << QStringLiteral("HKEY_CURRENT_USER\\Software\\Other") << QString() << QString()
            << replaced(ForeignFile, "[HKEY_CURRENT_USER\\Software\\Other]\n\"Path\"=\"C:\\\\Other\\\\\"\n\n", "");
        QTest::newRow("deleted key takes its comments")
            << int(Delete) << QStringLiteral("HKEY_CLASSES_ROOT\\CLSID\\{3F2BBC05-40DF-11D2-9455-00104BC936FF}")
            << QString() << QString()
            << replaced(ForeignFile,
                        "[HKEY_CLASSES_ROOT\\CLSID\\{3F2BBC05-40DF-11D2-9455-00104BC936FF}]\n"
                        "@=\"Implements DocHostUIHandler\"\n\n; the program's name for it\n",
                        "");
    }

    void keepsWhatItDoesNotChange()
    {
        QFETCH(int, operation);
        QFETCH(QString, key);
        QFETCH(QString, name);
        QFETCH(QString, value);
        QFETCH(QByteArray, expected);
        const RegistryOnDisk disk(ForeignFile);
        QVERIFY(disk.written);
        const QString fileName = disk.fileName();

        TRegistryFile registry(fileName);
        registry.load();
        if (operation == Set) {
            registry.setString(key, name, value);
            QCOMPARE(shown(registry.stringValue(key, name)), value);
        } else if (operation == Delete) {
            QVERIFY(registry.deleteKey(key));
            QVERIFY(!registry.keyExists(key));
        }
        registry.save();
        QCOMPARE(readBytes(fileName), expected);
    }

    // Windows line ends and a byte order mark are read; the file is written
    // back with "\n" line ends and without the mark.
    void readsWindowsLineEndsAndByteOrderMark()
    {
        const RegistryOnDisk disk("\xEF\xBB\xBF" + QByteArray(ForeignFile).replace("\n", "\r\n"));
        QVERIFY(disk.written);
        const QString fileName = disk.fileName();

        TRegistryFile registry(fileName);
        registry.load();
        QCOMPARE(shown(registry.stringValue(QStringLiteral("HKEY_CLASSES_ROOT\\.vel"), QString())),
                 QStringLiteral("velfile"));
        QCOMPARE(
            shown(registry.stringValue(QStringLiteral("HKEY_CURRENT_USER\\Software\\Other"), QStringLiteral("Path"))),
            QStringLiteral("C:\\Other\\"));
        registry.save();
        QCOMPARE(readBytes(fileName), ForeignFile);
    }

    // A CR that is part of a line, not of its end, survives any number of
    // rewrites: the file is the same after the second save as after the first.
    void strayCarriageReturnsStayAcrossRewrites_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("kept"); // the file as every save writes it
        QTest::newRow("a line of CRs") << QByteArray("REGEDIT4\n\r\r") << QByteArray("REGEDIT4\n\r\r\n");
        QTest::newRow("a CR at the end of a comment")
            << QByteArray("REGEDIT4\n; note\r\r\n[HKEY_CLASSES_ROOT\\.vel]\n")
            << QByteArray("REGEDIT4\n; note\r\r\n[HKEY_CLASSES_ROOT\\.vel]\n");
        QTest::newRow("a CR at the end of a header")
            << QByteArray("REGEDIT4\n[HKEY_CLASSES_ROOT\\.vel]\r\r\n@=\"x\"\n")
            << QByteArray("REGEDIT4\n[HKEY_CLASSES_ROOT\\.vel]\r\r\n@=\"x\"\n");
    }

    // Another program's CR that is not part of a line end is its text: each
    // save writes it back, the first as every later one.
    void strayCarriageReturnsStayAcrossRewrites()
    {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, kept);
        const RegistryOnDisk disk(file);
        QVERIFY(disk.written);
        const QString fileName = disk.fileName();
        for (int save = 1; save <= 2; ++save) {
            TRegistryFile registry(fileName);
            registry.load();
            registry.save();
            QCOMPARE(readBytes(fileName), kept);
        }
    }

    void lookup_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("keyExists");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("value");
        const QString vel = QStringLiteral("HKEY_CLASSES_ROOT\\.vel");
        QTest::newRow("default value") << vel << QString() << true << true << QStringLiteral("velfile");
        QTest::newRow("key in other case")
            << QStringLiteral("hkey_classes_root\\.VEL") << QString() << true << true << QStringLiteral("velfile");
        QTest::newRow("name in other case") << QStringLiteral("HKEY_CURRENT_USER\\software\\OTHER")
                                            << QStringLiteral("path") << true << true << QStringLiteral("C:\\Other\\");
        QTest::newRow("trailing backslash") << vel + u'\\' << QString() << true << true << QStringLiteral("velfile");
        QTest::newRow("dword is no string") << vel << QStringLiteral("Flags") << true << false << QString();
        QTest::newRow("multi-line hex is no string") << vel << QStringLiteral("Multi") << true << false << QString();
        QTest::newRow("missing value") << vel << QStringLiteral("Missing") << true << false << QString();
        QTest::newRow("missing key") << QStringLiteral("HKEY_CLASSES_ROOT\\.ve") << QString() << false << false
                                     << QString();
        QTest::newRow("missing subkey") << vel + QStringLiteral("\\Shell") << QString() << false << false << QString();
        QTest::newRow("parent without a section")
            << QStringLiteral("HKEY_CLASSES_ROOT\\CLSID") << QString() << true << false << QString();
        QTest::newRow("root") << QStringLiteral("HKEY_CLASSES_ROOT") << QString() << true << false << QString();
        QTest::newRow("root without keys")
            << QStringLiteral("HKEY_LOCAL_MACHINE") << QString() << false << false << QString();
    }

    void lookup()
    {
        QFETCH(QString, key);
        QFETCH(QString, name);
        QFETCH(bool, keyExists);
        QFETCH(bool, found);
        QFETCH(QString, value);
        const RegistryOnDisk disk(ForeignFile);
        QVERIFY(disk.written);
        const QString fileName = disk.fileName();
        TRegistryFile registry(fileName);
        registry.load();

        QCOMPARE(registry.keyExists(key), keyExists);
        const std::optional<QString> text = registry.stringValue(key, name);
        QCOMPARE(text.has_value(), found);
        if (found)
            QCOMPARE(*text, value);
    }

    void deleteKey_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("leaf") << QStringLiteral("HKEY_CLASSES_ROOT\\velmora.Reader\\CurVer") << true;
        QTest::newRow("leaf in other case") << QStringLiteral("hkey_classes_root\\VELMORA.READER\\curver") << true;
        QTest::newRow("key with a subkey") << QStringLiteral("HKEY_CLASSES_ROOT\\velmora.Reader") << false;
        QTest::newRow("parent without a section") << QStringLiteral("HKEY_CLASSES_ROOT\\Implied") << false;
        QTest::newRow("root") << QStringLiteral("HKEY_CLASSES_ROOT") << false;
        QTest::newRow("missing key") << QStringLiteral("HKEY_CLASSES_ROOT\\velmora.Missing") << false;
        QTest::newRow("start of a key's name") << QStringLiteral("HKEY_CLASSES_ROOT\\velmora.Read") << false;
        QTest::newRow("empty") << QString() << false;
    }

    void deleteKey()
    {
        QFETCH(QString, key);
        QFETCH(bool, deleted);
        const RegistryOnDisk disk(TreeFile);
        QVERIFY(disk.written);
        const QString fileName = disk.fileName();
        TRegistryFile registry(fileName);
        registry.load();
        const bool existed = registry.keyExists(key);

        QCOMPARE(registry.deleteKey(key), deleted);
        registry.save();
        TRegistryFile reread(fileName);
        reread.load();
        if (deleted) {
            QVERIFY(!reread.keyExists(key));
            QCOMPARE(shown(reread.stringValue(QStringLiteral("HKEY_CLASSES_ROOT\\velmora.Reader"), QString())),
                     QStringLiteral("Reader"));
            // Without its subkey the parent is a leaf and goes too.
            QVERIFY(reread.deleteKey(QStringLiteral("HKEY_CLASSES_ROOT\\velmora.Reader")));
            QVERIFY(!reread.keyExists(QStringLiteral("HKEY_CLASSES_ROOT\\velmora.Reader")));
        } else {
            QCOMPARE(reread.keyExists(key), existed);
            QCOMPARE(readBytes(fileName), TreeFile);
        }
    }

    void refusesTextTheFormatCannotHold_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        const QString key = QStringLiteral("HKEY_CLASSES_ROOT\\.vel");
        QTest::newRow("empty key") << QString() << QString() << QStringLiteral("x");
        QTest::newRow("key of backslashes only") << QStringLiteral("\\\\") << QString() << QStringLiteral("x");
        QTest::newRow("line break in key") << key + QStringLiteral("\nx") << QString() << QStringLiteral("x");
        QTest::newRow("carriage return in key") << key + QStringLiteral("\rx") << QString() << QStringLiteral("x");
    }

    void refusesTextTheFormatCannotHold()
    {
        QFETCH(QString, key);
        QFETCH(QString, name);
        QFETCH(QString, value);
        const RegistryOnDisk disk(ForeignFile);
        QVERIFY(disk.written);
        const QString fileName = disk.fileName();
        TRegistryFile registry(fileName);
        registry.load();

        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, registry.setString(key, name, value));
        registry.save();
        QCOMPARE(readBytes(fileName), ForeignFile);
    }

    void loadRefusesOtherFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("version 5 export")
            << QByteArray("Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CLASSES_ROOT\\.vel]\r\n@=\"velfile\"\r\n");
        QTest::newRow("UTF-16") << QByteArray("\xFF\xFE"
                                              "R\0E\0G\0E\0D\0I\0T\0"
                                              "4\0\n\0",
                                              20);
        QTest::newRow("other text") << QByteArray("Shopping list\nREGEDIT4\n");
        QTest::newRow("blank line first") << QByteArray("\nREGEDIT4\n\n");
        QTest::newRow("longer first word") << QByteArray("REGEDIT45\n\n");
        QTest::newRow("not UTF-8") << QByteArray("REGEDIT4\n\n[HKEY_CLASSES_ROOT\\.vel]\n@=\"caf\xE9\"\n");
    }

    void loadRefusesOtherFiles()
    {
        QFETCH(QByteArray, bytes);
        const RegistryOnDisk disk(bytes);
        QVERIFY(disk.written);
        const QString fileName = disk.fileName();

        TRegistryFile registry(fileName);
        try {
            registry.load();
            QFAIL("Load took the file for a registry");
        } catch (const ERegistryError &error) {
            QVERIFY2(std::string(error.what()).find(fileName.toStdString()) != std::string::npos, error.what());
        }
        QCOMPARE(readBytes(fileName), bytes);
    }

    void loadRefusesUnreadableFile()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString fileName = dir.filePath(RegistryName);
        QVERIFY(QDir(dir.path()).mkdir(RegistryName));
        TRegistryFile registry(fileName);
        QVERIFY_THROWS_EXCEPTION(ERegistryError, registry.load());
    }

    void refusesWhatIsNoRegularFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("a pipe no one writes to") << "fifo";
        QTest::newRow("a link to an endless device") << "zero";
        QTest::newRow("a sparse file of 8 GB") << "sparse";
        QTest::newRow("a file just over the limit") << "over";
    }

    // Each is refused at once, without waiting on it or reading it whole,
    // and a save never replaces it.
    void refusesWhatIsNoRegularFile()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString fileName = dir.filePath(RegistryName);
        const QByteArray path = QFile::encodeName(fileName);
        if (kind == u"fifo") {
            QCOMPARE(::mkfifo(path.constData(), 0600), 0);
        } else if (kind == u"zero") {
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), fileName));
        } else {
            QFile file(fileName);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("REGEDIT4\n\n");
            QVERIFY(file.resize(kind == u"sparse" ? qint64(8) << 30 : TRegistryFile::LargestFile + 1));
        }
        QFileInfo before(fileName);
        const qint64 sizeBefore = kind == u"zero" || kind == u"fifo" ? -1 : before.size();

        QElapsedTimer timer;
        timer.start();
        TRegistryFile registry(fileName);
        QVERIFY_THROWS_EXCEPTION(ERegistryError, registry.load());
        registry.setString(QStringLiteral("HKEY_CLASSES_ROOT\\velmora.DocHostUIHandler"), QString(),
                           QStringLiteral("x"));
        QVERIFY_THROWS_EXCEPTION(ERegistryError, registry.save());
        QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed())));

        const QFileInfo after(fileName);
        QCOMPARE(after.isSymLink(), kind == u"zero");
        if (sizeBefore >= 0)
            QCOMPARE(after.size(), sizeBefore);
        else
            QVERIFY(!after.isFile() || after.isSymLink());
    }

    // Another program's lock is waited for a bounded time, then the save
    // fails and leaves the file alone.
    void heldLockIsWaitedForBoundedTime()
    {
        const RegistryOnDisk disk("REGEDIT4\n\n");
        QVERIFY(disk.written);
        const QString fileName = disk.fileName();
        const int folder = ::open(QFile::encodeName(QFileInfo(fileName).absolutePath()).constData(),
                                  O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        QVERIFY(folder >= 0);
        QCOMPARE(::flock(folder, LOCK_EX), 0);

        TRegistryFile registry(fileName);
        registry.setString(QStringLiteral("HKEY_CLASSES_ROOT\\velmora.DocHostUIHandler"), QString(),
                           QStringLiteral("x"));
        QElapsedTimer timer;
        timer.start();
        try {
            registry.save(std::chrono::milliseconds(300));
            QFAIL("Save went past another program's lock");
        } catch (const ERegistryError &error) {
            QVERIFY2(std::string(error.what()).find("another program holds it") != std::string::npos, error.what());
        }
        QVERIFY2(timer.elapsed() >= 300 && timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed())));
        QCOMPARE(readBytes(fileName), QByteArray("REGEDIT4\n\n"));

        // Let go, the same save goes through.
        ::close(folder);
        registry.save(std::chrono::milliseconds(300));
        QVERIFY(readBytes(fileName).contains("velmora.DocHostUIHandler"));
    }

    // A missing file is an empty registry, also in place of what was held;
    // saving it creates its folders.
    void missingFileIsEmptyRegistry()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString fileName = dir.filePath(QStringLiteral("share/velmora/") + RegistryName);
        const QString key = QStringLiteral("HKEY_CLASSES_ROOT\\velmora.DocHostUIHandler");
        TRegistryFile registry(fileName);
        registry.setString(key, QString(), QStringLiteral("held"));

        registry.load();
        QVERIFY(!registry.keyExists(key));
        QVERIFY(!registry.keyExists(QStringLiteral("HKEY_CLASSES_ROOT")));
        QVERIFY(!registry.stringValue(key, QString()));
        registry.save();
        QCOMPARE(readBytes(fileName), QByteArray("REGEDIT4\n\n"));
    }

    void saveFailure_data()
    {
        QTest::addColumn<QString>("relativeName");
        QTest::newRow("folder below a regular file") << QStringLiteral("plain/velmora/") + RegistryName;
        QTest::newRow("folder is a regular file") << QStringLiteral("plain/") + RegistryName;
        QTest::newRow("name is a folder") << QStringLiteral("folder");
    }

    // Each fails for root too, whom permission bits do not stop.
    void saveFailure()
    {
        QFETCH(QString, relativeName);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(writeBytes(dir.filePath(QStringLiteral("plain")), "not a folder\n"));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
        const QMap<QString, QByteArray> before = snapshot(dir.path());
        const QString fileName = dir.filePath(relativeName);

        TRegistryFile registry(fileName);
        registry.setString(QStringLiteral("HKEY_CLASSES_ROOT\\velmora.DocHostUIHandler"), QString(),
                           QStringLiteral("Implements DocHostUIHandler"));
        try {
            registry.save();
            QFAIL("Save reported no failure");
        } catch (const ERegistryError &error) {
            QVERIFY2(std::string(error.what()).find(fileName.toStdString()) != std::string::npos, error.what());
        }
        QCOMPARE(snapshot(dir.path()), before);
    }

    // A write that fails half-way leaves the old file as it was, and no
    // temporary file beside it.
    void failedWriteKeepsOldFile()
    {
        const RegistryOnDisk disk(ForeignFile);
        QVERIFY(disk.written);
        const QString fileName = disk.fileName();
        TRegistryFile registry(fileName);
        registry.load();
        registry.setString(QStringLiteral("HKEY_CLASSES_ROOT\\.vel"), QString(), QStringLiteral("replaced"));

        bool limited = false;
        std::optional<std::string> failure;
        {
            const FileSizeLimit limit(16);
            limited = limit.isInForce();
            try {
                registry.save();
            } catch (const ERegistryError &error) {
                failure = error.what();
            }
        }
        QVERIFY(limited);
        QVERIFY2(failure.has_value(), "Save reported no failure");
        QVERIFY2(failure->find(fileName.toStdString()) != std::string::npos, failure->c_str());
        QCOMPARE(readBytes(fileName), ForeignFile);
        QCOMPARE(entriesOf(disk.dir.path()), QStringList{RegistryName});
    }

    // The old file is replaced, not rewritten: a reader that opened it
    // before still reads it whole, and no temporary file is left.
    void saveReplacesFile()
    {
        const RegistryOnDisk disk(ForeignFile);
        QVERIFY(disk.written);
        const QString fileName = disk.fileName();
        QFile earlyReader(fileName);
        QVERIFY(earlyReader.open(QIODevice::ReadOnly));

        TRegistryFile registry(fileName);
        registry.load();
        registry.setString(QStringLiteral("HKEY_CLASSES_ROOT\\.vel"), QString(), QStringLiteral("replaced"));
        registry.save();

        QCOMPARE(earlyReader.readAll(), ForeignFile);
        QCOMPARE(readBytes(fileName), replaced(ForeignFile, "@=\"velfile\"", "@=\"replaced\""));
        QCOMPARE(entriesOf(disk.dir.path()), QStringList{RegistryName});
    }

    void classesRootFileName_data()
    {
        QTest::addColumn<bool>("set");
        QTest::addColumn<QByteArray>("dataHome");
        QTest::addColumn<QString>("expected");
        const QString inData = QStringLiteral("/srv/data/velmora/HKEY_CLASSES_ROOT.reg");
        const QString inHome = QStringLiteral("/home/reader/.local/share/velmora/HKEY_CLASSES_ROOT.reg");
        QTest::newRow("set") << true << QByteArray("/srv/data") << inData;
        QTest::newRow("set with a trailing slash") << true << QByteArray("/srv/data/") << inData;
        QTest::newRow("empty") << true << QByteArray() << inHome;
        QTest::newRow("relative") << true << QByteArray("srv/data") << inHome;
        QTest::newRow("unset") << false << QByteArray() << inHome;
    }

    void classesRootFileName()
    {
        QFETCH(bool, set);
        QFETCH(QByteArray, dataHome);
        QFETCH(QString, expected);
        const EnvironmentGuard dataHomeGuard("XDG_DATA_HOME");
        const EnvironmentGuard homeGuard("HOME");
        QVERIFY(qputenv("HOME", "/home/reader"));
        if (set)
            QVERIFY(qputenv("XDG_DATA_HOME", dataHome));
        else
            QVERIFY(qunsetenv("XDG_DATA_HOME"));

        QCOMPARE(::classesRootFileName(), expected);
    }
};

// Run with a writer's arguments, the program is one of the writers of the
// concurrent writing test.
int main(int argc, char *argv[])
{
    return runTests<QCoreApplication, TestRegistry>(
        argc, argv, {.runInstead = [](const QStringList &arguments) -> std::optional<int> {
            if (arguments.size() == 4 && arguments[1] == QStringLiteral("--write-through-registry"))
                return addKeysThroughRegistry(arguments[2], arguments[3]);
            if (arguments.size() == 4 && arguments[1] == QStringLiteral("--write-as-other-program"))
                return addKeysAsOtherProgram(arguments[2], arguments[3]);
            return std::nullopt;
        }});
}
#include "tst_registry.moc"
