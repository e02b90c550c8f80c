// On a screen of twice the usual density the windows keep their layout and
// show the pictures drawn at twice the size, not the small ones enlarged.

#include "AboutDialog.h"
#include "Application.h"
#include "Main.h"
#include "PageEngine.h"
#include "PageProbe.h"
#include "Startup.h"
#include "TestMain.h"

#include <QFile>
#include <QPainter>
#include <QScopeGuard>
#include <QTest>

#include <cstring>

class TestHighDensity : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void toolbarShowsLargeDrawings_data();
    void toolbarShowsLargeDrawings();
    void panelPictureIsLargeDrawing();
    void aboutEmblemIsLargeDrawing();
    void pagePicturesAreLargeDrawings_data();
    void pagePicturesAreLargeDrawings();

private:
    // What the widget shows, in device pixels, after the event loop ran.
    static QImage drawn(QWidget *widget);
    // The largest difference of a colour channel between the two images,
    // which must have the same size.
    static int largestDifference(const QImage &a, const QImage &b);
    // The picture drawn at `size` over a plain face.
    static QImage overFace(const QImage &picture, QSize size, const QColor &face);
    // The smallest largestDifference between `part` and any part of `whole`
    // of its size.
    static int closestMatch(const QImage &whole, const QImage &part);
    // The mean difference of the colour channels of two images of one size.
    static double meanDifference(const QImage &a, const QImage &b);
};

void TestHighDensity::initTestCase()
{
    QCOMPARE(qApp->devicePixelRatio(), 2.0);
    createWindows();
    MainForm->show();
    QVERIFY(QTest::qWaitForWindowExposed(MainForm));
    // Shortly after it shows, the window selects the home row of its own.
    QTRY_VERIFY_WITH_TIMEOUT(!MainForm->Timer->isActive(), 20000);
}

QImage TestHighDensity::drawn(QWidget *widget)
{
    QCoreApplication::processEvents();
    return widget->grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

int TestHighDensity::largestDifference(const QImage &a, const QImage &b)
{
    // Of one size, the images meet at one place only.
    Q_ASSERT(a.size() == b.size());
    return closestMatch(a, b);
}

QImage TestHighDensity::overFace(const QImage &picture, QSize size, const QColor &face)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(face);
    QPainter(&image).drawImage(QRect(QPoint(), size), picture);
    return image;
}

int TestHighDensity::closestMatch(const QImage &whole, const QImage &part)
{
    const QImage a = whole.convertToFormat(QImage::Format_ARGB32);
    const QImage b = part.convertToFormat(QImage::Format_ARGB32);
    int closest = 256;
    for (int top = 0; top + b.height() <= a.height(); ++top) {
        for (int left = 0; left + b.width() <= a.width(); ++left) {
            int largest = 0;
            for (int y = 0; y < b.height() && largest < closest; ++y) {
                const auto *wholeLine = reinterpret_cast<const QRgb *>(a.constScanLine(top + y)) + left;
                const auto *partLine = reinterpret_cast<const QRgb *>(b.constScanLine(y));
                for (int x = 0; x < b.width(); ++x) {
                    largest = std::max({largest, std::abs(qRed(wholeLine[x]) - qRed(partLine[x])),
                                        std::abs(qGreen(wholeLine[x]) - qGreen(partLine[x])),
                                        std::abs(qBlue(wholeLine[x]) - qBlue(partLine[x]))});
                }
            }
            closest = std::min(closest, largest);
        }
    }
    return closest;
}

void TestHighDensity::toolbarShowsLargeDrawings_data()
{
    QTest::addColumn<QString>("buttonName");
    QTest::addColumn<QString>("drawing");
    QTest::addColumn<QSize>("room");
    QTest::addColumn<bool>("enabled");
    for (const char *name : {"Home", "Back", "Forward", "Search", "Information", "Help"}) {
        QTest::newRow(name) << QString::fromLatin1(name) + QStringLiteral("Btn") << QString::fromLatin1(name)
                            << QSize(16, 16) << true;
    }
    QTest::newRow("Goto") << QStringLiteral("GotoBtn") << QStringLiteral("Goto") << QSize(17, 17) << true;
    QTest::newRow("Goto disabled") << QStringLiteral("GotoBtn") << QStringLiteral("GotoDisabled") << QSize(17, 17)
                                   << false;
}

