// Text as the program keeps it: trimming of 8-bit and widget text.

#include "Trim.h"

#include <QTest>

class TestText : public QObject
{
    Q_OBJECT

private slots:
    void trim_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("trimmed");
        QTest::newRow("blanks at both ends") << QByteArray("  12 ") << QByteArray("12");
        QTest::newRow("control characters") << QByteArray("\t\r\n\x01" "7\x1f") << QByteArray("7");
        QTest::newRow("inner blanks stay") << QByteArray(" a b ") << QByteArray("a b");
        QTest::newRow("no-break space stays") << QByteArray("\xa0x\xa0") << QByteArray("\xa0x\xa0");
        QTest::newRow("letters above 127 stay") << QByteArray("\xe2 ") << QByteArray("\xe2");
        QTest::newRow("only blanks") << QByteArray(" \t ") << QByteArray();
        QTest::newRow("empty") << QByteArray() << QByteArray();
    }

    void trim()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, trimmed);
        const std::string_view bytes = Trim(std::string_view(text.constData(), text.size()));
        QCOMPARE(QByteArray(bytes.data(), qsizetype(bytes.size())), trimmed);
        // The same on widget text, where the Latin-1 range maps one to one.
        QCOMPARE(Trim(QString::fromLatin1(text)).toString(), QString::fromLatin1(trimmed));
    }
};

QTEST_APPLESS_MAIN(TestText)

#include "tst_text.moc"
