// Text as the program keeps it: trimming of 8-bit and widget text, the
// Windows-1252 codec and the reading of typed numbers.

#include "Cp1252.h"
#include "IntegerValue.h"
#include "Trim.h"

#include <QTest>

#include <stdexcept>

namespace {

// Bytes 0x80 to 0x9F as the Windows-1252 code page assigns them (from
// Microsoft's published table; 0 where the byte is unassigned).
constexpr char16_t WindowsUpperControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// The character the code page gives byte b: the table above for 0x80 to
// 0x9F (an unassigned byte stands for the C1 control of its value, as
// Windows decodes it), and the same value below and above.
char16_t windowsCharacter(int b)
{
    if (b < 0x80 || b > 0x9F)
        return char16_t(b);
    const char16_t assigned = WindowsUpperControls[b - 0x80];
    return assigned ? assigned : char16_t(b);
}

} // namespace

class TestText : public QObject
{
    Q_OBJECT

private slots:
    void trim_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("trimmed");
        QTest::newRow("blanks at both ends") << QByteArray("  12 ") << QByteArray("12");
        QTest::newRow("control characters") << QByteArray("\t\r\n\x01"
                                                          "7\x1f")
                                            << QByteArray("7");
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

    void codecDecodesEveryByteAsTheCodePage()
    {
        for (int b = 0; b < 256; ++b) {
            const char byte = char(b);
            const QString decoded = Cp1252::toUnicode(std::string_view(&byte, 1));
            QCOMPARE(decoded.size(), 1);
            QVERIFY2(
                decoded.front().unicode() == windowsCharacter(b),
                qPrintable(
                    QStringLiteral("byte 0x%1 decoded as U+%2").arg(b, 2, 16).arg(decoded.front().unicode(), 4, 16)));
            // And back to the same byte.
            QCOMPARE(Cp1252::fromUnicode(decoded), std::optional<std::string>(std::string(1, byte)));
        }
    }

    void codecEncodes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes"); // empty with lossy set: not encodable
        QTest::addColumn<QByteArray>("lossy");
        QTest::newRow("ASCII") << QStringLiteral("Al-Qur'an") << QByteArray("Al-Qur'an") << QByteArray("Al-Qur'an");
        QTest::newRow("letters of the catalogue")
            << QString::fromUtf8("Âl-'Imrân Yâ\u00ADSîn") << QByteArray("\xC2l-'Imr\xE2n Y\xE2\xADS\xEEn")
            << QByteArray("\xC2l-'Imr\xE2n Y\xE2\xADS\xEEn");
        QTest::newRow("euro sign and dashes")
            << QString::fromUtf8("€ – —") << QByteArray("\x80 \x96 \x97") << QByteArray("\x80 \x96 \x97");
        QTest::newRow("a letter outside the page") << QString::fromUtf8("Āb") << QByteArray() << QByteArray("?b");
        QTest::newRow("Arabic") << QString::fromUtf8("ٱلله") << QByteArray() << QByteArray("????");
        QTest::newRow("a character outside the BMP is one stand-in")
            << QString::fromUtf8("a😀b") << QByteArray() << QByteArray("a?b");
    }

    void codecEncodes()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, lossy);
        const std::optional<std::string> encoded = Cp1252::fromUnicode(text);
        if (bytes.isEmpty())
            QVERIFY(!encoded);
        else
            QCOMPARE(QByteArray::fromStdString(encoded.value_or("<none>")), bytes);
        QCOMPARE(QByteArray::fromStdString(Cp1252::fromUnicodeLossy(text)), lossy);
    }

    void integerValue_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("value");
        QTest::newRow("digits") << "286" << true << 286;
        QTest::newRow("leading zeros") << "007" << true << 7;
        QTest::newRow("plus sign") << "+12" << true << 12;
        QTest::newRow("minus sign") << "-3" << true << -3;
        QTest::newRow("largest int") << "2147483647" << true << 2147483647;
        QTest::newRow("smallest int") << "-2147483648" << true << int(-2147483647 - 1);
        QTest::newRow("one past the largest") << "2147483648" << false << 0;
        QTest::newRow("empty") << "" << false << 0;
        QTest::newRow("sign alone") << "-" << false << 0;
        QTest::newRow("blank before") << " 1" << false << 0;
        QTest::newRow("letter after") << "1a" << false << 0;
        QTest::newRow("two signs") << "+-1" << false << 0;
        QTest::newRow("Arabic-Indic digits") << QString::fromUtf8("٢٥٥") << false << 0;
        QTest::newRow("fullwidth digits") << QString::fromUtf8("１２") << false << 0;
    }

    void integerValue()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(int, value);
        if (valid) {
            QCOMPARE(::integerValue(text), value);
            return;
        }
        try {
            ::integerValue(text);
            QFAIL("a text that is no number was read as one");
        } catch (const std::invalid_argument &error) {
            // The text quoted, a question mark for each character the code
            // page lacks.
            QString quoted = text;
            for (QChar &c : quoted) {
                if (c.unicode() > 0xFF)
                    c = u'?';
            }
            QCOMPARE(QString::fromLatin1(error.what()),
                     u'\'' + quoted + QStringLiteral("' is not a valid integer value"));
        }
    }
};

QTEST_APPLESS_MAIN(TestText)

#include "tst_text.moc"
