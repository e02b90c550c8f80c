// The reader's settings file: what is written is read back, a damaged file
// gives the defaults with its problems named, and the text size steps.

#include "AtomicFile.h"
#include "ReadingSettings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

// Writes settings files of chosen bytes into temporary folders, reads them or changes them through
// ReadingSettingsFile, and compares the settings, the problem lines and the raw bytes left on
// disk. A slot whose name has a partner ending in _data runs once for each row that partner adds.
// Several slots share m_folder, and writeFile puts its bytes at one fixed path there, so a slot
// that needs that path free must clear it first. The slots for odd file types and for root build a
// fresh folder for each row, because they check what is left behind. Refused writes are expected
// as EFileWriteError.
class TestReadingSettings : public QObject
{
    Q_OBJECT

private slots:
    void defaultFileFollowsXdgConfigHome();
    void missingFileGivesDefaults();
    void roundTrip_data();
    void roundTrip();
    void damagedFile_data();
    void damagedFile();
    void writeChangesOnlyItsOwnLines_data();
    void writeChangesOnlyItsOwnLines();
    void unreadableLinesAreReadPast();
    void fileNothingOfWhichCanBeReadIsKeptAside();
    void whatStandsAtThePath_data();
    void whatStandsAtThePath();
    void rootWritesNothingOfAnotherUser_data();
    void rootWritesNothingOfAnotherUser();
    void twoProgramsKeepEachOthersChanges();
    void unwritableFolderFails();
    void textSizeSteps_data();
    void textSizeSteps();

private:
    // Each call replaces the fixture before it, since the path is fixed. A failure ends the whole
    // run through qFatal, because the QVERIFY macros return without a value and cannot stand in a
    // function that returns a string.
    QString writeFile(const QByteArray &bytes)
    {
        const QString name = m_folder.filePath(QStringLiteral("velmora/velmora.conf"));
        QDir().mkpath(QFileInfo(name).absolutePath());
        QFile file(name);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            qFatal("cannot write the fixture");
        return name;
    }
    // Gives empty bytes both for an empty file and for one that cannot be opened, so a comparison
    // with it proves that the file exists only where the expected bytes are not empty.
    static QByteArray contents(const QString &name)
    {
        QFile file(name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Lives as long as the test object, so files made by one slot or row are still there for the
    // next. The folder is removed with the object.
    QTemporaryDir m_folder;
};

void TestReadingSettings::defaultFileFollowsXdgConfigHome()
{
    // The variable belongs to the whole process, so the old value is kept to be put back after the
    // comparison.
    const QByteArray old = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", m_folder.path().toLocal8Bit());
    QCOMPARE(ReadingSettingsFile::defaultFileName(), m_folder.filePath(QStringLiteral("velmora/velmora.conf")));
    qputenv("XDG_CONFIG_HOME", old);
}

void TestReadingSettings::missingFileGivesDefaults()
{
    // No test makes the folder "none". A missing file is the normal state before the first change,
    // so it must be read without a problem line.
    const ReadingSettingsRead read = ReadingSettingsFile(m_folder.filePath(QStringLiteral("none/velmora.conf"))).read();
    QCOMPARE(read.settings, ReadingSettings());
    // Checked as a number too, because the comparison above would still pass if the default itself
    // were changed.
    QCOMPARE(read.settings.textSize, 100);
    QVERIFY(!read.settings.nightView.has_value());
    QVERIFY(read.problems.isEmpty());
}

void TestReadingSettings::roundTrip_data()
{
    QTest::addColumn<int>("textSize");
    QTest::addColumn<int>("night"); // -1: not chosen
    // The rows take both ends of the accepted range, 50 and 300, and the three states of the night
    // view: true, false and no value.
    QTest::newRow("larger, night") << 150 << 1;
    QTest::newRow("smallest, day chosen") << 50 << 0;
    QTest::newRow("largest, not chosen") << 300 << -1;
}

void TestReadingSettings::roundTrip()
{
    QFETCH(int, textSize);
    QFETCH(int, night);
    // Nothing here makes these folders, so the first write has to create both levels itself.
    const QString name = m_folder.filePath(QStringLiteral("round/deeper/velmora.conf"));
    // The rows share this path, and a write keeps what it finds in a file. Without the removal a
    // row would start from the lines of the row before.
    QFile::remove(name);
    ReadingSettings settings;
    settings.textSize = textSize;
    // With -1 the optional stays empty, and it must come back empty: "not chosen" may not turn
    // into "day chosen".
    if (night >= 0)
        settings.nightView = night == 1;
    settings.translation = night == 1 ? QStringLiteral("ur") : QStringLiteral("tl");
    settings.arabicFace = night == 1 ? QStringLiteral("Amiri Quran") : QStringLiteral("Scheherazade");
    ReadingSettingsFile(name).write(settings);
    // The default face is no line of the file: a reader who never chose one
    // keeps the file the program wrote before it offered a choice.
    QFile written(name);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll().contains("ArabicFace="), night == 1);
    const ReadingSettingsRead read = ReadingSettingsFile(name).read();
    QVERIFY2(read.problems.isEmpty(), qPrintable(read.problems.join(u'|')));
    QCOMPARE(read.settings, settings);
    // A second write over the first, as every change makes one.
    settings.textSize = 100;
    ReadingSettingsFile(name).write(settings);
    QCOMPARE(ReadingSettingsFile(name).read().settings, settings);
}

void TestReadingSettings::damagedFile_data()
{
    // Each row holds a single fault, because the test asks for exactly one problem line.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("textSize");
    QTest::addColumn<int>("night"); // -1: not chosen
    QTest::addColumn<QString>("problem");

    QByteArray random;
    // The bytes look random but are the same in each run: 7, 158, 53 and so on. As 151 is odd, 256
    // steps meet each byte value once, so the 512 bytes hold zeros, line breaks and invalid UTF-8.
    for (int i = 0; i < 512; ++i)
        random.append(char((i * 151 + 7) % 256));
    QTest::newRow("random bytes") << random << 100 << -1 << "not a settings file";
    // The unknown key is reported, yet the good values beside it still count: 125 and night.
    QTest::newRow("unknown key beside good ones") << QByteArray("[Reading]\nTextSize=125\nNightView=true\nColour=red\n")
                                                  << 125 << 1 << "Reading/Colour is no setting";
    // A size out of range falls back to the default 100 and is not drawn to the nearest limit,
    // 300. The night value after it is still taken.
    QTest::newRow("size too large") << QByteArray("[Reading]\nTextSize=900\nNightView=false\n") << 100 << 0
                                    << "TextSize 900 is not between 50 and 300";
    QTest::newRow("size too small") << QByteArray("[Reading]\nTextSize=10\n") << 100 << -1
                                    << "TextSize 10 is not between 50 and 300";
    QTest::newRow("size not a number") << QByteArray("[Reading]\nTextSize=large\n") << 100 << -1
                                       << "TextSize is not a number";
    // The fallback is 100 and so is the first number of the list, so the size alone proves nothing
    // here. The problem line shows that the value was refused as a whole.
    QTest::newRow("size a list") << QByteArray("[Reading]\nTextSize=100, 200\n") << 100 << -1
                                 << "TextSize is not a number";
    QTest::newRow("night not a truth value") << QByteArray("[Reading]\nTextSize=80\nNightView=perhaps\n") << 80 << -1
                                             << "NightView is neither true nor false";
    // This is the notation in which QSettings stores a QRect. It has to count as plain text that
    // is no truth value, not be turned into an object.
    QTest::newRow("night a stored object")
        << QByteArray("[Reading]\nNightView=@Rect(1 2 3 4)\n") << 100 << -1 << "NightView is neither true nor false";
    QTest::newRow("translation of no language")
        << QByteArray("[Reading]\nTextSize=90\nTranslation=xx\n") << 90 << -1 << "Translation names no translation";
    QTest::newRow("face not offered") << QByteArray("[Reading]\nTextSize=90\nArabicFace=Courier New\n") << 90 << -1
                                      << "ArabicFace names no face";
}

void TestReadingSettings::damagedFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, textSize);
    QFETCH(int, night);
    QFETCH(QString, problem);
    const QString name = writeFile(bytes);
    const ReadingSettingsRead read = ReadingSettingsFile(name).read();
    QCOMPARE(read.settings.textSize, textSize);
    // Has to come before the value is looked at, since reading an empty optional is undefined.
    QCOMPARE(read.settings.nightView.has_value(), night >= 0);
    if (night >= 0)
        QCOMPARE(*read.settings.nightView, night == 1);
    // Exactly one, so the 512 random bytes must give one problem for the file and not one for each
    // bad line.
    QCOMPARE(read.problems.size(), 1);
    QVERIFY2(read.problems.first().contains(problem), qPrintable(read.problems.first()));
    // Whatever is wrong, the English is shown, in the default face.
    QCOMPARE(read.settings.translation, u"en"_s);
    QCOMPARE(read.settings.arabicFace, u"Scheherazade"_s);
    // The user is told in one line, naming the file.
    const QString line = settingsProblemLine(name, read.problems);
    QVERIFY(!line.contains(u'\n'));
    QVERIFY(line.contains(name));
    QVERIFY(line.contains(problem));
}

