// The rich-text reader: the verse viewer's documents with their highlights,
// every embedded introduction, the RTF syntax a reader meets, the plain-text
// fallback, unreadable devices, and malformed input that must neither crash
// nor hang.

#include "ResourceStore.h"
#include "RichText.h"

#include <QBuffer>
#include <QRegularExpression>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QThread>

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

using namespace Qt::StringLiterals;

namespace {

// Bytes as written, NULs included.
template <std::size_t N>
QByteArray raw(const char (&text)[N])
{
    // N counts the terminator the compiler adds, so N - 1 is the text. raw("a\0b") holds 3 bytes,
    // where QByteArray("a\0b") would hold 1.
    return QByteArray(text, qsizetype(N - 1));
}

// The size travels with the pointer, so bytes after a NUL reach the reader too. The view borrows
// from bytes and is good only for the length of this call.
void load(QTextDocument &document, const QByteArray &bytes)
{
    loadRichText(document, std::string_view(bytes.constData(), std::size_t(bytes.size())));
}

// The paragraphs as the document holds them; toPlainText would turn no-break
// spaces and line breaks into ordinary spaces and line ends.
QStringList paragraphs(const QTextDocument &document)
{
    QStringList texts;
    // Even an empty document has one block, so the list holds at least one text; rows for empty
    // input expect one empty string, not an empty list.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        texts.append(block.text());
    return texts;
}

// Builds and drops its own document and touches nothing shared, which lets
// deepNestingReadsWithoutRecursion call it on another thread. Paragraphs are joined by line ends,
// so n paragraphs give n - 1 of them.
QString shown(const QByteArray &bytes)
{
    QTextDocument document;
    load(document, bytes);
    return paragraphs(document).join(u'\n');
}

// Holds copies of text and format, so a run stays usable after the document it came from is gone.
struct Run {
    QString text;
    QTextCharFormat format;
};

// The text in runs of one character format, as the document merged them.
QList<Run> runs(const QTextDocument &document)
{
    QList<Run> all;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // Fragments end at a change of format and at the end of a block. An empty paragraph has
        // none and so gives no run; its font can be read only from the block's own character
        // format.
        for (auto it = block.begin(); !it.atEnd(); ++it)
            all.append({it.fragment().text(), it.fragment().charFormat()});
    }
    return all;
}

QString family(const QTextCharFormat &format)
{
    // A format without families gives an empty string, and several are joined by commas, so
    // comparing with one name also shows that no second family is set.
    return format.fontFamilies().toStringList().join(u',');
}

// "text|b i u #rrggbb 8pt Family", each part only when the run has it.
QString summary(const Run &run)
{
    // The order of the parts is fixed and the size is always there, so an expected string must
    // follow it exactly, as in "a|b i u 20pt Courier New".
    QStringList parts;
    if (run.format.fontWeight() == QFont::Bold)
        parts << u"b"_s;
    if (run.format.fontItalic())
        parts << u"i"_s;
    if (run.format.fontUnderline())
        parts << u"u"_s;
    // The property is tested first because foreground() returns a default brush when none is set,
    // and its black would look like a chosen colour.
    if (run.format.hasProperty(QTextFormat::ForegroundBrush))
        parts << run.format.foreground().color().name();
    parts << QString::number(run.format.fontPointSize()) + u"pt"_s;
    if (!family(run.format).isEmpty())
        parts << family(run.format);
    return run.text + u'|' + parts.join(u' ');
}

QStringList captures(const QRegularExpression &expression, const QString &text)
{
    // Collects group 1 of each match, so an expression passed in needs a group, even an empty one
    // when only the number of matches matters.
    QStringList found;
    for (auto matches = expression.globalMatch(text); matches.hasNext();)
        found << matches.next().captured(1);
    return found;
}

// A verse viewer document as the viewer builds it around a verse's text.
QByteArray viewerDocument(const QByteArray &body)
{
    // \fs16 counts half points, so the text is 8 pt. The bare semicolon that opens the colour
    // table is entry 0, the automatic colour, which makes \cf1 the red one. The blank put after
    // the body is text, so a viewer paragraph ends in a blank.
    return "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang2057{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset222 Tahoma;}}"
           "{\\colortbl;\\red255\\green0\\blue0;}\\viewkind4\\uc1\\pard\\f0\\fs16 "
        + body + " \\par}\r\n";
}

// An introduction in the embedded ones' shape, small enough to vary.
const QByteArray IntroductionSource =
    raw("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset0 Verdana;}}\r\n"
        "{\\colortbl ;\\red128\\green128\\blue0;}\r\n"
        "\\viewkind4\\uc1\\pard\\cf1\\lang2057\\ul\\b\\f0\\fs16 Name\\cf0\\ulnone\\b0\\par\r\n"
        "This surah is named Al-Fatihah, which means \"The Opener\".\\par\r\n"
        "\\par\r\n"
        "\\cf1\\ul\\b Opening Verses\\cf0\\ulnone\\b0\\par\r\n"
        "The first verses, in the English translation:\\par\r\n"
        "1. In the name of Allah, the Entirely Merciful.\\par\r\n"
        "\\par\r\n"
        "}\r\n");

