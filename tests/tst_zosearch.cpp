// The pattern matcher: its scan, traced by hand on small texts, and checked
// against a plain scan on every line of the verse index.

#include "ResourceStore.h"
#include "ZoSearch.h"

#include <QTest>

#include <algorithm>
#include <string>
#include <vector>

using Positions = std::vector<int>;
// Lets a QVariant hold the list, which the "expected" column and its QFETCH rely on. The macro has
// to stand at global scope, outside the unnamed namespace below.
Q_DECLARE_METATYPE(Positions)

namespace {

// Every position the matcher reports for the text: SetText's result, then
// FindNext's while AtEnd is false, zeros left out.
Positions scan(TTZoSearch &matcher, const std::string &text)
{
    Positions positions;
    // The loop has no condition of its own because a position must be kept before AtEnd is asked.
    // With "a" in "aa", FindNext returns 2 and AtEnd is already true; testing AtEnd first would
    // lose that match.
    for (int position = matcher.SetText(text);; position = matcher.FindNext()) {
        if (position != 0)
            positions.push_back(position);
        if (matcher.AtEnd())
            break;
    }
    return positions;
}

// Folds by value and not by locale: 'a' (0x61) becomes 'A' (0x41), and bytes from 0x80 up fail the
// range test whether char is signed or not.
std::string upperAscii(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return (c >= 'a' && c <= 'z') ? char(c - 0x20) : c; });
    return text;
}

// The matches a plain left-to-right search gives, each one starting after the
// end of the one before.
Positions plainScan(const std::string &pattern, const std::string &text)
{
    const std::string upperPattern = upperAscii(pattern);
    const std::string upperText = upperAscii(text);
    Positions positions;
    // Resuming at the end of the match rules out overlaps: "aa" in "aaaaa" is found at offsets 0
    // and 2, reported as 1 and 3. The pattern must not be empty, since the search would then never
    // move on.
    for (std::size_t at = upperText.find(upperPattern); at != std::string::npos;
         at = upperText.find(upperPattern, at + upperPattern.size()))
        positions.push_back(int(at) + 1);
    return positions;
}

} // namespace

class TestZoSearch : public QObject
{
    Q_OBJECT

private slots:
    void matches_data();
    void matches();
    void atEndDoesNotLookAhead();
    void foundLastsUntilNextText();
    void caseOfPatternDoesNotMatter();
    void emptyPatternFindsNothing();
    void agreesWithPlainScanOnVerseIndex();
};

void TestZoSearch::matches_data()
{
    // Bytes and not QString, so that values above 0x7F reach the matcher without any conversion.
    QTest::addColumn<QByteArray>("pattern");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<Positions>("expected");

    QTest::newRow("inside, other case") << QByteArray("anna") << QByteArray("xANNAx") << Positions{2};
    QTest::newRow("last byte is text's last") << QByteArray("anna") << QByteArray("xanna") << Positions{2};
    QTest::newRow("at the start") << QByteArray("anna") << QByteArray("annax") << Positions{1};
    // Both "bana" and "nana" end in the pattern's last byte, yet neither is a match.
    QTest::newRow("shift after failed compare") << QByteArray("anna") << QByteArray("banana") << Positions{};
    QTest::newRow("one byte, each occurrence") << QByteArray("a") << QByteArray("aa") << Positions{1, 2};
    QTest::newRow("no overlapping matches") << QByteArray("aa") << QByteArray("aaaaa") << Positions{1, 3};
    QTest::newRow("text equal to pattern") << QByteArray("abc") << QByteArray("ABC") << Positions{1};
    QTest::newRow("text shorter than pattern") << QByteArray("abcd") << QByteArray("abc") << Positions{};
    QTest::newRow("empty text") << QByteArray("a") << QByteArray("") << Positions{};
    // 0xE9 and 0xC9 lie 0x20 apart, just as 'a' and 'A' do, but must stay different.
    QTest::newRow("accented letters not folded") << QByteArray("\xE9") << QByteArray("\xC9\xC9") << Positions{};
    QTest::newRow("accented letter matches itself")
        << QByteArray("caf\xE9") << QByteArray("CAF\xE9 caf\xC9") << Positions{1};
    // '{' is 0x20 above '[', so folding without a check for letters would also report position 1.
    QTest::newRow("only a-z folded") << QByteArray("[") << QByteArray("{[") << Positions{2};
    // The match at 1 uses up bytes 1 to 4, so the overlapping one at 3 is passed over and the next
    // starts at 8.
    QTest::newRow("repeated last byte") << QByteArray("abab") << QByteArray("ababab abab") << Positions{1, 8};
    QTest::newRow("separator and digits") << QByteArray("2|25") << QByteArray("2|25|2|25") << Positions{1, 6};
    // Where char is signed these bytes are negative, so they test that a table lookup treats them
    // as unsigned.
    QTest::newRow("high bytes in the table")
        << QByteArray("\xAD\x85") << QByteArray("a\xAD\x85\xAD\x85") << Positions{2, 4};
}

void TestZoSearch::matches()
{
    QFETCH(QByteArray, pattern);
    QFETCH(QByteArray, text);
    QFETCH(Positions, expected);

    TTZoSearch matcher;
    matcher.SetPattern(pattern.toStdString());
    // Must come before the checks below, which describe a matcher whose scan has run to its end.
    QCOMPARE(scan(matcher, text.toStdString()), expected);
    QCOMPARE(matcher.Found(), !expected.empty());
    QVERIFY(matcher.AtEnd());
    QCOMPARE(matcher.FindNext(), 0);
}