namespace {

// Each value differs from its default (175 against 100, "fr" against "en"), so a key that was
// written can be told from one that was not. The expected bytes in the rows below are built from
// these values.
ReadingSettings someChoices()
{
    ReadingSettings settings;
    settings.textSize = 175;
    settings.nightView = true;
    settings.translation = QStringLiteral("fr");
    settings.arabicFace = QStringLiteral("Amiri Quran");
    return settings;
}

} // namespace

void TestReadingSettings::writeChangesOnlyItsOwnLines_data()
{
    QTest::addColumn<QByteArray>("before");
    // Translation goes by "r", as "T" is taken by TextSize. "default " in front of the letters
    // sets the face to the default one before the write.
    QTest::addColumn<QString>("changed"); // the keys written, by their first letters
    QTest::addColumn<QByteArray>("after");

    // TextSize is replaced where it stands. Colour occurs in both sections, so a writer that
    // gathered keys by name would lose or move one of them.
    QTest::newRow("each unknown key stays in its section")
        << QByteArray("[Reading]\nColour=red\nTextSize=80\n[Other]\nKept=yes\nColour=blue\n") << "T"
        << QByteArray("[Reading]\nColour=red\nTextSize=175\n[Other]\nKept=yes\nColour=blue\n");
    // A search for "TextSize=" alone would hit the 80 in the wrong section. The match has to take
    // the section into account.
    QTest::newRow("a key of another section named like one of ours")
        << QByteArray("[Other]\nTextSize=80\n[Reading]\nTextSize=90\n") << "T"
        << QByteArray("[Other]\nTextSize=80\n[Reading]\nTextSize=175\n");
    QTest::newRow("a line without an equals sign") << QByteArray("[Reading]\nTextSize=80\njust words\n") << "T"
                                                   << QByteArray("[Reading]\nTextSize=175\njust words\n");
    // The two bytes must come out as they went in, which they would not if the file were decoded
    // to text and encoded again.
    QTest::newRow("a value that is not UTF-8") << QByteArray("[Other]\nName=\xff\xfe\n[Reading]\nTextSize=80\n") << "T"
                                               << QByteArray("[Other]\nName=\xff\xfe\n[Reading]\nTextSize=175\n");
    // The added NightView line takes the CR LF ending of the file, and the spare CR after "Extra="
    // is kept as part of that line.
    QTest::newRow("CR LF lines, one ending in a CR more")
        << QByteArray("[Reading]\r\nTextSize=80\r\nExtra=\r\r\n") << "TN"
        << QByteArray("[Reading]\r\nTextSize=175\r\nExtra=\r\r\nNightView=true\r\n");
    // The last line needs its break before a key is added, or the result would run on as
    // "TextSize=175NightView=true".
    QTest::newRow("no line break at the end")
        << QByteArray("[Reading]\nTextSize=80") << "TN" << QByteArray("[Reading]\nTextSize=175\nNightView=true\n");
    // The first line of the key takes the new value and the later one is dropped. If "TextSize=90"
    // stayed, the file would hold two answers.
    QTest::newRow("a key twice") << QByteArray("[Reading]\nTextSize=80\nNightView=false\nTextSize=90\n") << "T"
                                 << QByteArray("[Reading]\nTextSize=175\nNightView=false\n");
    // TextSize stays in its place, while the three missing keys follow the last key of the
    // section, ahead of the blank line that parts it from [Other].
    QTest::newRow("new keys after the section's last")
        << QByteArray("# mine\n[Reading]\nTextSize=80\n\n[Other]\nA=b\n") << "NTrA"
        << QByteArray("# mine\n[Reading]\nTextSize=175\nNightView=true\nTranslation=fr\nArabicFace=Amiri Quran\n\n"
                      "[Other]\nA=b\n");
    // "Top=1" stands before any section. Were [Reading] put above it, Top would become a key of
    // that section.
    QTest::newRow("no section of ours: it goes before the first")
        << QByteArray("; comment\nTop=1\n[Other]\nA=b\n") << "T"
        << QByteArray("; comment\nTop=1\n[Reading]\nTextSize=175\n[Other]\nA=b\n");
    // Choosing the default face takes an existing line out, rather than writing the default's name
    // into it.
    QTest::newRow("the default face is no line") << QByteArray("[Reading]\nArabicFace=Amiri Quran\nTextSize=80\n")
                                                 << "default A" << QByteArray("[Reading]\nTextSize=80\n");
    QTest::newRow("a new file") << QByteArray() << "TNrA"
                                << QByteArray("[Reading]\nTextSize=175\nNightView=true\nTranslation=fr\n"
                                              "ArabicFace=Amiri Quran\n");
}