// The embedded introductions end in a NUL after the closing brace, as introductions() checks; this
// gives a made-up one the same ending. The argument is a copy, so the caller's bytes stay as they
// were.
QByteArray withNul(QByteArray bytes)
{
    return bytes.append('\0');
}

// An introduction of at least the given size, in sections of a heading and a
// paragraph: as long as the longest a chapter can have.
QByteArray longIntroduction(qsizetype size)
{
    // The last mark and the closing brace are cut off here and put back at the end, so the
    // sections land inside the RTF group and the text still ends in one empty paragraph.
    const qsizetype lastMark = IntroductionSource.lastIndexOf("\\par\r\n}");
    QByteArray source = IntroductionSource.left(lastMark);
    // Each section opens with a mark of its own, which leaves an empty paragraph before its
    // heading. The loop stops at the first section that reaches the size, so the result may be
    // somewhat longer.
    for (int section = 1; source.size() < size; ++section) {
        source += "\\par\r\n\\cf1\\ul\\b Section " + QByteArray::number(section) + "\\cf0\\ulnone\\b0\\par\r\n"
            + "In the name of Allah, the Entirely Merciful, the Most Merciful.\\par\r\n";
    }
    return withNul(source + IntroductionSource.mid(lastMark));
}

// An introduction shows olive, underlined, bold headings and plain body text,
// all in Verdana 8 pt; one paragraph per paragraph mark, so that the closing
// "\par}" leaves no empty paragraph after the last; nothing of the markup or
// of what follows the closing brace.
void checkIntroduction(const QByteArray &source)
{
    // Latin-1 turns each byte into one character, so the expressions see the markup unchanged. A
    // failed check returns from this function only, not from the test; the callers call it last,
    // so nothing of theirs runs on after a failure.
    const QString markup = QString::fromLatin1(source);
    // The first heading may have a font and size between \b and its text, later ones do not, hence
    // the optional part. The text may hold no backslash or line end, so a heading with an escape
    // in it would not be found.
    static const QRegularExpression Heading(uR"(\\ul\\b(?:\\f\d+\\fs\d+)? ([^\\\r\n]+)\\cf0\\ulnone\\b0)"_s);
    // The lookahead keeps \pard from counting as a mark. The empty group gives captures()
    // something to collect.
    static const QRegularExpression Mark(uR"(\\par()(?![a-z]))"_s);
    const QStringList headings = captures(Heading, markup);
    // Has to come before headings.first() below, which needs a list that is not empty; it also
    // keeps the comparison of bold runs from passing on two empty lists.
    QVERIFY(!headings.isEmpty());

    QTextDocument document;
    load(document, source);

    const QStringList texts = paragraphs(document);
    // IntroductionSource has 7 marks, \pard not among them, and must give 7 paragraphs: the last
    // mark ends the seventh, an empty one, and does not start an eighth.
    QCOMPARE(texts.size(), captures(Mark, markup).size());
    QVERIFY(texts.size() >= 2);
    QCOMPARE(texts.last(), QString());
    // With the check before it, this pins the end to exactly one empty paragraph.
    QVERIFY(!texts.at(texts.size() - 2).isEmpty());
    QCOMPARE(texts.first(), headings.first());
    for (const QString &text : texts) {
        QVERIFY2(!text.contains(QChar(0)) && !text.contains(u'\\') && !text.contains(u'{') && !text.contains(u'}'),
                 qPrintable(text));
    }

    QStringList boldRuns;
    bool bodyText = false;
    for (const Run &run : runs(document)) {
        // This holds even for the variant that switches font before its last mark: the switch
        // comes after the last text, so it touches only the empty paragraph, which has no run.
        QCOMPARE(family(run.format), u"Verdana"_s);
        QCOMPARE(run.format.fontPointSize(), 8.0);
        const bool isHeading = run.format.fontWeight() == QFont::Bold;
        // Bold decides what a heading is, and underline and colour must agree with it in both
        // directions, so a format that leaks into body text fails as surely as one that is lost.
        QCOMPARE(run.format.fontUnderline(), isHeading);
        QCOMPARE(run.format.fontItalic(), false);
        QCOMPARE(run.format.hasProperty(QTextFormat::ForegroundBrush), isHeading);
        if (isHeading) {
            QCOMPARE(run.format.foreground().color(), QColor(128, 128, 0));
            boldRuns << run.text;
        } else {
            bodyText = true;
        }
    }
    // Compares order and wording, and also shows that each heading is a single run, not split by a
    // needless change of format.
    QCOMPARE(boldRuns, headings);
    QVERIFY(bodyText);
}