void TestHighDensity::toolbarShowsLargeDrawings()
{
    QFETCH(QString, buttonName);
    QFETCH(QString, drawing);
    QFETCH(QSize, room);
    QFETCH(bool, enabled);

    auto *button = MainForm->findChild<TExplorerButton *>(buttonName);
    QVERIFY(button);
    const bool wasEnabled = button->isEnabled();
    const auto restore = qScopeGuard([&] { button->setEnabled(wasEnabled); });
    button->setEnabled(enabled);
    // The layout is the one of the usual density: the same room for the
    // picture and the same button height.
    QCOMPARE(button->pictureSize(), room);
    QCOMPARE(button->height(), 41);

    const QImage shown = drawn(button);
    QCOMPARE(shown.size(), button->size() * 2);
    const QImage large(QStringLiteral(":/forms/MainForm/") + drawing + QStringLiteral("@2x.png"));
    QCOMPARE(large.size(), room * 2);
    // Inside any bevel the button draws round itself.
    const QColor face = shown.pixelColor(6, shown.height() / 2);

    // The large drawing, over the button's face, is drawn in the button
    // as it is; the small drawing enlarged is not.
    QVERIFY2(closestMatch(shown, overFace(large, room * 2, face)) <= 2, qPrintable(buttonName));
    const QImage small(QStringLiteral(":/forms/MainForm/") + drawing + QStringLiteral(".png"));
    QVERIFY(closestMatch(shown, overFace(small, room * 2, face)) > 16);
}

void TestHighDensity::panelPictureIsLargeDrawing()
{
    QLabel *image = MainForm->Image1;
    const QImage shown = drawn(image);
    QCOMPARE(image->size(), QSize(16, 16));
    QImage expected(shown.size(), QImage::Format_ARGB32);
    expected.fill(shown.pixelColor(0, 0));
    QPainter(&expected).drawImage(QRect(QPoint(), shown.size()),
                                  QImage(QStringLiteral(":/forms/MainForm/Image1@2x.png")));
    QVERIFY(largestDifference(shown, expected) <= 2);
}