void TestReadingSettings::writeChangesOnlyItsOwnLines()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, changed);
    QFETCH(QByteArray, after);
    // The row with empty bytes stands for no file at all, and writeFile is not called for it, so
    // the file of the row before must go.
    QFile::remove(m_folder.filePath(QStringLiteral("velmora/velmora.conf")));
    const QString name =
        before.isEmpty() ? m_folder.filePath(QStringLiteral("velmora/velmora.conf")) : writeFile(before);
    ReadingSettings settings = someChoices();
    if (changed.startsWith(QStringLiteral("default ")))
        settings.arabicFace = QStringLiteral("Scheherazade");
    std::vector<ReadingSetting> written;
    // Takes the letters after the last space. In "default A" the space is at 7, so the letters
    // start at 8. In "TNrA" there is no space, lastIndexOf gives -1, and the start is 0.
    for (const QChar letter : QStringView(changed).mid(changed.lastIndexOf(u' ') + 1)) {
        written.push_back(letter == u'T'       ? ReadingSetting::TextSize
                              : letter == u'N' ? ReadingSetting::NightView
                              : letter == u'r' ? ReadingSetting::Translation
                                               : ReadingSetting::ArabicFace);
    }
    // No value means that no old file was kept aside, as each file here could be read or was
    // missing.
    QCOMPARE(ReadingSettingsFile(name).write(settings, written), std::nullopt);
    QCOMPARE(contents(name), after);
    // Written again, nothing moves: the file is stable under rewriting.
    ReadingSettingsFile(name).write(settings, written);
    QCOMPARE(contents(name), after);
}