// A device that gives its bytes a few at a time, then reaches its end or
// fails, as a pipe or a failing disk would.
class TricklingDevice : public QIODevice
{
public:
    // Keeps its own bytes, so the array passed in need not outlive the device.
    TricklingDevice(QByteArray bytes, bool failsAtEnd)
        : m_bytes(std::move(bytes))
        , m_failsAtEnd(failsAtEnd)
    {
    }

    // A sequential device cannot tell its whole length beforehand, so a reader that trusts size()
    // would come up short.
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        // With no bytes and failsAtEnd set, the very first read fails; with bytes, the error comes
        // only after the last of them was handed over.
        if (m_at == m_bytes.size())
            return m_failsAtEnd ? -1 : 0;
        // At most 7 bytes a call, so a viewer document takes many reads, and never more than
        // maxSize, the room in the caller's buffer. The casts give std::min one common type.
        const qint64 count = std::min({maxSize, qint64(7), qint64(m_bytes.size() - m_at)});
        std::memcpy(data, m_bytes.constData() + m_at, std::size_t(count));
        m_at += count;
        return count;
    }

    // QIODevice leaves this pure virtual, so it must be defined although the tests open the device
    // for reading only.
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    // Index of the next byte to give. It never passes the size, because each step is bounded by
    // what is left.
    qsizetype m_at = 0;
    bool m_failsAtEnd;
};

} // namespace

// Rows give either a whole document or only a body that the test wraps in "{\rtf1\ansi ...}". What
// was read is then compared as paragraphs, as runs of one format, or as the joined text from
// shown().
class TestRichText : public QObject
{
    Q_OBJECT

private slots:
    void viewerDocumentWithHighlights()
    {
        // The Thai font character set must not change how the bytes read.
        const QByteArray body = "Say, \\cf1 pro\xADvide\\cf0  for them\x85 at the caf\xE9 and \\cf1 provide\\cf0  well";
        QTextEdit edit;
        // Read-only stops the user's editing, not changes made through the document, so loading
        // works all the same.
        edit.setReadOnly(true);
        load(*edit.document(), viewerDocument(body));

        // Of two blanks after \cf0, the first ends the control word and the second is text. The
        // blank after "well" is the one viewerDocument puts before \par.
        QCOMPARE(paragraphs(*edit.document()),
                 QStringList{u"Say, pro\u00ADvide for them\u2026 at the caf\u00E9 and provide well "_qs});
        QStringList red;
        for (const Run &run : runs(*edit.document())) {
            QCOMPARE(family(run.format), u"Tahoma"_s);
            QCOMPARE(run.format.fontPointSize(), 8.0);
            QCOMPARE(run.format.fontWeight(), int(QFont::Normal));
            if (run.format.hasProperty(QTextFormat::ForegroundBrush)) {
                QCOMPARE(run.format.foreground().color(), QColor(255, 0, 0));
                red << run.text;
            }
        }
        // The optional hyphen inside the first highlight must not split it: two highlights, two
        // red runs.
        QCOMPARE(red, (QStringList{u"pro\u00ADvide"_qs, u"provide"_s}));
    }

    void introductions_data()
    {
        QTest::addColumn<QByteArray>("source");
        for (int chapter = 0; chapter <= 114; ++chapter) {
            const std::string name = "I" + std::to_string(chapter);
            QTest::newRow(name.c_str()) << ResourceStore::load(ResourceStore::RT_HTML, name);
        }
    }

    void introductions()
    {
        QFETCH(QByteArray, source);
        // raw() is needed because a plain QByteArray would stop before the NUL, and the check
        // would then look for the wrong ending.
        QVERIFY(source.endsWith(raw("}\r\n\0")));
        checkIntroduction(source);
    }

    void introductionVariants_data()
    {
        QTest::addColumn<QByteArray>("source");
        // Takes the place of "Verdana;}}", whose braces close the entry and the table, so it has
        // to close the first entry, add a second and close the table again.
        const QByteArray secondFont = "Verdana;}{\\f1\\fnil\\fcharset0 Courier New;}}";
        QTest::newRow("as embedded") << withNul(IntroductionSource);
        // Built without withNul, so the variants also cover input that ends right after the
        // closing line end.
        QTest::newRow("code page named") << QByteArray(IntroductionSource).replace("\\ansi\\", "\\ansi\\ansicpg1252\\");
        QTest::newRow("central European font")
            << QByteArray(IntroductionSource).replace("\\fcharset0", "\\fcharset238");
        QTest::newRow("second font") << QByteArray(IntroductionSource).replace("Verdana;}}", secondFont);
        // "\par\r\n}" occurs once in the source, at the last mark, so the replacement leaves the
        // other marks alone.
        QTest::newRow("font switch before the last mark")
            << withNul(QByteArray(IntroductionSource)
                           .replace("Verdana;}}", secondFont)
                           .replace("\\par\r\n}", "\\f1\\fs20\\par\r\n}"));
        QTest::newRow("46 KB long") << longIntroduction(46 * 1024);
    }

