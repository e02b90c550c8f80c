// The about box: its layout, its keys, the credits memo that scrolls but takes
// neither the focus nor a selection, and its emblem, a JPEG read by libjpeg,
// with damaged pictures beside it.

#include "AboutDialog.h"
#include "Application.h"
#include "DataLicence.h"
#include "FocusName.h"
#include "JpegImage.h"
#include "TestMain.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QWheelEvent>

using namespace Qt::StringLiterals;

namespace {

QByteArray emblemJpeg()
{
    QFile file(QStringLiteral(":/forms/AboutDialog/Image1.jpg"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QColor textColour(const QLabel *label)
{
    return label->palette().color(QPalette::WindowText);
}

// The position of the first marker of that kind (0xFF, code) in a JPEG.
qsizetype markerAt(const QByteArray &jpeg, unsigned char code)
{
    return jpeg.indexOf(QByteArray("\xFF", 1) + char(code));
}

} // namespace

class TestAboutDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { AboutDlg = new TAboutDlg; }
    void cleanupTestCase() { delete AboutDlg; }

    void layoutAsStored();
    void titleAndTeam();
    void creditsFitTheMemo();
    void keysAndFocus();
    void emblemDecodesWithLibjpeg();
    void damagedPictures_data();
    void damagedPictures();
    void anyDamagedByteIsSurvived();
    void picturesLargerThanTheBoxAreRefused_data();
    void picturesLargerThanTheBoxAreRefused();
};

void TestAboutDialog::layoutAsStored()
{
    TAboutDlg *dialog = AboutDlg;
    QCOMPARE(dialog->windowTitle(), u"About"_s);
    QCOMPARE(dialog->size(), QSize(305, 293));
    QCOMPARE(dialog->minimumSize(), dialog->maximumSize());

    QCOMPARE(dialog->Panel1->geometry(), QRect(9, 7, 85, 85));
    QCOMPARE(dialog->Panel1->frameShadow(), QFrame::Raised);
    QCOMPARE(dialog->Panel1InnerBevel->frameShadow(), QFrame::Sunken);
    QCOMPARE(dialog->Image1->parentWidget(), dialog->Panel1);
    QCOMPARE(dialog->Image1->geometry(), QRect(2, 2, 81, 81));
    QCOMPARE(dialog->Image1->pixmap().size(), QSize(81, 81));

    QCOMPARE(dialog->Bevel1->geometry(), QRect(8, 96, 289, 2));
    QCOMPARE(dialog->Bevel2->geometry(), QRect(8, 128, 289, 2));
    QCOMPARE(dialog->Bevel3->geometry(), QRect(8, 256, 289, 2));
    QCOMPARE(dialog->InfoMemo->geometry(), QRect(8, 136, 289, 113));
    QCOMPARE(dialog->OKBtn->geometry(), QRect(222, 264, 75, 25));
    QCOMPARE(dialog->OKBtn->text(), u"&OK"_s);

    // The memo scrolls, but is no control the reader can focus or select in.
    QPlainTextEdit *memo = dialog->InfoMemo;
    QVERIFY(memo->isEnabled());
    QCOMPARE(memo->focusPolicy(), Qt::NoFocus);
    QCOMPARE(memo->verticalScrollBar()->focusPolicy(), Qt::NoFocus);
    QCOMPARE(memo->textInteractionFlags(), Qt::NoTextInteraction);
    QVERIFY(memo->isReadOnly());
    QCOMPARE(memo->lineWrapMode(), QPlainTextEdit::NoWrap);
    QCOMPARE(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(memo->palette().color(QPalette::Disabled, QPalette::Text), QColor(Qt::black));
    QCOMPARE(memo->palette().color(QPalette::Active, QPalette::Text), QColor(Qt::black));
    QCOMPARE(QFontInfo(memo->font()).pixelSize(), 11);
}

void TestAboutDialog::titleAndTeam()
{
    TAboutDlg *dialog = AboutDlg;
    // Every label takes the size of its text.
    for (QLabel *label :
         {dialog->Label1, dialog->Label2, dialog->Label6, dialog->Label4, dialog->Label3, dialog->Label5})
        QCOMPARE(label->size(), label->sizeHint());

    QCOMPARE(dialog->Label1->text() + dialog->Label2->text(), u"VELMORA"_s);
    QCOMPARE(dialog->Label6->text(), u"English Translation"_s);
    // The title's two lines and the words under them share one centre.
    const QList<std::pair<QLabel *, int>> title{{dialog->Label1, 11}, {dialog->Label2, 35}, {dialog->Label6, 61}};
    for (const auto &[label, top] : title) {
        QCOMPARE(label->y(), top);
        QVERIFY2(qAbs(label->geometry().center().x() - 201) <= 1, qPrintable(label->objectName()));
        QVERIFY(label->font().bold());
    }
    QCOMPARE(QFontInfo(dialog->Label1->font()).pixelSize(), 24);
    QCOMPARE(QFontInfo(dialog->Label2->font()).pixelSize(), 24);
    QCOMPARE(QFontInfo(dialog->Label6->font()).pixelSize(), 13);
    QCOMPARE(textColour(dialog->Label1), QColor(Qt::black));
    QCOMPARE(textColour(dialog->Label2), QColor(128, 0, 0));
    // All of the title lies right of the emblem's panel.
    QVERIFY(dialog->Label6->x() > dialog->Panel1->geometry().right());

    // The version ends where the line under it ends.
    QCOMPARE(dialog->Label4->text(), u"Version 1.0"_s);
    QCOMPARE(dialog->Label4->y(), 80);
    QCOMPARE(dialog->Label4->geometry().right(), dialog->Bevel1->geometry().right());
    QCOMPARE(textColour(dialog->Label4), QColor(128, 128, 128));

    QCOMPARE(dialog->Label3->text(), u"Development Team :"_s);
    QCOMPARE(dialog->Label3->pos(), QPoint(8, 107));
    QCOMPARE(dialog->Label5->y(), 107);
    QVERIFY(dialog->Label5->x() >= 111);
    QVERIFY(dialog->Label5->x() > dialog->Label3->geometry().right());
    QVERIFY(dialog->Label5->geometry().right() <= dialog->Bevel1->geometry().right());
    QVERIFY2(QRegularExpression(QStringLiteral("^\\S.* & .*\\S\\.$")).match(dialog->Label5->text()).hasMatch(),
             qPrintable(dialog->Label5->text()));
    QCOMPARE(textColour(dialog->Label3), QColor(Qt::black));
    QCOMPARE(textColour(dialog->Label5), QColor(Qt::black));
}

void TestAboutDialog::creditsFitTheMemo()
{
    QPlainTextEdit *memo = AboutDlg->InfoMemo;
    const QStringList lines = memo->toPlainText().split(u'\n');
    QVERIFY(lines.size() > 8);
    QCOMPARE(lines[0], u"Credits & Acknowledgements."_s);
    QCOMPARE(lines[1], QString());
    for (int i = 2; i < 6; ++i) {
        const QString &line = lines[i];
        QVERIFY2(line.startsWith(QString(17, u' ') + QStringLiteral("- ")) && !line.at(19).isSpace()
                     && !line.endsWith(u' '),
                 qPrintable(line));
    }
    // The next two lines name the data's licence as the data package's own
    // licence file titles it, not as its manifest does.
    const QString title = dataLicenceTitle();
    QVERIFY(!title.isEmpty());
    const QString licence = lines[6] + u' ' + lines[7];
    QVERIFY2(licence.contains(QStringLiteral("Creative Commons ") + title + QStringLiteral(" licence")),
             qPrintable(licence));

    // Then every text's translator and source, as the package names them,
    // and Tanzil's page.
    const QStringList faults = creditFaults(memo->toPlainText(), false);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));

    // Nothing is cut off: no line is wider than the memo beside its scroll
    // bar, and scrolled to its end the memo shows its last line whole.
    AboutDlg->show();
    QVERIFY(QTest::qWaitForWindowExposed(AboutDlg));
    QScrollBar *scrollBar = memo->verticalScrollBar();
    QVERIFY(scrollBar->isVisible());
    QVERIFY(scrollBar->isEnabled());
    QVERIFY(scrollBar->maximum() > 0);
    QVERIFY(memo->viewport()->geometry().right() < scrollBar->mapTo(memo, QPoint(0, 0)).x());
    const QFontMetrics metrics(memo->font());
    const qreal margin = memo->document()->documentMargin();
    for (const QString &line : lines)
        QVERIFY2(metrics.horizontalAdvance(line) + 2 * margin <= memo->viewport()->width(), qPrintable(line));

    QCOMPARE(scrollBar->value(), 0);
    QVERIFY(memo->cursorForPosition(QPoint(int(margin), int(margin))).block().blockNumber() == 0);
    // The wheel scrolls it, as well as the bar.
    QWheelEvent wheel(QPointF(40, 20), memo->viewport()->mapToGlobal(QPointF(40, 20)), {}, QPoint(0, -120),
                      Qt::NoButton, {}, Qt::NoScrollPhase, false);
    QApplication::sendEvent(memo->viewport(), &wheel);
    QVERIFY(scrollBar->value() > 0);
    scrollBar->setValue(scrollBar->maximum());
    const QTextBlock last = memo->document()->lastBlock();
    QCOMPARE(last.text(), lines.last());
    // A line of the memo, which does not wrap, is the height of a cursor.
    const QRect lastLine = memo->cursorRect(QTextCursor(last));
    QVERIFY2(
        lastLine.top() >= 0 && lastLine.bottom() < memo->viewport()->height(),
        qPrintable(
            QStringLiteral("%1..%2 of %3").arg(lastLine.top()).arg(lastLine.bottom()).arg(memo->viewport()->height())));
    AboutDlg->close();
    scrollBar->setValue(0);
}

void TestAboutDialog::keysAndFocus()
{
    TAboutDlg *dialog = AboutDlg;
    for (int showing = 0; showing < 2; ++showing) {
        dialog->show();
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        QCOMPARE(focusName(), u"OKBtn"_s);
        // The memo takes neither the focus nor a click.
        QTest::keyClick(dialog, Qt::Key_Tab);
        QCOMPARE(focusName(), u"OKBtn"_s);
        QTest::mouseClick(dialog->InfoMemo->viewport(), Qt::LeftButton, {}, QPoint(40, 20));
        QTest::mouseDClick(dialog->InfoMemo->viewport(), Qt::LeftButton, {}, QPoint(40, 20));
        QTest::mousePress(dialog->InfoMemo->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseMove(dialog->InfoMemo->viewport(), QPoint(200, 60));
        QTest::mouseRelease(dialog->InfoMemo->viewport(), Qt::LeftButton, {}, QPoint(200, 60));
        QCOMPARE(focusName(), u"OKBtn"_s);
        QVERIFY(!dialog->InfoMemo->textCursor().hasSelection());
        // Nor does its scroll bar, though it scrolls.
        QScrollBar *scrollBar = dialog->InfoMemo->verticalScrollBar();
        QTest::mouseClick(scrollBar, Qt::LeftButton, {}, QPoint(scrollBar->width() / 2, scrollBar->height() - 20));
        QVERIFY(scrollBar->value() > 0);
        QCOMPARE(focusName(), u"OKBtn"_s);
        scrollBar->setValue(0);
        QTest::keyClick(dialog, Qt::Key_Escape);
        QVERIFY(dialog->isVisible());
        if (showing == 0) {
            dialog->close();
            continue;
        }
        QTest::keyClick(dialog, Qt::Key_Return);
        QVERIFY(!dialog->isVisible());
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
    }
}

void TestAboutDialog::emblemDecodesWithLibjpeg()
{
    const QByteArray jpeg = emblemJpeg();
    QVERIFY(jpeg.startsWith("\xFF\xD8\xFF"));
    const QImage emblem = decodeJpeg(jpeg, EmblemSize);
    QCOMPARE(emblem.size(), QSize(81, 81));

    // Qt's own JPEG reader, as a second opinion: the same picture, give or
    // take the rounding of the two decoders.
    QBuffer buffer;
    buffer.setData(jpeg);
    QImageReader reader(&buffer, "jpeg");
    const QImage expected = reader.read().convertToFormat(QImage::Format_RGB888);
    QCOMPARE(expected.size(), QSize(81, 81));
    int largestDifference = 0;
    for (int y = 0; y < 81; ++y) {
        for (int x = 0; x < 81; ++x) {
            const QRgb got = emblem.pixel(x, y);
            const QRgb want = expected.pixel(x, y);
            largestDifference = std::max({largestDifference, qAbs(qRed(got) - qRed(want)),
                                          qAbs(qGreen(got) - qGreen(want)), qAbs(qBlue(got) - qBlue(want))});
        }
    }
    QVERIFY2(largestDifference <= 2, qPrintable(QString::number(largestDifference)));

    // The box shows exactly what libjpeg decoded.
    QCOMPARE(AboutDlg->Image1->pixmap().toImage().convertToFormat(QImage::Format_RGB888), emblem);
}

void TestAboutDialog::damagedPictures_data()
{
    const QByteArray jpeg = emblemJpeg();
    const qsizetype scan = markerAt(jpeg, 0xDA);
    const qsizetype frame = markerAt(jpeg, 0xC0);
    QVERIFY(scan > 0 && frame > 0);

    QTest::addColumn<QByteArray>("data");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("not a JPEG") << QByteArray("GIF89a this is no JPEG at all");
    QTest::newRow("start of image only") << jpeg.left(2);
    QTest::newRow("headers without the scan") << jpeg.left(scan);
    QTest::newRow("cut in the middle of the scan") << jpeg.left(scan + (jpeg.size() - scan) / 2);
    QTest::newRow("end of image missing") << jpeg.left(jpeg.size() - 2);
    QByteArray noWidth = jpeg;
    noWidth[frame + 7] = 0;
    noWidth[frame + 8] = 0;
    QTest::newRow("frame of width 0") << noWidth;
    QByteArray twelveBits = jpeg;
    twelveBits[frame + 4] = 12;
    QTest::newRow("12-bit samples") << twelveBits;
    QByteArray noHuffmanTables = jpeg;
    for (qsizetype at = markerAt(noHuffmanTables, 0xC4); at >= 0; at = markerAt(noHuffmanTables, 0xC4))
        noHuffmanTables[at + 1] = char(0xFE); // a comment in its place
    QTest::newRow("Huffman tables missing") << noHuffmanTables;
    QByteArray restartInScan = jpeg;
    restartInScan.insert(scan + (jpeg.size() - scan) / 2, QByteArray("\xFF\xD0", 2));
    QTest::newRow("stray restart marker") << restartInScan;
}

void TestAboutDialog::damagedPictures()
{
    QFETCH(QByteArray, data);

    QVERIFY(decodeJpeg(data, EmblemSize).isNull());

    // The box loses its picture rather than showing part of one.
    TAboutDlg dialog;
    QVERIFY(!dialog.Image1->pixmap().isNull());
    QVERIFY(!showJpeg(*dialog.Image1, data));
    QVERIFY(dialog.Image1->pixmap().isNull());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(!dialog.grab().isNull());
}

// Every single byte of the emblem spoilt in turn: each decodes to a whole
// picture or to none, and nothing crashes.
void TestAboutDialog::anyDamagedByteIsSurvived()
{
    const QByteArray jpeg = emblemJpeg();
    int refused = 0;
    for (qsizetype at = 0; at < jpeg.size(); ++at) {
        QByteArray damaged = jpeg;
        damaged[at] = char(damaged[at] ^ 0x5A);
        const QImage picture = decodeJpeg(damaged, EmblemSize);
        if (picture.isNull())
            ++refused;
        else
            QVERIFY(!picture.size().isEmpty());
    }
    // Spoilt markers and headers are refused, not only the cut-off files.
    QVERIFY(refused > 0);
}

// The emblem saved at another size, as a sound JPEG.
QByteArray jpegOfSize(QSize size)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const QImage picture = decodeJpeg(emblemJpeg(), EmblemSize).scaled(size);
    return picture.save(&buffer, "JPG") ? bytes : QByteArray();
}

// The emblem with the frame header telling another size: the data is what
// it was, but a decoder believing the header sets out to fill that size.
QByteArray jpegDeclaring(quint16 width, quint16 height)
{
    QByteArray jpeg = emblemJpeg();
    const qsizetype frame = markerAt(jpeg, 0xC0);
    if (frame < 0)
        return {};
    jpeg[frame + 5] = char(height >> 8);
    jpeg[frame + 6] = char(height & 0xFF);
    jpeg[frame + 7] = char(width >> 8);
    jpeg[frame + 8] = char(width & 0xFF);
    return jpeg;
}

void TestAboutDialog::picturesLargerThanTheBoxAreRefused_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("shown");
    QTest::newRow("as large as the box") << jpegOfSize(QSize(81, 81)) << QSize(81, 81) << true;
    QTest::newRow("smaller than the box") << jpegOfSize(QSize(40, 81)) << QSize(40, 81) << true;
    QTest::newRow("one pixel wider") << jpegOfSize(QSize(82, 81)) << QSize(82, 81) << false;
    QTest::newRow("one pixel taller") << jpegOfSize(QSize(81, 82)) << QSize(81, 82) << false;
    QTest::newRow("a photograph") << jpegOfSize(QSize(3000, 2000)) << QSize(3000, 2000) << false;
    QTest::newRow("declares 65500 x 65500") << jpegDeclaring(65500, 65500) << QSize(65500, 65500) << false;
    QTest::newRow("declares 65500 x 1") << jpegDeclaring(65500, 1) << QSize(65500, 1) << false;
}

void TestAboutDialog::picturesLargerThanTheBoxAreRefused()
{
    QFETCH(QByteArray, data);
    QFETCH(QSize, size);
    QFETCH(bool, shown);
    // Sound pictures: Qt's reader takes each at the size it claims.
    QBuffer buffer(&data);
    QCOMPARE(QImageReader(&buffer, "jpeg").size(), size);

    // Refused from its header alone: a picture that claims the largest size
    // a JPEG can is refused at once, with no room made for its pixels.
    QElapsedTimer timer;
    timer.start();
    const QImage picture = decodeJpeg(data, EmblemSize);
    QVERIFY2(timer.elapsed() < 5000, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(picture.isNull(), !shown);
    if (shown)
        QCOMPARE(picture.size(), size);

    TAboutDlg dialog;
    QCOMPARE(showJpeg(*dialog.Image1, data), shown);
    QCOMPARE(dialog.Image1->pixmap().isNull(), !shown);
    // What is shown fits the emblem's panel.
    QVERIFY(dialog.Panel1->contentsRect().contains(dialog.Image1->geometry()));
}

int main(int argc, char *argv[])
{
    return runTests<TApplication, TestAboutDialog>(argc, argv);
}

#include "tst_aboutdialog.moc"