void TestReadingSettings::unreadableLinesAreReadPast()
{
    // One line the program cannot read costs the reader nothing else.
    const QString name = writeFile("[Reading]\nTextSize=125\n\xff\xfe garbage\nno equals sign\nNightView=true\n");
    const ReadingSettingsRead read = ReadingSettingsFile(name).read();
    QCOMPARE(read.settings.textSize, 125);
    QCOMPARE(read.settings.nightView, std::optional<bool>(true));
    QCOMPARE(read.problems, QStringList{QStringLiteral("line 3 and 1 more cannot be read")});
}

void TestReadingSettings::fileNothingOfWhichCanBeReadIsKeptAside()
{
    QByteArray random;
    // Fixed bytes again: 11, 84, 157 and so on. The first 256 of them take each byte value once.
    for (int i = 0; i < 300; ++i)
        random.append(char((i * 73 + 11) % 256));
    const QString name = writeFile(random);
    QFile::remove(name + QStringLiteral(".unreadable"));
    // A file already kept aside is never overwritten either.
    const QString earlier = name + QStringLiteral(".unreadable");
    QFile earlierFile(earlier);
    QVERIFY(earlierFile.open(QIODevice::WriteOnly));
    earlierFile.write("kept before");
    earlierFile.close();

    const std::optional<QString> keptAside = ReadingSettingsFile(name).write(someChoices());
    QCOMPARE(keptAside, std::optional<QString>(name + QStringLiteral(".unreadable-2")));
    // The old bytes must survive whole under the new name, because the settings now stand at the
    // path they had.
    QCOMPARE(contents(*keptAside), random);
    QCOMPARE(contents(earlier), QByteArray("kept before"));
    const ReadingSettingsRead read = ReadingSettingsFile(name).read();
    QVERIFY(read.problems.isEmpty());
    QCOMPARE(read.settings, someChoices());
    // The folder is shared, so both files are removed lest they take these names in a later test.
    QFile::remove(earlier);
    QFile::remove(*keptAside);
}

