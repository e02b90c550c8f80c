// Lookup of embedded resources, reading them as lines, splitting verse
// records into fields, and how res: addresses resolve.

#include "ResSchemeHandler.h"
#include "ResourceStore.h"
#include "VerseRecords.h"

#include <QTest>

using namespace ResourceStore;

// Qt Test runs a test function once per row of the slot with the same name plus _data, and QFETCH
// finds a column by its name and type, so both must change together. The class has no data
// members, so a test can run alone or in another order.
class TestResourceStore : public QObject
{
    Q_OBJECT

private slots:
    // Fields count from 1. An empty result stands both for a field that is empty ("7||alpha",
    // field 2) and for a number outside the line (0, -1 or 4 of 3), so a caller cannot tell the
    // two apart.
    void extractField_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("n");
        QTest::addColumn<QByteArray>("field");
        QTest::newRow("chapter") << QByteArray("7|3|alpha beta") << 1 << QByteArray("7");
        QTest::newRow("verse") << QByteArray("7|3|alpha beta") << 2 << QByteArray("3");
        QTest::newRow("text") << QByteArray("7|3|alpha beta") << 3 << QByteArray("alpha beta");
        QTest::newRow("past the last") << QByteArray("7|3|alpha beta") << 4 << QByteArray();
        QTest::newRow("field 0") << QByteArray("7|3|alpha beta") << 0 << QByteArray();
        QTest::newRow("negative") << QByteArray("7|3|alpha beta") << -1 << QByteArray();
        // A separator inside the text has no escape: field 3 of "7|3|alpha|beta" is just "alpha",
        // and the rest is reached only as field 4.
        QTest::newRow("inner separator cuts") << QByteArray("7|3|alpha|beta") << 3 << QByteArray("alpha");
        QTest::newRow("after inner separator") << QByteArray("7|3|alpha|beta") << 4 << QByteArray("beta");
        QTest::newRow("two fields: second") << QByteArray("7|alpha") << 2 << QByteArray("alpha");
        QTest::newRow("two fields: third") << QByteArray("7|alpha") << 3 << QByteArray();
        QTest::newRow("empty middle") << QByteArray("7||alpha") << 2 << QByteArray();
        QTest::newRow("after empty middle") << QByteArray("7||alpha") << 3 << QByteArray("alpha");
        QTest::newRow("empty line 1") << QByteArray() << 1 << QByteArray();
        QTest::newRow("empty line 2") << QByteArray() << 2 << QByteArray();
        QTest::newRow("bar alone 1") << QByteArray("|") << 1 << QByteArray();
        QTest::newRow("bar alone 2") << QByteArray("|") << 2 << QByteArray();
        QTest::newRow("trailing blank kept") << QByteArray("7|3|alpha ") << 3 << QByteArray("alpha ");
        // Bytes above 0x7F must come through unchanged, so the field is compared as bytes and not
        // as decoded text.
        QTest::newRow("8-bit bytes kept") << QByteArray("7|3|caf\xE9\xAD|x") << 3 << QByteArray("caf\xE9\xAD");
    }

    void extractField()
    {
        QFETCH(QByteArray, line);
        QFETCH(int, n);
        QFETCH(QByteArray, field);
        // A null QByteArray equals an empty one, so rows that expect QByteArray() match an empty
        // std::string.
        QCOMPARE(QByteArray::fromStdString(ExtractField(line.toStdString(), '|', n)), field);
    }

    void splitLines_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QList<QByteArray>>("lines");
        QTest::newRow("CR LF") << QByteArray("a\r\nb\r\nc") << QList<QByteArray>{"a", "b", "c"};
        QTest::newRow("lone CR") << QByteArray("a\rb") << QList<QByteArray>{"a", "b"};
        QTest::newRow("lone LF") << QByteArray("a\nb") << QList<QByteArray>{"a", "b"};
        // CR LF is one line end only in that order. Here LF ends "a", then CR ends an empty line
        // before "b".
        QTest::newRow("LF CR is two ends") << QByteArray("a\n\rb") << QList<QByteArray>{"a", "", "b"};
        QTest::newRow("empty line kept") << QByteArray("a\r\n\r\nb") << QList<QByteArray>{"a", "", "b"};
        QTest::newRow("final line end adds no line") << QByteArray("a\r\nb\r\n") << QList<QByteArray>{"a", "b"};
        QTest::newRow("last line without end") << QByteArray("a\r\nlast") << QList<QByteArray>{"a", "last"};
        // The explicit length carries the bytes past the NUL into the array; without it the
        // constructor would stop there and the row would prove nothing. "b" still counts as a
        // line, although NUL and not a line end closes it.
        QTest::newRow("stops at NUL") << QByteArray("a\r\nb\0c\r\nd", 10) << QList<QByteArray>{"a", "b"};
        QTest::newRow("empty text") << QByteArray() << QList<QByteArray>{};
    }

    void splitLines()
    {
        QFETCH(QByteArray, text);
        QFETCH(QList<QByteArray>, lines);
        QList<QByteArray> got;
        // The qualified name is needed because this class has its own splitLines slot, which hides
        // the function that the using directive brings in. The view is given its size so that an
        // embedded NUL reaches the function.
        for (const std::string &line :
             ResourceStore::splitLines(std::string_view(text.constData(), std::size_t(text.size()))))
            got.append(QByteArray::fromStdString(line));
        QCOMPARE(got, lines);
    }

    // Only the first bytes are compared, enough to tell the resources apart. RT_HTML names a place
    // in the store, not a format: pages, RTF, a style sheet and the verse index all lie under it.
    void lookupIgnoresAsciiCase_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("startsWith");
        QTest::newRow("s0") << RT_HTML << QByteArray("s0") << QByteArray("<html>");
        QTest::newRow("S0") << RT_HTML << QByteArray("S0") << QByteArray("<html>");
        QTest::newRow("i114") << RT_HTML << QByteArray("i114") << QByteArray("{\\rtf1");
        QTest::newRow("search") << RT_HTML << QByteArray("search") << QByteArray("1|1|");
        QTest::newRow("style_css") << RT_HTML << QByteArray("style_css") << QByteArray("BODY\r\n{");
        QTest::newRow("left_header_GIF") << RT_IMAGE << QByteArray("left_header_GIF") << QByteArray("GIF89a");
        // The resource begins with the JPEG signature FF D8 FF despite its name, so a name must
        // not be used to tell the format.
        QTest::newRow("Main_Gif") << RT_IMAGE << QByteArray("Main_Gif") << QByteArray("\xFF\xD8\xFF");
    }

    void lookupIgnoresAsciiCase()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, startsWith);
        const QByteArray data = load(type, name.toStdString());
        QVERIFY2(data.startsWith(startsWith), data.left(20).constData());
    }

    // Type and name must both match: bism_gif exists as an image but not as a page, and s0 the
    // other way round. A name holding path parts must find nothing either.
    void missingResourceNamesItself_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("beyond the last chapter") << RT_HTML << QByteArray("s115");
        QTest::newRow("image asked as page") << RT_HTML << QByteArray("bism_gif");
        QTest::newRow("page asked as image") << RT_IMAGE << QByteArray("s0");
        QTest::newRow("path out of the store") << RT_HTML << QByteArray("../2110/2057/BISM_GIF");
        QTest::newRow("non-ASCII letter") << RT_HTML << QByteArray("s\xE9");
        QTest::newRow("empty") << RT_HTML << QByteArray();
        QTest::newRow("unknown type") << 10 << QByteArray("s0");
    }

    void missingResourceNamesItself()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, name);
        // The same absence shows in two ways: find gives a result that tests false, load throws.
        QVERIFY(!find(type, name.toStdString()));
        try {
            load(type, name.toStdString());
            QFAIL("a missing resource was loaded");
        } catch (const ResourceNotFound &error) {
            // The message repeats the name as the caller spelt it, as in "Resource s115 not
            // found". For the empty name nothing stands between the two blanks.
            QCOMPARE(QByteArray(error.what()), "Resource " + name + " not found");
        }
    }

    // The exact count catches a lost last line as well as an extra empty one, and the first and
    // last records show that the order is kept.
    void verseIndexReadsAsLines()
    {
        const std::vector<std::string> lines = readLines("search");
        QCOMPARE(lines.size(), std::size_t(6236));
        QCOMPARE(QByteArray::fromStdString(lines.front()).left(4), QByteArray("1|1|"));
        QVERIFY(QByteArray::fromStdString(lines.back()).startsWith("114|6|"));
    }

    void resAddresses_data()
    {
        // A bare string literal streamed into a row becomes a QString, which suits this column;
        // the byte columns need QByteArray written out.
        QTest::addColumn<QString>("address");
        QTest::addColumn<QByteArray>("startsWith"); // empty: not served
        QTest::newRow("home page") << "res://Velmora.exe/s0" << QByteArray("<html>");
        QTest::newRow("last chapter") << "res://Velmora.exe/s114" << QByteArray("<html>");
        // QUrl lowers the case of the host by itself but leaves the path alone, so "S1" is found
        // only because the lookup ignores case.
        QTest::newRow("module name in any case") << "res://VELMORA.EXE/S1" << QByteArray("<html>");
        QTest::newRow("style sheet") << "res://Velmora.exe/style_css" << QByteArray("BODY");
        // An address carries no resource type, so resolve has to find an image through the same
        // form of address as a page.
        QTest::newRow("picture after pages") << "res://Velmora.exe/bism_gif" << QByteArray("GIF89a");
        QTest::newRow("another module") << "res://Other.exe/s0" << QByteArray();
        QTest::newRow("nested path") << "res://Velmora.exe/x/s0" << QByteArray();
        // Decoded, this path would be the name "../2110/2057/BISM_GIF", which the store must not
        // serve.
        QTest::newRow("escaped slash") << "res://Velmora.exe/..%2F2110%2F2057%2FBISM_GIF" << QByteArray();
        QTest::newRow("no name") << "res://Velmora.exe/" << QByteArray();
        QTest::newRow("unknown name") << "res://Velmora.exe/s115" << QByteArray();
        QTest::newRow("another scheme") << "file://Velmora.exe/s0" << QByteArray();
        // The pictures drawn at twice the size, for screens of twice the density.
        QTest::newRow("picture at twice the size") << "res://Velmora.exe/main_gif@2x" << QByteArray("\xFF\xD8\xFF");
        QTest::newRow("at twice the size, any case") << "res://Velmora.exe/LEFT_HEADER_GIF@2X" << QByteArray("GIF89a");
        // s0 exists, yet s0@2x is not served: the suffix may not simply be dropped to fall back on
        // the plain resource. The same holds for @3x on a picture.
        QTest::newRow("a page has no such drawing") << "res://Velmora.exe/s0@2x" << QByteArray();
        QTest::newRow("nor any other density") << "res://Velmora.exe/main_gif@3x" << QByteArray();
        QTest::newRow("nor a bare suffix") << "res://Velmora.exe/@2x" << QByteArray();
    }

    void resAddresses()
    {
        QFETCH(QString, address);
        QFETCH(QByteArray, startsWith);
        const auto data = ResSchemeHandler::resolve(QUrl(address));
        // Any data starts with an empty prefix, so an empty expectation could check nothing; it is
        // used to mean "not served" instead. A served row therefore needs a prefix that is not
        // empty.
        if (startsWith.isEmpty()) {
            QVERIFY(!data);
        } else {
            // QVERIFY returns from the test on failure, so the result is not dereferenced below
            // when nothing was resolved.
            QVERIFY(data);
            QVERIFY(data->startsWith(startsWith));
        }
    }

    // contentTypeOf is given the data alone, never the name or the address. That is why main_gif,
    // whose bytes begin FF D8 FF, comes out as image/jpeg.
    void contentTypeFollowsTheData_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("contentType");
        QTest::newRow("page") << QByteArray("s2") << QByteArray("text/html");
        QTest::newRow("style sheet") << QByteArray("style_css") << QByteArray("text/css");
        QTest::newRow("introduction") << QByteArray("i0") << QByteArray("text/rtf");
        QTest::newRow("verse index") << QByteArray("search") << QByteArray("text/plain");
        QTest::newRow("GIF picture") << QByteArray("middle_header_gif") << QByteArray("image/gif");
        QTest::newRow("JPEG under a GIF name") << QByteArray("main_gif") << QByteArray("image/jpeg");
    }

    void contentTypeFollowsTheData()
    {
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, contentType);
        const auto data =
            ResSchemeHandler::resolve(QUrl(QStringLiteral("res://Velmora.exe/") + QString::fromLatin1(name)));
        QVERIFY(data);
        QCOMPARE(ResSchemeHandler::contentTypeOf(*data), contentType);
    }
};

// These tests handle only bytes, strings and addresses, so an application object without a GUI is
// enough.
QTEST_GUILESS_MAIN(TestResourceStore)
#include "tst_resourcestore.moc"