void TestZoSearch::atEndDoesNotLookAhead()
{
    TTZoSearch matcher;
    matcher.SetPattern("aa");
    QCOMPARE(matcher.SetText("aaaaa"), 1);
    QVERIFY(!matcher.AtEnd());
    QCOMPARE(matcher.FindNext(), 3);
    // One byte is left after the second match: too short for the pattern,
    // but AtEnd only knows once a FindNext has failed on it.
    QVERIFY(!matcher.AtEnd());
    QCOMPARE(matcher.FindNext(), 0);
    QVERIFY(matcher.AtEnd());

    matcher.SetPattern("a");
    QCOMPARE(matcher.SetText("aa"), 1);
    QVERIFY(!matcher.AtEnd());
    QCOMPARE(matcher.FindNext(), 2);
    // The match at 2 ends on the text's last byte, so AtEnd is true together with a nonzero
    // result.
    QVERIFY(matcher.AtEnd());
    QCOMPARE(matcher.FindNext(), 0);

    matcher.SetPattern("abcd");
    QCOMPARE(matcher.SetText("abc"), 0);
    QVERIFY(matcher.AtEnd());
}

void TestZoSearch::foundLastsUntilNextText()
{
    TTZoSearch matcher;
    matcher.SetPattern("ab");
    QCOMPARE(matcher.SetText("xab"), 2);
    QCOMPARE(matcher.FindNext(), 0);
    // Found speaks for the whole text, not for the latest call: it stays true after FindNext has
    // returned 0.
    QVERIFY(matcher.Found());
    QCOMPARE(matcher.SetText("xyz"), 0);
    QVERIFY(!matcher.Found());
    // The same text again is a fresh scan.
    QCOMPARE(matcher.SetText("xab"), 2);
    QCOMPARE(matcher.SetText("xab"), 2);
    QVERIFY(matcher.Found());
}

void TestZoSearch::caseOfPatternDoesNotMatter()
{
    const std::vector<std::string> texts = {"anna", "xANNAx", "banana", "nannannA", "AnNaNnA anna"};
    for (const std::string &text : texts) {
        Positions expected;
        // "anna" has to come first, as its result becomes the expected value for the other two
        // spellings.
        for (const char *pattern : {"anna", "ANNA", "AnNa"}) {
            TTZoSearch matcher;
            matcher.SetPattern(pattern);
            const Positions found = scan(matcher, text);
            // The std::string makes this a comparison of characters; two plain char pointers would
            // be compared by address.
            if (pattern == std::string("anna"))
                expected = found;
            QCOMPARE(found, expected);
        }
        // Three spellings could agree on a wrong answer, so the plain scan settles it. In
        // "nannannA" it gives only 2, because the match at 5 shares a letter with the first.
        QCOMPARE(expected, plainScan("anna", text));
    }
}

void TestZoSearch::emptyPatternFindsNothing()
{
    TTZoSearch matcher;
    matcher.SetPattern("");
    QCOMPARE(matcher.SetText("abc"), 0);
    QVERIFY(matcher.AtEnd());
    QVERIFY(!matcher.Found());

    // After a real pattern, too: the old table stays but nothing is matched.
    matcher.SetPattern("b");
    matcher.SetPattern("");
    QCOMPARE(matcher.SetText("bbb"), 0);
    QCOMPARE(matcher.FindNext(), 0);
    QVERIFY(matcher.AtEnd());
    QVERIFY(!matcher.Found());
}

void TestZoSearch::agreesWithPlainScanOnVerseIndex()
{
    const std::vector<std::string> lines = ResourceStore::readLines("search");
    // Stops the test if the index loads empty or far too short, when agreement would prove little.
    QVERIFY(lines.size() > 6000);
    const std::vector<std::string> patterns = {
        "the",
        "Allah",
        "LORD OF",
        "a",
        "7",
        "|",
        "2|25",
        "|1|",
        "e ",
        "'s",
        ".",
        "mercy",
        "righteous",
        "zzq",
        "abraham and",
        ", and",
        "(",
        "oo",
        "those who believe",
    };
    // One matcher serves all patterns and lines, so anything left over from an earlier scan would
    // show up as a mismatch.
    TTZoSearch matcher;
    for (const std::string &pattern : patterns) {
        int linesWithMatch = 0;
        for (const std::string &line : lines) {
            matcher.SetPattern(pattern);
            const Positions expected = plainScan(pattern, line);
            // QFAIL leaves the test at the first difference, naming the pattern and the line.
            if (scan(matcher, line) != expected || matcher.Found() != !expected.empty())
                QFAIL(qPrintable(
                    QStringLiteral("'%1' in '%2'").arg(QString::fromLatin1(pattern), QString::fromLatin1(line))));
            linesWithMatch += !expected.empty();
        }
        // Every pattern but the made-up one occurs somewhere, so the
        // comparison covered matches and not only misses.
        QVERIFY2((linesWithMatch > 0) == (pattern != "zzq"), pattern.c_str());
    }
}

// Creates no application object, so tests added here can't use anything that needs one.
QTEST_APPLESS_MAIN(TestZoSearch)
#include "tst_zosearch.moc"