void TestReadingSettings::whatStandsAtThePath_data()
{
    QTest::addColumn<QString>("what");
    // False means that the write must throw and leave what it found untouched.
    QTest::addColumn<bool>("written");
    QTest::addColumn<QString>("reason"); // of a write that is refused
    QTest::newRow("a pipe") << "fifo" << false << "not a regular file";
    QTest::newRow("a socket") << "socket" << false << "not a regular file";
    QTest::newRow("a device") << "device" << false << "not a regular file";
    QTest::newRow("a link to a device") << "link to device" << false << "not a regular file";
    QTest::newRow("a link to a pipe") << "link to fifo" << false << "not a regular file";
    QTest::newRow("a link to a shell's start file") << "link to profile" << false << "no settings file";
    // In a plain file such bytes are kept aside and the write goes on, as the test before shows.
    // Behind a link the write is refused instead, and the file it points to stays.
    QTest::newRow("a link to random bytes") << "link to random" << false << "no settings file";
    QTest::newRow("a link to nothing") << "dangling link" << false << "link to nothing";
    QTest::newRow("a sparse file of 1 GB") << "sparse" << false << "larger than 1 MB";
    QTest::newRow("a link to a settings file") << "link to settings" << true << "";
    QTest::newRow("a link to an empty file") << "link to empty" << true << "";
}