    void introductionVariants()
    {
        QFETCH(QByteArray, source);
        checkIntroduction(source);
    }

    void emptyLastLineTakesTheFontOfItsMark()
    {
        // The empty line's height follows the font switched to before its
        // mark, as in a rich edit; the text before keeps its own font.
        QTextDocument document;
        load(document,
             QByteArray(IntroductionSource)
                 .replace("Verdana;}}", "Verdana;}{\\f1\\fnil\\fcharset0 Courier New;}}")
                 .replace("\\par\r\n}", "\\f1\\fs20\\par\r\n}"));
        // \fs20 is 20 half points, so 10 pt. The empty paragraph has no run, so its font is read
        // from the block; the paragraph before it took its format at its own mark, ahead of the
        // switch.
        const QTextBlock last = document.lastBlock();
        QCOMPARE(last.text(), QString());
        QCOMPARE(family(last.charFormat()), u"Courier New"_s);
        QCOMPARE(last.charFormat().fontPointSize(), 10.0);
        QCOMPARE(family(last.previous().charFormat()), u"Verdana"_s);
        QCOMPARE(last.previous().charFormat().fontPointSize(), 8.0);
    }

    void paragraphMarks_data()
    {
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QStringList>("texts");
        // A rich edit shows a final \par as the end of the last paragraph,
        // not as the start of an empty one.
        QTest::newRow("last mark ends the last paragraph") << QByteArray("{\\rtf1 a\\par}") << QStringList{u"a"_s};
        QTest::newRow("last paragraph without a mark")
            << QByteArray("{\\rtf1 a\\par b}") << QStringList{u"a"_s, u"b"_s};
        // Two marks, two paragraphs: the first ends "a", the second ends an empty one. Only the
        // mark right before the end starts nothing new.
        QTest::newRow("empty paragraph before the end")
            << QByteArray("{\\rtf1 a\\par\\par}") << QStringList{u"a"_s, u""_s};
        QTest::newRow("mark first") << QByteArray("{\\rtf1 \\par a\\par}") << QStringList{u""_s, u"a"_s};
        QTest::newRow("no text") << QByteArray("{\\rtf1}") << QStringList{u""_s};
        QTest::newRow("section and page")
            << QByteArray("{\\rtf1 a\\sect b\\page c}") << QStringList{u"a"_s, u"b"_s, u"c"_s};
        // A backslash before a line end works as \par. CR LF after it counts once, or an empty
        // paragraph would stand between "a" and "b".
        QTest::newRow("backslash before a line end")
            << QByteArray("{\\rtf1 a\\\r\nb\\\nc}") << QStringList{u"a"_s, u"b"_s, u"c"_s};
        // The \par inside the hidden group must not count, or the result would have an extra
        // paragraph.
        QTest::newRow("marks in hidden text") << QByteArray("{\\rtf1 a{\\*\\x b\\par}\\par}") << QStringList{u"a"_s};
        QTest::newRow("line break stays in its paragraph")
            << QByteArray("{\\rtf1 a\\line b\\par}") << QStringList{u"a\u2028b"_qs};
    }

    void paragraphMarks()
    {
        QFETCH(QByteArray, source);
        QFETCH(QStringList, texts);
        QTextDocument document;
        load(document, source);
        QCOMPARE(paragraphs(document), texts);
    }

    void paragraphAlignment()
    {
        // A paragraph takes what holds at its mark; groups keep paragraph
        // properties like any other.
        QTextDocument document;
        // a is centred and b inherits it; \pard puts c back to left; d is right only within its
        // group. e starts at left again, but \qj stands before its mark and so justifies it, and
        // f, which has no mark, inherits that.
        load(document, "{\\rtf1\\qc a\\par b\\par\\pard c\\par{\\qr d\\par}e\\qj\\par f}");
        QList<int> alignments;
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
            alignments << int(block.blockFormat().alignment() & Qt::AlignHorizontal_Mask);
        QCOMPARE(alignments,
                 (QList<int>{Qt::AlignHCenter, Qt::AlignHCenter, Qt::AlignLeft, Qt::AlignRight, Qt::AlignJustify,
                             Qt::AlignJustify}));
    }

    void paragraphDirection()
    {
        // Told, a paragraph keeps its direction whatever its text; untold,
        // its first strong character decides.
        QTextDocument document;
        load(document, "{\\rtf1\\rtlpar 1 a\\par\\pard 1 a\\par\\ltrpar\\u1576?\\par\\pard\\u1576? a\\par}");
        QList<Qt::LayoutDirection> directions;
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
            directions << block.textDirection();
        QCOMPARE(directions,
                 (QList<Qt::LayoutDirection>{Qt::RightToLeft, Qt::LeftToRight, Qt::LeftToRight, Qt::RightToLeft}));
    }

