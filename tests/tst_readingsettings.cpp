// The reader's settings file: what is written is read back, a damaged file
// gives the defaults with its problems named, and the text size steps.

#include "AtomicFile.h"
#include "ReadingSettings.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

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
    void writeKeepsOtherKeysAndReplacesDamage();
    void unwritableFolderFails();
    void textSizeSteps_data();
    void textSizeSteps();

private:
    QString writeFile(const QByteArray &bytes)
    {
        const QString name = m_folder.filePath(QStringLiteral("velmora/velmora.conf"));
        QDir().mkpath(QFileInfo(name).absolutePath());
        QFile file(name);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            qFatal("cannot write the fixture");
        return name;
    }
    static QByteArray contents(const QString &name)
    {
        QFile file(name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir m_folder;
};

void TestReadingSettings::defaultFileFollowsXdgConfigHome()
{
    const QByteArray old = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", m_folder.path().toLocal8Bit());
    QCOMPARE(ReadingSettingsFile::defaultFileName(), m_folder.filePath(QStringLiteral("velmora/velmora.conf")));
    qputenv("XDG_CONFIG_HOME", old);
}

void TestReadingSettings::missingFileGivesDefaults()
{
    const ReadingSettingsRead read = ReadingSettingsFile(m_folder.filePath(QStringLiteral("none/velmora.conf"))).read();
    QCOMPARE(read.settings, ReadingSettings());
    QCOMPARE(read.settings.textSize, 100);
    QVERIFY(!read.settings.nightView.has_value());
    QVERIFY(read.problems.isEmpty());
}

void TestReadingSettings::roundTrip_data()
{
    QTest::addColumn<int>("textSize");
    QTest::addColumn<int>("night"); // -1: not chosen
    QTest::newRow("larger, night") << 150 << 1;
    QTest::newRow("smallest, day chosen") << 50 << 0;
    QTest::newRow("largest, not chosen") << 300 << -1;
}

void TestReadingSettings::roundTrip()
{
    QFETCH(int, textSize);
    QFETCH(int, night);
    const QString name = m_folder.filePath(QStringLiteral("round/deeper/velmora.conf"));
    QFile::remove(name);
    ReadingSettings settings;
    settings.textSize = textSize;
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
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("textSize");
    QTest::addColumn<int>("night"); // -1: not chosen
    QTest::addColumn<QString>("problem");

    QByteArray random;
    for (int i = 0; i < 512; ++i)
        random.append(char((i * 151 + 7) % 256));
    QTest::newRow("random bytes") << random << 100 << -1 << "not a settings file";
    QTest::newRow("unknown key beside good ones") << QByteArray("[Reading]\nTextSize=125\nNightView=true\nColour=red\n")
                                                  << 125 << 1 << "Reading/Colour is no setting";
    QTest::newRow("size too large") << QByteArray("[Reading]\nTextSize=900\nNightView=false\n") << 100 << 0
                                    << "TextSize 900 is not between 50 and 300";
    QTest::newRow("size too small") << QByteArray("[Reading]\nTextSize=10\n") << 100 << -1
                                    << "TextSize 10 is not between 50 and 300";
    QTest::newRow("size not a number") << QByteArray("[Reading]\nTextSize=large\n") << 100 << -1
                                       << "TextSize is not a number";
    QTest::newRow("size a list") << QByteArray("[Reading]\nTextSize=100, 200\n") << 100 << -1
                                 << "TextSize is not a number";
    QTest::newRow("night not a truth value") << QByteArray("[Reading]\nTextSize=80\nNightView=perhaps\n") << 80 << -1
                                             << "NightView is neither true nor false";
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
    QCOMPARE(read.settings.nightView.has_value(), night >= 0);
    if (night >= 0)
        QCOMPARE(*read.settings.nightView, night == 1);
    QCOMPARE(read.problems.size(), 1);
    QVERIFY2(read.problems.first().contains(problem), qPrintable(read.problems.first()));
    // Whatever is wrong, the English is shown, in the default face.
    QCOMPARE(read.settings.translation, QString("en"));
    QCOMPARE(read.settings.arabicFace, QString("Scheherazade"));
    // The user is told in one line, naming the file.
    const QString line = settingsProblemLine(name, read.problems);
    QVERIFY(!line.contains(u'\n'));
    QVERIFY(line.contains(name));
    QVERIFY(line.contains(problem));
}

void TestReadingSettings::writeKeepsOtherKeysAndReplacesDamage()
{
    // Another key, as a later version might write, stays.
    QString name = writeFile("[Reading]\nTextSize=80\n[Other]\nKept=yes\n");
    ReadingSettings settings;
    settings.textSize = 175;
    settings.nightView = true;
    ReadingSettingsFile(name).write(settings);
    QVERIFY2(contents(name).contains("Kept=yes"), contents(name).constData());
    QCOMPARE(ReadingSettingsFile(name).read().settings, settings);

    // A file that is no settings file is replaced by one that is.
    QByteArray random;
    for (int i = 0; i < 300; ++i)
        random.append(char((i * 73 + 11) % 256));
    name = writeFile(random);
    ReadingSettingsFile(name).write(settings);
    const ReadingSettingsRead read = ReadingSettingsFile(name).read();
    QVERIFY(read.problems.isEmpty());
    QCOMPARE(read.settings, settings);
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
    QVERIFY_THROWS_EXCEPTION(EFileWriteError, ReadingSettingsFile(name).write(ReadingSettings()));
    // Reading it is no problem: there is no file.
    QVERIFY(ReadingSettingsFile(name).read().problems.isEmpty());
}

void TestReadingSettings::textSizeSteps_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("stepped");
    QTest::newRow("up from actual") << 100 << 1 << 110;
    QTest::newRow("down from actual") << 100 << -1 << 90;
    QTest::newRow("up to largest") << 250 << 1 << 300;
    QTest::newRow("up at largest") << 300 << 1 << 300;
    QTest::newRow("down to smallest") << 67 << -1 << 50;
    QTest::newRow("down at smallest") << 50 << -1 << 50;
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

QTEST_GUILESS_MAIN(TestReadingSettings)
#include "tst_readingsettings.moc"