void TestReadingSettings::whatStandsAtThePath()
{
    QFETCH(QString, what);
    QFETCH(bool, written);
    QFETCH(QString, reason);
    // New for each row, so the search for left-over files at the end sees nothing from other rows.
    QTemporaryDir folder;
    const QString name = folder.filePath(QStringLiteral("velmora.conf"));
    const QString elsewhere = folder.filePath(QStringLiteral("elsewhere"));
    // Held in variables because the system calls below take bare pointers into them.
    const QByteArray encodedName = QFile::encodeName(name);
    const QByteArray encodedElsewhere = QFile::encodeName(elsewhere);
    const QByteArray profile = "export PATH=$PATH:$HOME/bin\nEDITOR=vi\n";
    const QByteArray settingsFile = "[Reading]\nTextSize=80\n[Other]\nA=b\n";
    const auto writeElsewhere = [&](const QByteArray &bytes) {
        QFile file(elsewhere);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    };
    // symlink does not ask whether its target exists, so calling this without making the target
    // first gives the dangling link.
    const auto linkHere = [&] { return ::symlink(encodedElsewhere.constData(), encodedName.constData()) == 0; };

    if (what == u"fifo"_s) {
        QCOMPARE(::mkfifo(encodedName.constData(), 0600), 0);
    } else if (what == u"socket"_s) {
        const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, encodedName.constData(), sizeof address.sun_path - 1);
        // bind is what creates the socket's file, and closing the descriptor does not remove it.
        // The file is therefore still there when the settings are read.
        QCOMPARE(::bind(listening, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
        ::close(listening);
    } else if (what == u"device"_s || what == u"link to device"_s) {
        // The null device's numbers, made here rather than linking the
        // system's own: a fault would replace it.
        if (::mknod(what == u"device"_s ? encodedName.constData() : encodedElsewhere.constData(), S_IFCHR | 0666,
                    makedev(1, 3))
            != 0)
            QSKIP("Only root can make a device node");
        if (what == u"link to device"_s)
            QVERIFY(linkHere());
    } else if (what == u"link to fifo"_s) {
        QCOMPARE(::mkfifo(encodedElsewhere.constData(), 0600), 0);
        QVERIFY(linkHere());
    } else if (what == u"link to profile"_s) {
        QVERIFY(writeElsewhere(profile));
        QVERIFY(linkHere());
    } else if (what == u"link to random"_s) {
        // The length is given because the second byte is zero, where a plain C string would end.
        // Repeated 64 times, it makes 256 bytes.
        QVERIFY(writeElsewhere(QByteArray("\x01\x00\x02\xff", 4).repeated(64)));
        QVERIFY(linkHere());
    } else if (what == u"dangling link"_s) {
        QVERIFY(linkHere());
    } else if (what == u"sparse"_s) {
        QFile file(name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Growing the file by resize sets its size without writing a gigabyte of data.
        QVERIFY(file.resize(qint64(1) << 30));
    } else if (what == u"link to settings"_s) {
        QVERIFY(writeElsewhere(settingsFile));
        QVERIFY(linkHere());
    } else if (what == u"link to empty"_s) {
        QVERIFY(writeElsewhere(QByteArray()));
        QVERIFY(linkHere());
    }
    struct stat before {
    };
    // lstat describes the link itself, while stat below follows it. Both are needed to show that
    // neither the link nor its target was changed.
    QCOMPARE(::lstat(encodedName.constData(), &before), 0);
    struct stat targetBefore {
    };
    // False for the dangling link, the case in which targetBefore holds nothing to compare.
    const bool hadTarget = ::stat(encodedName.constData(), &targetBefore) == 0;

    // Neither reading nor writing waits on a pipe, reads a device or
    // takes in a huge file.
    ReadingSettings settings;
    // Differs from the default 100 and from the 80 in the linked settings file, so finding 150
    // afterwards proves the write.
    settings.textSize = 150;
    // Read before the write is tried. For the refused rows the result is checked at the end, where
    // it must be the defaults.
    const ReadingSettingsRead read = ReadingSettingsFile(name).read();
    if (written) {
        ReadingSettingsFile(name).write(settings);
        // The link stays, and the file it points to is the one written.
        QVERIFY(QFileInfo(name).isSymLink());
        QCOMPARE(ReadingSettingsFile(elsewhere).read().settings.textSize, 150);
        // The lines of the other section survive a write through a link as well.
        if (what == u"link to settings"_s)
            QVERIFY(contents(elsewhere).endsWith("[Other]\nA=b\n"));
        return;
    }
    try {
        ReadingSettingsFile(name).write(settings);
        QFAIL("the write was not refused");
    } catch (const EFileWriteError &failure) {
        QVERIFY2(failure.reason().contains(reason), qPrintable(failure.reason()));
    }
    // Whatever was there is as it was.
    struct stat after {
    };
    QCOMPARE(::lstat(encodedName.constData(), &after), 0);
    // The inode tells an untouched file from one replaced under the same name, even where mode and
    // size agree.
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_mode, before.st_mode);
    QCOMPARE(after.st_size, before.st_size);
    struct stat targetAfter {
    };
    // For the dangling link this also shows that the refused write did not create the missing
    // target.
    QCOMPARE(::stat(encodedName.constData(), &targetAfter) == 0, hadTarget);
    if (hadTarget) {
        QCOMPARE(targetAfter.st_ino, targetBefore.st_ino);
        QCOMPARE(targetAfter.st_size, targetBefore.st_size);
    }
    if (what == u"link to profile"_s)
        QCOMPARE(contents(elsewhere), profile);
    QCOMPARE(read.settings.textSize, 100);
    // QDir::System lists pipes, sockets, devices and broken links too, and Hidden the names with a
    // leading dot. No temporary file of a refused write may be left among them.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::System | QDir::Hidden).filter(u"tmp"_s), QStringList());
}

void TestReadingSettings::rootWritesNothingOfAnotherUser_data()
{
    QTest::addColumn<QString>("what");
    QTest::newRow("the user's settings file") << "file";
    QTest::newRow("the user's settings folder, no file yet") << "folder";
    QTest::newRow("the user's configuration folder, no settings folder yet") << "config home";
}

// Run as root (sudo -E keeps the user's HOME), nothing is written into the
// user's folders: a file or folder of root's there would refuse the user's
// own writes for good. Tested as root where the tests run as root, and
// otherwise as if: the writer's identity is what decides.
void TestReadingSettings::rootWritesNothingOfAnotherUser()
{
    QFETCH(QString, what);
    QTemporaryDir home;
    const QString config = home.filePath(QStringLiteral("config"));
    const QString settingsFolder = config + QStringLiteral("/velmora");
    const QString name = settingsFolder + QStringLiteral("/velmora.conf");
    // For "config home" the settings folder is left out, so the writer would have to make it
    // first.
    QVERIFY(QDir().mkpath(what == u"config home"_s ? config : settingsFolder));
    if (what == u"file"_s) {
        QFile file(name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[Reading]\nTextSize=80\n");
    }
    // The user's: another user than the writer, root.
    if (geteuid() == 0) {
        // Only root can give files away. Paths that the row did not make are skipped.
        for (const QString &path : {home.path(), config, settingsFolder, name}) {
            if (QFileInfo::exists(path))
                QCOMPARE(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
        }
    }
    // The first thing that a wrong write would create. For "config home" that is the folder
    // itself, which must not appear even without a file in it.
    const QString target = what == u"config home"_s ? settingsFolder : name;
    try {
        // The last argument is the writer's user id. Passing 0 lets an ordinary user's run play
        // root, and the files, being that user's own, then belong to another user than the writer.
        writeFileAtomically(name, "[Reading]\nTextSize=150\n", 0);
        QFAIL("root wrote into another user's folder");
    } catch (const EFileWriteError &failure) {
        QVERIFY2(failure.reason().contains(what == u"file"_s ? u"belongs to another user"_s : u"folder"_s),
                 qPrintable(failure.reason()));
    }
    if (what == u"file"_s)
        QCOMPARE(contents(name), QByteArray("[Reading]\nTextSize=80\n"));
    else
        QVERIFY(!QFileInfo::exists(target));
    // As real root the same refusal is checked through ReadingSettingsFile, which is given no user
    // id here.
    if (geteuid() == 0) {
        QVERIFY_THROWS_EXCEPTION(EFileWriteError, ReadingSettingsFile(name).write(ReadingSettings()));
        if (what != u"file"_s)
            QVERIFY(!QFileInfo::exists(target));
    }
}

void TestReadingSettings::twoProgramsKeepEachOthersChanges()
{
    // Two windows, each started with the file as it was then.
    const QString name = writeFile("[Reading]\nTextSize=100\nTranslation=en\n");
    const ReadingSettingsFile first(name);
    const ReadingSettingsFile second(name);
    // Both copies are taken before either writes, so each goes stale as soon as the other saves.
    ReadingSettings firstHolds = first.read().settings;
    ReadingSettings secondHolds = second.read().settings;
    firstHolds.nightView = true;
    const ReadingSetting night[] = {ReadingSetting::NightView};
    first.write(firstHolds, night);
    secondHolds.textSize = 150;
    const ReadingSetting size[] = {ReadingSetting::TextSize};
    // This copy still has no night view. Writing all of it would undo the first program's choice,
    // so only the key named in the list may reach the file.
    second.write(secondHolds, size);
    secondHolds.translation = QStringLiteral("ur");
    const ReadingSetting translation[] = {ReadingSetting::Translation};
    second.write(secondHolds, translation);
    const ReadingSettings saved = ReadingSettingsFile(name).read().settings;
    QCOMPARE(saved.nightView, std::optional<bool>(true));
    QCOMPARE(saved.textSize, 150);
    QCOMPARE(saved.translation, u"ur"_s);

    // A change waits for another writer's hold on the folder, a moment
    // only: the GUI thread makes it.
    const int lock = ::open(QFile::encodeName(QFileInfo(name).absolutePath()).constData(), O_RDONLY | O_DIRECTORY);
    QVERIFY(lock >= 0);
    // A flock lock belongs to the opened descriptor, not to the process, so a separate open of the
    // folder is shut out even within this one program.
    QCOMPARE(::flock(lock, LOCK_EX), 0);
    try {
        // firstHolds still carries the size 100 it read at the start. The 150 found at the end
        // therefore shows that the refused write changed nothing.
        first.write(firstHolds, size);
        QFAIL("the write did not wait for the lock");
    } catch (const EFileWriteError &failure) {
        QVERIFY2(failure.reason().contains(u"another program holds it"_s), qPrintable(failure.reason()));
    }
    ::close(lock);
    QCOMPARE(ReadingSettingsFile(name).read().settings.textSize, 150);
}

void TestReadingSettings::unwritableFolderFails()
{
    // A folder that cannot be made (a file stands in its place); root may
    // write anywhere else.
    const QString blocker = m_folder.filePath(QStringLiteral("blocker"));
    QFile file(blocker);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    const QString name = blocker + QStringLiteral("/velmora/velmora.conf");
    // Passes only if this exception type, or one derived from it, is thrown. A write that failed
    // in silence would not do.
    QVERIFY_THROWS_EXCEPTION(EFileWriteError, ReadingSettingsFile(name).write(ReadingSettings()));
    // Reading it is no problem: there is no file.
    QVERIFY(ReadingSettingsFile(name).read().problems.isEmpty());
}

void TestReadingSettings::textSizeSteps_data()
{
    QTest::addColumn<int>("size");
    // 1 goes up and -1 goes down.
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("stepped");
    QTest::newRow("up from actual") << 100 << 1 << 110;
    QTest::newRow("down from actual") << 100 << -1 << 90;
    // The steps are uneven: 10 next to 100, but 50 from 250 to 300.
    QTest::newRow("up to largest") << 250 << 1 << 300;
    // At either end of the range the size stays where it is: 300 upwards here, 50 downwards below.
    QTest::newRow("up at largest") << 300 << 1 << 300;
    QTest::newRow("down to smallest") << 67 << -1 << 50;
    QTest::newRow("down at smallest") << 50 << -1 << 50;
    // 130 is no step itself, so it moves to the nearest step on the asked side: 150 upwards, 125
    // downwards.
    QTest::newRow("up from between steps") << 130 << 1 << 150;
    QTest::newRow("down from between steps") << 130 << -1 << 125;
}

void TestReadingSettings::textSizeSteps()
{
    QFETCH(int, size);
    QFETCH(int, direction);
    QFETCH(int, stepped);
    QCOMPARE(steppedTextSize(size, direction), stepped);
}

// Builds a main with a QCoreApplication, so the tests run without a display.
QTEST_GUILESS_MAIN(TestReadingSettings)
#include "tst_readingsettings.moc"