void TestHighDensity::aboutEmblemIsLargeDrawing()
{
    AboutDlg->show();
    QVERIFY(QTest::qWaitForWindowExposed(AboutDlg));
    QLabel *emblem = AboutDlg->Image1;
    QCOMPARE(emblem->size(), EmblemSize);
    const QImage shown = drawn(emblem);
    QCOMPARE(shown.size(), EmblemSize * 2);
    QFile file(QStringLiteral(":/forms/AboutDialog/Image1@2x.jpg"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QLabel reference;
    QVERIFY(showJpeg(reference, file.readAll(), 2));
    const QImage large = reference.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(large.size(), EmblemSize * 2);
    QCOMPARE(largestDifference(shown.copy(QRect(QPoint(), EmblemSize * 2)), large), 0);
    AboutDlg->hide();
}

double TestHighDensity::meanDifference(const QImage &a, const QImage &b)
{
    const QImage first = a.convertToFormat(QImage::Format_RGB32);
    const QImage second = b.convertToFormat(QImage::Format_RGB32);
    qint64 sum = 0;
    for (int y = 0; y < first.height(); ++y) {
        const auto *one = reinterpret_cast<const QRgb *>(first.constScanLine(y));
        const auto *other = reinterpret_cast<const QRgb *>(second.constScanLine(y));
        for (int x = 0; x < first.width(); ++x) {
            sum += std::abs(qRed(one[x]) - qRed(other[x])) + std::abs(qGreen(one[x]) - qGreen(other[x]))
                + std::abs(qBlue(one[x]) - qBlue(other[x]));
        }
    }
    return double(sum) / (3.0 * first.width() * first.height());
}

void TestHighDensity::pagePicturesAreLargeDrawings_data()
{
    QTest::addColumn<int>("chapter");
    QTest::addColumn<QString>("selector");
    QTest::addColumn<QString>("picture");
    QTest::newRow("title picture") << 0 << R"(img[src="main_gif"])"
                                   << "MAIN_GIF.jpg";
    QTest::newRow("invocation") << 0 << R"(img[src="bism_gif"])"
                                << "BISM_GIF.gif";
    QTest::newRow("header, left") << 2 << R"(img[src="left_header_GIF"])"
                                  << "LEFT_HEADER_GIF.gif";
    QTest::newRow("header, right") << 2 << R"(img[src="right_header_GIF"])"
                                   << "RIGHT_HEADER_GIF.gif";
    QTest::newRow("header, middle") << 2 << R"(td[background="middle_header_GIF"])"
                                    << "MIDDLE_HEADER_GIF.gif";
}

void TestHighDensity::pagePicturesAreLargeDrawings()
{
    QFETCH(int, chapter);
    QFETCH(QString, selector);
    QFETCH(QString, picture);

    TWebBrowser *browser = MainForm->WebBrowser_V11;
    // The page shown is always the selected chapter's.
    MainForm->ListView1->selectRow(MainForm->ListView1->topLevelItem(chapter));
    QTRY_COMPARE_WITH_TIMEOUT(browser->ReadyState(), int(TWebBrowser::READYSTATE_COMPLETE), 20000);
    // Where the picture is, asked of the page until the chapter's page answers.
    const QString where =
        QStringLiteral("(() => { const r = document.querySelector('%1').getBoundingClientRect();"
                       " return [location.pathname, r.left, r.top, r.width, r.height].join(' '); })()")
            .arg(selector);
    const QString path = QStringLiteral("/s%1").arg(chapter);
    QStringList box;
    QTRY_VERIFY2_WITH_TIMEOUT((box = evaluateInPage(browser->page(), where, 2000).toString().split(u' ')).size() == 5
                                  && box.first().compare(path, Qt::CaseInsensitive) == 0,
                              qPrintable(box.join(u' ')), 20000);
    box.removeFirst();
    const QString stem = QString(picture).section(u'.', 0, 0);
    const QString extension = QString(picture).section(u'.', 1);
    const QImage small(QStringLiteral(CONTENT_IMAGES "/") + picture);
    const QImage large(QStringLiteral(CONTENT_IMAGES "/") + stem + QStringLiteral("@2x.") + extension);
    QCOMPARE(large.size(), small.size() * 2);

    // The page keeps the room it gives the picture; the middle piece tiles
    // across its cell, so its first tile is compared, above and below the
    // chapter's name written over it.
    const QSize room(qRound(box[2].toDouble()), qRound(box[3].toDouble()));
    if (!selector.startsWith(u"td"))
        QCOMPARE(room, small.size());
    // (A cell narrower than the tile shows only its left part.)
    const QSize tile(std::min(room.width(), small.width()), small.height());
    const QRect drawnArea(QPoint(qRound(box[0].toDouble() * 2), qRound(box[1].toDouble() * 2)), tile * 2);

    const auto comparedPart = [&selector](const QImage &image) {
        if (!selector.startsWith(u"td"))
            return image;
        const QImage whole = image.convertToFormat(QImage::Format_RGB32);
        QImage edges(whole.width(), 24, QImage::Format_RGB32);
        for (int y = 0; y < 24; ++y) {
            const int from = y < 12 ? y : whole.height() - 24 + y;
            std::memcpy(edges.scanLine(y), whole.constScanLine(from), std::size_t(whole.width()) * sizeof(QRgb));
        }
        return edges;
    };
    const QImage expected = comparedPart(large.convertToFormat(QImage::Format_RGB32).copy(QRect(QPoint(), tile * 2)));
    const QImage enlarged = comparedPart(small.convertToFormat(QImage::Format_RGB32)
                                             .scaled(small.size() * 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                             .copy(QRect(QPoint(), tile * 2)));
    // The page engine draws once the page is complete, maybe a little later.
    QImage shown;
    QTRY_VERIFY_WITH_TIMEOUT(
        (shown = comparedPart(drawn(browser).copy(drawnArea)), meanDifference(shown, expected) < 2.0), 10000);
    QVERIFY2(
        meanDifference(shown, enlarged) > 2 * meanDifference(shown, expected),
        qPrintable(
            QStringLiteral("%1 against %2").arg(meanDifference(shown, enlarged)).arg(meanDifference(shown, expected))));
}

int main(int argc, char *argv[])
{
    // As a desktop at 200 % asks of every Qt program.
    const TestStart start{.environment = {{"QT_SCALE_FACTOR", "2"}},
                          .beforeApplication = preparePageEngine,
                          .title = QStringLiteral("Velmora")};
    return runTests<TApplication, TestHighDensity>(argc, argv, start);
}

#include "tst_hidpi.moc"
