// The desktop's preference for a dark look, as the desktop portal answers
// it over the session bus: a portal of the test's own, on a connection of its
// own, answers each row's value as it is, and the program's question is put
// over the real bus (dbus-run-session), so the answer arrives as QtDBus
// delivers it.

#include "DesktopAppearance.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QTest>

namespace {

// The portal's settings, answering the appearance setting with whatever
// answer holds, in whatever type and nesting it has.
class FakePortal : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    QVariant answer;
    int asked = 0;

public slots:
    void Read(const QString &nameSpace, const QString &key)
    {
        ++asked;
        setDelayedReply(true);
        if (nameSpace == QLatin1String("org.freedesktop.appearance") && key == QLatin1String("color-scheme"))
            connection().send(message().createReply(answer));
        else
            connection().send(message().createErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"),
                                                         QStringLiteral("no such setting")));
    }
};

// A value inside a variant, as a 'v' argument carries it.
QVariant inVariant(const QVariant &value)
{
    return QVariant::fromValue(QDBusVariant(value));
}

} // namespace

class TestDesktopAppearance : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void onlyTheDocumentedAnswerCounts_data();
    void onlyTheDocumentedAnswerCounts();

private:
    QDBusConnection m_portalBus{QString()};
    FakePortal m_portal;
};

void TestDesktopAppearance::initTestCase()
{
    m_portalBus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("portal"));
    QVERIFY2(m_portalBus.isConnected(), "the test needs a session bus");
    QVERIFY(m_portalBus.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &m_portal,
                                       QDBusConnection::ExportAllSlots));
    QVERIFY(m_portalBus.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));
}

void TestDesktopAppearance::cleanupTestCase()
{
    m_portalBus.unregisterService(QStringLiteral("org.freedesktop.portal.Desktop"));
    QDBusConnection::disconnectFromBus(QStringLiteral("portal"));
}

void TestDesktopAppearance::onlyTheDocumentedAnswerCounts_data()
{
    QTest::addColumn<QVariant>("answer");
    // "dark", "light", or "none" for no preference.
    QTest::addColumn<QString>("preference");

    // The documented type, uint32, inside the two variants Read answers
    // with, or the one ReadOne answers with.
    QTest::newRow("prefer dark, as Read answers") << inVariant(inVariant(1u)) << "dark";
    QTest::newRow("prefer light, as Read answers") << inVariant(inVariant(2u)) << "light";
    QTest::newRow("no preference") << inVariant(inVariant(0u)) << "none";
    QTest::newRow("a value not documented") << inVariant(inVariant(3u)) << "none";
    QTest::newRow("prefer dark, as ReadOne answers") << inVariant(1u) << "dark";
    QTest::newRow("prefer light, as ReadOne answers") << inVariant(2u) << "light";
    // The same number in another type.
    QTest::newRow("the string \"1\"") << inVariant(inVariant(QStringLiteral("1"))) << "none";
    QTest::newRow("the string \"1\", one variant") << inVariant(QStringLiteral("1")) << "none";
    QTest::newRow("a boolean") << inVariant(inVariant(true)) << "none";
    QTest::newRow("an int32") << inVariant(inVariant(1)) << "none";
    QTest::newRow("an int64") << inVariant(inVariant(qlonglong(1))) << "none";
    QTest::newRow("a uint64") << inVariant(inVariant(qulonglong(1))) << "none";
    QTest::newRow("a byte") << inVariant(inVariant(QVariant::fromValue(uchar(1)))) << "none";
    QTest::newRow("a double") << inVariant(inVariant(1.0)) << "none";
    // Deeper than documented, or not in a variant.
    QTest::newRow("three variants deep") << inVariant(inVariant(inVariant(1u))) << "none";
    QTest::newRow("four variants deep") << inVariant(inVariant(inVariant(inVariant(2u)))) << "none";
    QTest::newRow("no variant") << QVariant(1u) << "none";
}

void TestDesktopAppearance::onlyTheDocumentedAnswerCounts()
{
    QFETCH(QVariant, answer);
    QFETCH(QString, preference);
    m_portal.answer = answer;
    m_portal.asked = 0;

    QObject context;
    bool answered = false;
    std::optional<bool> prefersDark;
    askDesktopPrefersDark(&context, [&](std::optional<bool> given) {
        answered = true;
        prefersDark = given;
    });
    QTRY_VERIFY(answered);
    // The portal answered it, not the bus for want of one.
    QCOMPARE(m_portal.asked, 1);
    const QString given = !prefersDark ? QStringLiteral("none")
        : *prefersDark                 ? QStringLiteral("dark")
                                       : QStringLiteral("light");
    QCOMPARE(given, preference);
}

QTEST_GUILESS_MAIN(TestDesktopAppearance)

#include "tst_desktopappearance.moc"
