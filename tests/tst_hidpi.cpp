// On a screen of twice the usual density the windows keep their layout and
// show the pictures drawn at twice the size, not the small ones enlarged.

#include "AboutDialog.h"
#include "Application.h"
#include "Main.h"
#include "PageEngine.h"
#include "Startup.h"

#include <QFile>
#include <QPainter>
#include <QScopeGuard>
#include <QTest>

class TestHighDensity : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void toolbarShowsLargeDrawings_data();
    void toolbarShowsLargeDrawings();
    void panelPictureIsLargeDrawing();
    void aboutEmblemIsLargeDrawing();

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
};

void TestHighDensity::initTestCase()
{
    QCOMPARE(qApp->devicePixelRatio(), 2.0);
    CreateWindows();
    MainForm->show();
    QVERIFY(QTest::qWaitForWindowExposed(MainForm));
}

QImage TestHighDensity::drawn(QWidget *widget)
{
    QCoreApplication::processEvents();
    QImage image = widget->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    return image;
}

int TestHighDensity::largestDifference(const QImage &a, const QImage &b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            largest = std::max({largest, std::abs(p.red() - q.red()), std::abs(p.green() - q.green()),
                                std::abs(p.blue() - q.blue())});
        }
    }
    return largest;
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
    QPainter(&expected).drawImage(QRect(QPoint(), shown.size()), QImage(QStringLiteral(":/forms/MainForm/Image1@2x.png")));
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

int main(int argc, char *argv[])
{
    // As a desktop at 200 % asks of every Qt program.
    qputenv("QT_SCALE_FACTOR", "2");
    preparePageEngine();
    TApplication application(argc, argv);
    TApplication::setTitle(QStringLiteral("Velmora"));
    TestHighDensity test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_hidpi.moc"