    void characters_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        QTest::newRow("escaped backslash and braces") << QByteArray(R"(\\ \{ \})") << QString(uR"(\ { })"_s);
        QTest::newRow("no-break space") << QByteArray(R"(a\~b)") << u"a\u00A0b"_qs;
        QTest::newRow("optional hyphen") << QByteArray(R"(a\-b)") << u"a\u00ADb"_qs;
        QTest::newRow("no-break hyphen") << QByteArray(R"(a\_b)") << u"a\u2011b"_qs;
        QTest::newRow("hex escapes in code page 1252")
            << QByteArray(R"(\'93q\'94 caf\'e9 \'AD)") << u"\u201Cq\u201D caf\u00E9 \u00AD"_qs;
        // The code page must apply to the escape \'e0 and to the raw byte E1 alike, and also when
        // it is named after \ansi.
        QTest::newRow("bytes in code page 1251") << QByteArray("\\ansicpg1251 \\'e0\xE1") << u"\u0430\u0431"_qs;
        QTest::newRow("named characters") << QByteArray(R"(\emdash\endash\bullet\lquote\rquote\ldblquote\rdblquote)")
                                          << u"\u2014\u2013\u2022\u2018\u2019\u201C\u201D"_qs;
        QTest::newRow("tab") << QByteArray(R"(a\tab b)") << u"a\tb"_s;
        QTest::newRow("delimiting blank is not text") << QByteArray(R"(\b alpha\b0  beta)") << u"alpha beta"_s;
        // A letter right after the digits ends the parameter, so "x" is text. A minus sign without
        // a digit after it is no parameter, so "-y" is text too.
        QTest::newRow("parameter ends a control word") << QByteArray(R"(\fs20x\b-y)") << u"x-y"_s;
        QTest::newRow("line ends are not text") << QByteArray("a\r\nb\rc\nd") << u"abcd"_s;
        // The literal is split because "\x01c" would be read as one longer hex escape.
        QTest::newRow("control bytes are not text") << raw("a\tb\x01"
                                                           "c\0d")
                                                    << u"a\tbcd"_s;
        QTest::newRow("unknown control words") << QByteArray(R"(\foo12 a\bar-3 b\zz c)") << u"abc"_s;
        QTest::newRow("unicode, one substitute") << QByteArray(R"(\u8364?x)") << u"\u20ACx"_qs;
        // The parameter is a signed 16-bit number: -3913 + 65536 = 61623, which is F0B7 in hex.
        QTest::newRow("negative unicode") << QByteArray(R"(\u-3913?)") << u"\uF0B7"_qs;
        QTest::newRow("no substitutes") << QByteArray(R"(\uc0\u233 e)") << u"\u00E9e"_qs;
        QTest::newRow("substitutes as hex escapes") << QByteArray(R"(\uc2\u8220\'93\'94x)") << u"\u201Cx"_qs;
        // A control word counts as one substitute, so the dash is dropped along with the blank
        // that delimits it.
        QTest::newRow("substitute as control word") << QByteArray(R"(\u8220\emdash x)") << u"\u201Cx"_qs;
        QTest::newRow("substitute count belongs to the group")
            << QByteArray(R"({\uc2\u233 ab}\u233 cd)") << u"\u00E9\u00E9d"_qs;
        // Three substitutes are announced, but the skipping ends at the brace after "a", so "b"
        // and "c" are kept.
        QTest::newRow("substitutes end at a brace") << QByteArray(R"(\uc3\u233 a{b}c)") << u"\u00E9bc"_qs;
        // -10179 is D83D and -8704 is DE00 once 65536 is added. The halves must join although a
        // skipped "?" stands between them; a half that stays alone becomes U+FFFD.
        QTest::newRow("surrogate pair") << QByteArray(R"(\u-10179?\u-8704?)") << u"\U0001F600"_qs;
        QTest::newRow("lone surrogate") << QByteArray(R"(\u-10179?x)") << u"\uFFFDx"_qs;
    }

    void characters()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        QCOMPARE(shown("{\\rtf1\\ansi " + body + "}"), text);
    }

    // Without a font table a run has no family, and without \fs its size is 12 pt; the short
    // summaries rest on these defaults.
    void characterFormats_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("runs");
        QTest::newRow("group restores formatting")
            << QByteArray(R"({\b bold}plain)") << QStringList{u"bold|b 12pt"_s, u"plain|12pt"_s};
        QTest::newRow("switches on and off") << QByteArray(R"(\b a\b0 b\i c\i0\ul d\ulnone e\ul f\ul0 g)")
                                             << QStringList{u"a|b 12pt"_s, u"b|12pt"_s,   u"c|i 12pt"_s, u"d|u 12pt"_s,
                                                            u"e|12pt"_s,   u"f|u 12pt"_s, u"g|12pt"_s};
        // 17 half points are 8.5 pt, and \fs without a number goes back to 12 pt.
        QTest::newRow("size in half points") << QByteArray(R"(\fs17 a\fs b)") << QStringList{u"a|8.5pt"_s, u"b|12pt"_s};
        QTest::newRow("huge size") << QByteArray(R"(\fs99999999999999999999 a)") << QStringList{u"a|1638pt"_s};
        // \cf0 is the automatic entry and \cf9 is outside the table. Neither sets a colour, so "a"
        // and "x" share one format and merge into the run "ax".
        QTest::newRow("colour table with automatic first entry")
            << QByteArray(R"({\colortbl;\red255\green0\blue0;\red0\green0\blue255;}\cf1 r\cf2 b\cf0 a\cf9 x)")
            << QStringList{u"r|#ff0000 12pt"_s, u"b|#0000ff 12pt"_s, u"ax|12pt"_s};
        QTest::newRow("first entry given")
            << QByteArray(R"({\colortbl\red0\green128\blue0;}\cf0 x)") << QStringList{u"x|#008000 12pt"_s};
        // Components are held to 0 to 255: 999 becomes 255, -5 becomes 0 and 300 becomes 255,
        // hence #ff00ff.
        QTest::newRow("colour components out of range")
            << QByteArray(R"({\colortbl;\red999\green-5\blue300;}\cf1 x)") << QStringList{u"x|#ff00ff 12pt"_s};
        // \deff1 comes before the table that defines font 1, so the number can be turned into a
        // name only once the table has been read.
        QTest::newRow("default font") << QByteArray(R"(\deff1{\fonttbl{\f0 Arial;}{\f1 Courier New;}}a\f0 b)")
                                      << QStringList{u"a|12pt Courier New"_s, u"b|12pt Arial"_s};
        QTest::newRow("plain resets characters to the default font")
            << QByteArray(R"({\fonttbl{\f0 Arial;}{\f1 Courier New;}}\f1\fs40\b\i\ul a\plain b)")
            << QStringList{u"a|b i u 20pt Courier New"_s, u"b|12pt Arial"_s};
        QTest::newRow("font table without entry groups")
            << QByteArray(R"({\fonttbl\f0\fnil Arial;\f1\fmodern Courier;}\f1 x)") << QStringList{u"x|12pt Courier"_s};
        QTest::newRow("font name with alternatives")
            << QByteArray(R"({\fonttbl{\f0\froman Times New Roman{\*\panose 02020603050405020304}{\*\falt Times};}}x)")
            << QStringList{u"x|12pt Times New Roman"_s};
        // An unknown number leaves the run without a family; it does not fall back on Arial.
        QTest::newRow("unknown font number")
            << QByteArray(R"({\fonttbl{\f0 Arial;}}\f5 x)") << QStringList{u"x|12pt"_s};
        QTest::newRow("unknown colour number")
            << QByteArray(R"({\colortbl;\red255\green0\blue0;}\cf-1 x)") << QStringList{u"x|12pt"_s};
    }

    void characterFormats()
    {
        QFETCH(QByteArray, body);
        QFETCH(QStringList, runs);
        QTextDocument document;
        load(document, "{\\rtf1\\ansi " + body + "}");
        QStringList summaries;
        // The local list runs hides the function of that name, so the call needs the leading
        // colons.
        for (const Run &run : ::runs(document))
            summaries << summary(run);
        QCOMPARE(summaries, runs);
    }

    void hiddenText_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        // The whole group goes, nested groups included, so "deeper" must not show although \b
        // itself is a known word.
        QTest::newRow("ignorable destination") << QByteArray(R"(a{\*\unknown hidden {\b deeper}}c)") << u"ac"_s;
        QTest::newRow("generator") << QByteArray(R"({\*\generator Velmora 1.0;}x)") << u"x"_s;
        QTest::newRow("style sheet") << QByteArray(R"({\stylesheet{\s0 Normal;}{\s1 heading 1;}}x)") << u"x"_s;
        QTest::newRow("document information") << QByteArray(R"({\info{\title T}{\author A}}x)") << u"x"_s;
        QTest::newRow("picture") << QByteArray(R"({\pict\wmetafile8\picw10 0a0b0c}x)") << u"x"_s;
        QTest::newRow("header") << QByteArray(R"({\header head}x)") << u"x"_s;
        // Both parts lie in the field group; only the instruction is hidden, so the field as a
        // whole must not be skipped.
        QTest::newRow("field shows its result")
            << QByteArray(R"({\field{\*\fldinst HYPERLINK "x"}{\fldrslt link}})") << u"link"_s;
        // The five bytes after the blank, "}{}\{", are data. The next brace closes the picture,
        // and "y" is text. A reader that parsed the data would lose count of its groups.
        QTest::newRow("binary data holding braces") << QByteArray("{\\pict\\bin5 }{}\\{}y") << u"y"_s;
    }

    void hiddenText()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        QCOMPARE(shown("{\\rtf1\\ansi " + body + "}"), text);
    }

    void plainText_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("line ends") << QByteArray("one\r\ntwo\rthree\nfour")
                                   << QStringList{u"one"_s, u"two"_s, u"three"_s, u"four"_s};
        QTest::newRow("Windows-1252") << QByteArray("caf\xE9 \x85 \x80") << QStringList{u"caf\u00E9 \u2026 \u20AC"_qs};
        // Unlike a final \par in RTF, a final line end in plain text does start an empty last
        // paragraph.
        QTest::newRow("last line end") << QByteArray("a\r\n") << QStringList{u"a"_s, u""_s};
        QTest::newRow("markup further on is text")
            << QByteArray("x{\\rtf1 \\b a}") << QStringList{u"x{\\rtf1 \\b a}"_s};
        // The header is cut one letter short, so this is plain text; "{\rtf", in the malformed
        // rows, already reads as RTF and shows nothing.
        QTest::newRow("cut header") << QByteArray("{\\rt") << QStringList{u"{\\rt"_s};
        QTest::newRow("first NUL ends the text") << raw("a\r\nb\0c") << QStringList{u"a"_s, u"b"_s};
        QTest::newRow("empty") << QByteArray() << QStringList{u""_s};
        // Not plain text: blanks before the header are allowed.
        QTest::newRow("blanks before RTF") << QByteArray(" \r\n\t{\\rtf1 \\b a}") << QStringList{u"a"_s};
    }

    void plainText()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, texts);
        QTextDocument document;
        load(document, bytes);
        QCOMPARE(paragraphs(document), texts);
    }

    void replacesWholeContent()
    {
        QTextEdit edit;
        // Old content with bold text and two paragraphs, so that a leftover paragraph or an
        // inherited weight would show in the checks below.
        edit.setHtml(u"<p><b>old</b></p><p>second</p>"_s);
        load(*edit.document(), "{\\rtf1 new}");
        QCOMPARE(paragraphs(*edit.document()), QStringList{u"new"_s});
        QCOMPARE(runs(*edit.document()).first().format.fontWeight(), int(QFont::Normal));
        // The old text must not come back through undo, yet undo has to stay switched on for later
        // edits.
        QVERIFY(!edit.document()->isUndoAvailable());
        QVERIFY(edit.document()->isUndoRedoEnabled());
    }

    void deviceReadWhole()
    {
        // The document is far longer than the 7 bytes given per read, so stopping after a first
        // short read would lose text.
        TricklingDevice device(viewerDocument("a \\cf1 b\\cf0  c"), false);
        QVERIFY(device.open(QIODevice::ReadOnly));
        QTextDocument document;
        loadRichText(document, device);
        QCOMPARE(paragraphs(document), QStringList{u"a b c "_s});
    }

    void deviceFailure_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("not open") << 0;
        QTest::newRow("open for writing only") << 1;
        QTest::newRow("read error at once") << 2;
        QTest::newRow("read error after some data") << 3;
    }

    void deviceFailure()
    {
        QFETCH(int, kind);
        // QBuffer works on this array and does not copy it, so the array is declared before the
        // device and outlives it.
        QByteArray bytes = viewerDocument("a");
        std::unique_ptr<QIODevice> device;
        if (kind < 2)
            device = std::make_unique<QBuffer>(&bytes);
        else
            device = std::make_unique<TricklingDevice>(kind == 2 ? QByteArray() : bytes, true);
        // Kind 0 is opened by neither branch, which is the point of its row.
        if (kind == 1)
            QVERIFY(device->open(QIODevice::WriteOnly));
        else if (kind > 1)
            QVERIFY(device->open(QIODevice::ReadOnly));

        QTextDocument document;
        // Text that must survive: the device has to be read to its end before the document is
        // touched. Kind 3 hands over a complete document and fails only afterwards.
        document.setPlainText(u"kept"_s);
        try {
            loadRichText(document, *device);
            QFAIL("a device that cannot be read was loaded");
        } catch (const std::runtime_error &error) {
            QCOMPARE(QByteArray(error.what()), QByteArray("Failed to Load Stream"));
        }
        QCOMPARE(document.toPlainText(), u"kept"_s);
    }

    void malformedInput_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        const QByteArray many(100'000, '{');
        const QByteArray manyClosing(100'000, '}');
        // The brace that closes the first group ends the document, and what follows is ignored, be
        // it text or more braces.
        QTest::newRow("extra closing braces") << QByteArray("{\\rtf1 a}}b}") << u"a"_s;
        QTest::newRow("closing brace in the middle") << QByteArray("{\\rtf1 {a}}}c") << u"a"_s;
        QTest::newRow("missing closing braces") << QByteArray("{\\rtf1 {\\b a") << u"a"_s;
        QTest::newRow("cut in a control word") << QByteArray("{\\rtf1 kept\\pa") << u"kept"_s;
        QTest::newRow("cut after a backslash") << QByteArray("{\\rtf1 kept\\") << u"kept"_s;
        // Input that ends inside an escape, a control word or a parameter loses that piece only;
        // the text before it stays.
        QTest::newRow("cut in a hex escape") << QByteArray("{\\rtf1 kept\\'a") << u"kept"_s;
        QTest::newRow("cut in a parameter") << QByteArray("{\\rtf1 kept\\fs-2") << u"kept"_s;
        // Without hex digits only the \' is dropped, and the two letters are read as text.
        QTest::newRow("hex escape without digits") << QByteArray("{\\rtf1 kept\\'zz}") << u"keptzz"_s;
        QTest::newRow("only the header") << QByteArray("{\\rtf") << QString();
        QTest::newRow("cut in the font table") << QByteArray("{\\rtf1{\\fonttbl{\\f0 Ari") << QString();
        // The value is out of range and becomes U+FFFD. The blank delimits, and the "k" is the one
        // substitute skipped, which leaves "ept".
        QTest::newRow("huge Unicode value") << QByteArray("{\\rtf1 \\u99999999999 kept}") << u"\uFFFDept"_qs;
        QTest::newRow("huge negative Unicode value") << QByteArray("{\\rtf1 \\u-99999999999 kept}") << u"\uFFFDept"_qs;
        // The count exceeds what is left, so "abc" is skipped whole, up to the closing brace.
        QTest::newRow("huge substitute count")
            << QByteArray("{\\rtf1 kept\\uc99999999999\\u233 abc}") << u"kept\u00E9"_qs;
        // The length runs past the end, so the rest of the input counts as data, closing brace
        // included; a negative length, in the next row, counts as none.
        QTest::newRow("huge binary length") << QByteArray("{\\rtf1 kept\\bin99999999999 x}") << u"kept"_s;
        QTest::newRow("negative binary length") << QByteArray("{\\rtf1 kept\\bin-5 x}") << u"keptx"_s;
        QTest::newRow("huge font number") << QByteArray("{\\rtf1 \\f-99999999999 kept}") << u"kept"_s;
        QTest::newRow("long control word") << "{\\rtf1 \\" + QByteArray(100'000, 'a') + " kept}" << u"kept"_s;
        QTest::newRow("long parameter") << "{\\rtf1 \\fs" + QByteArray(100'000, '9') + " kept}" << u"kept"_s;
        // 500 levels are still read in full. In the next row the 100,000 levels go past the bound:
        // "deep" is dropped, but the braces must still be counted, or "after" would be lost or the
        // document end too early.
        QTest::newRow("nesting within the bound")
            << "{\\rtf1 kept" + QByteArray(500, '{') + "deep" + QByteArray(500, '}') + "after}" << u"keptdeepafter"_s;
        QTest::newRow("100,000 nested groups")
            << "{\\rtf1 kept" + many + "deep" + manyClosing + "after}" << u"keptafter"_s;
        QTest::newRow("100,000 groups never closed") << "{\\rtf1 kept" + many + "deep" << u"kept"_s;
        QTest::newRow("100,000 closing braces") << "{\\rtf1 kept}" + manyClosing << u"kept"_s;
        // Many groups but little depth: each closes before the next opens, so the bound on nesting
        // must count open groups, not groups seen.
        QTest::newRow("100,000 groups in a row")
            << "{\\rtf1 " + QByteArray("{x}").repeated(100'000) + "}" << QString(100'000, u'x');
        // 100,000 marks give 100,000 empty paragraphs, which shown() joins with 99,999 line ends.
        QTest::newRow("100,000 paragraph marks")
            << "{\\rtf1 " + QByteArray("\\par").repeated(100'000) + "}" << QString(99'999, u'\n');
    }

    void malformedInput()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(shown(bytes), text);
    }

    void deepNestingReadsWithoutRecursion_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        const QByteArray many(100'000, '{');
        const QByteArray manyClosing(100'000, '}');
        QTest::newRow("nested groups") << "{\\rtf1 kept" + many + "deep" + manyClosing + "after}" << u"keptafter"_s;
        QTest::newRow("groups never closed") << "{\\rtf1 kept" + many + "deep" << u"kept"_s;
        // The same depth inside a hidden destination: neither the font name nor anything else of
        // the table may show, and "kept" after it must be read.
        QTest::newRow("nested in the font table")
            << "{\\rtf1{\\fonttbl" + many + "{\\f0 Arial;}" + manyClosing + "}kept}" << u"kept"_s;
    }

    void deepNestingReadsWithoutRecursion()
    {
        // 100,000 levels on a 1 MiB stack: a reader that recursed once per
        // group would overflow it whatever its frame size, a loop does not.
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QString result;
        std::unique_ptr<QThread> reader(QThread::create([&] { result = shown(bytes); }));
        // Has to be set before start(), since it has no effect on a thread that is already
        // running.
        reader->setStackSize(1024 * 1024);
        reader->start();
        // The lambda writes result through a reference, so it may be read only after wait() has
        // returned. The wait also ensures that the thread has ended before its object is
        // destroyed.
        QVERIFY(reader->wait());
        QCOMPARE(result, text);
    }
};

// QTextEdit is a widget and needs the full application object this macro creates; the guiless
// variant would not do here.
QTEST_MAIN(TestRichText)
#include "tst_richtext.moc"
