// Text size and night view in the main window: the View menu's items and
// their keys, the wheel, the place kept, the colours as the page engine
// draws them, the settings kept, and the desktop's preference followed.

#include "Application.h"
#include "MainWindowProbe.h"
#include "ModalAnswer.h"
#include "PageEngine.h"
#include "ReadingAppearance.h"
#include "ReaderChoices.h"
#include "ReadingSettings.h"
#include "SearchDialog.h"
#include "ViewVerseDialog.h"
#include "Startup.h"
#include "TestMain.h"

#include <QApplication>
#include <QClipboard>
#include <QDBusConnection>
#include <QDBusVariant>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>

#include <QTemporaryFile>

#include <cmath>
#include <cstdio>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// WCAG 2's contrast, worked out here from its definition.
double luminanceOf(const QColor &colour)
{
    const auto channel = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

double contrastOf(const QColor &a, const QColor &b)
{
    const double la = luminanceOf(a);
    const double lb = luminanceOf(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// "rgb(1, 2, 3)" as the page engine gives a computed colour.
QColor cssColour(const QString &text)
{
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral(R"(rgba?\((\d+), (\d+), (\d+)(?:, ([\d.]+))?\))")).match(text);
    if (!match.hasMatch())
        return {};
    return QColor(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt(),
                  match.captured(4).isEmpty() ? 255 : int(match.captured(4).toDouble() * 255));
}

ReaderChoices *comfort()
{
    return MainForm->readerChoices();
}

QWebEnginePage *page()
{
    return MainForm->WebBrowser_V11->page();
}

void showChapter(int chapter)
{
    MainForm->ListView1->selectRow(MainForm->ListView1->topLevelItem(chapter));
    QTRY_COMPARE_WITH_TIMEOUT(MainForm->WebBrowser_V11->ReadyState(), int(TWebBrowser::READYSTATE_COMPLETE), 20000);
}

// Whether the page is laid out at the view's zoom: the engine's own
// measure of a CSS pixel.
bool laidOutAtZoom()
{
    return std::abs(evaluateInPage(page(), u"window.devicePixelRatio"_s).toDouble() - page()->zoomFactor()) < 0.001;
}

// The face the page engine draws the first Arabic run of the page in, told
// by the widths of its words against each face's own measure of them at the
// run's size; what it measured when neither matches.
QString drawnArabicFace()
{
    const QStringList widths = evaluateInPage(page(), uR"((() => {
            const run = document.querySelector('font[face="Courier New" i]');
            const node = Array.from(run.childNodes).find(n => n.nodeType === 3 && n.data.trim());
            const context = document.createElement('canvas').getContext('2d');
            const measure = (face, word) => {
                context.font = getComputedStyle(run).fontSize + ' "' + face + '"';
                return context.measureText(word).width;
            };
            // Word by word, as no word is broken across lines.
            const sums = [0, 0, 0];
            for (const word of node.data.matchAll(/\S+/g)) {
                const range = document.createRange();
                range.setStart(node, word.index);
                range.setEnd(node, word.index + word[0].length);
                sums[0] += range.getBoundingClientRect().width;
                sums[1] += measure('Scheherazade', word[0]);
                sums[2] += measure('Amiri Quran', word[0]);
            }
            return sums.join(' ');
        })())"_s)
                                   .toString()
                                   .split(u' ');
    if (widths.size() != 3)
        return {};
    const double drawn = widths[0].toDouble();
    // The two faces must differ for the measure to tell them apart.
    if (std::abs(widths[1].toDouble() - widths[2].toDouble()) < 5)
        return QStringLiteral("faces of one width: ") + widths.join(u' ');
    if (std::abs(drawn - widths[1].toDouble()) < 1)
        return QStringLiteral("Scheherazade");
    if (std::abs(drawn - widths[2].toDouble()) < 1)
        return QStringLiteral("Amiri Quran");
    return QStringLiteral("neither face: ") + widths.join(u' ');
}

// The desktop portal's appearance setting, as a desktop would answer it.
class FakePortal : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    uint scheme = 0;

public slots:
    QDBusVariant Read(const QString &nameSpace, const QString &key)
    {
        if (nameSpace == QLatin1String("org.freedesktop.appearance") && key == QLatin1String("color-scheme"))
            return QDBusVariant(QVariant::fromValue(QDBusVariant(scheme)));
        return QDBusVariant(QVariant(0u));
    }
};

} // namespace

class TestReadingComfort : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void savedSettingsShownAtStart();
    void viewMenuGainsItemsAfterItsOwn();
    void keysChangeTextSizeWhereverTheFocusIs_data();
    void keysChangeTextSizeWhereverTheFocusIs();
    void ctrlWheelOverPageChangesTextSize();
    void verseAtTopStaysAtTop();
    void nightViewReadsWell();
    void nightViewDarkensTheWindows();
    void introductionFollowsTextSize();
    void verseViewerFollowsTheChoices();
    void changesAreKeptAtOnce();
    void arabicFaceIsTheReadersChoice();
    void copyKeepsMarkerArabicAndTranslation();
    void damagedOrUnwritableSettingsSayOneLine_data();
    void damagedOrUnwritableSettingsSayOneLine();
    void desktopPreferenceDecidesUntilReaderChooses_data();
    void desktopPreferenceDecidesUntilReaderChooses();
    void twoWindowsKeepEachOthersChoices();
    void choicesTellOnlyWhatChanged();

private:
    QTemporaryDir m_config;
    QString m_settingsFile;
};

void TestReadingComfort::initTestCase()
{
    // The settings of this run, in a folder of its own; saved before the
    // window is made, as a previous run would have left them.
    qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
    m_settingsFile = ReadingSettingsFile::defaultFileName();
    QVERIFY(m_settingsFile.startsWith(m_config.path()));
    QDir().mkpath(QFileInfo(m_settingsFile).absolutePath());
    QFile file(m_settingsFile);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[Reading]\nTextSize=125\nNightView=true\n");
    file.close();

    startMainWindow();
    if (QTest::currentTestFailed())
        return;
    QVERIFY(comfort());
}

void TestReadingComfort::init()
{
    if (QTest::currentTestFunction() == QByteArray("savedSettingsShownAtStart"))
        return;
    comfort()->setTextSize(100);
    comfort()->setNightView(false);
    QTRY_COMPARE(page()->zoomFactor(), 1.0);
}

void TestReadingComfort::savedSettingsShownAtStart()
{
    QCOMPARE(comfort()->settings().textSize, 125);
    QCOMPARE(page()->zoomFactor(), 1.25);
    QVERIFY(comfort()->nightViewItem()->isChecked());
    QVERIFY(comfort()->appearance().night);
    QTRY_COMPARE(cssColour(evaluateInPage(page(), u"getComputedStyle(document.body).backgroundColor"_s).toString()),
                 QColor(0x1E, 0x1F, 0x22));
}

void TestReadingComfort::viewMenuGainsItemsAfterItsOwn()
{
    QStringList captions;
    QStringList keys;
    for (QAction *item : MainForm->MainView->actions()) {
        captions << (item->isSeparator() ? QStringLiteral("-") : item->text());
        keys << item->shortcut().toString(QKeySequence::PortableText);
    }
    QCOMPARE(
        captions,
        (QStringList{u"&Toolbar"_s, u"&Chapters Index"_s, u"-"_s, u"&Chapter Information"_s, u"-"_s, u"&Larger Text"_s,
                     u"&Smaller Text"_s, u"&Actual Size"_s, u"-"_s, u"&Night View"_s, u"Arabic &Face"_s}));
    QCOMPARE(keys.mid(5), (QStringList{u"Ctrl++"_s, u"Ctrl+-"_s, u"Ctrl+0"_s, u""_s, u""_s, u""_s}));
    QVERIFY(comfort()->nightViewItem()->isCheckable());
    // The other menus keep theirs.
    QStringList menus;
    for (QAction *menu : MainForm->menuBar()->actions())
        menus << menu->text();
    QCOMPARE(menus, (QStringList{u"&File"_s, u"&View"_s, u"&Options"_s, u"&Help"_s}));
    QCOMPARE(MainForm->MainOption->actions().first()->text(), u"&Search"_s);
}

void TestReadingComfort::keysChangeTextSizeWhereverTheFocusIs_data()
{
    QTest::addColumn<QString>("focus");
    QTest::newRow("index") << "index";
    QTest::newRow("page") << "page";
    QTest::newRow("toolbar button") << "button";
}

void TestReadingComfort::keysChangeTextSizeWhereverTheFocusIs()
{
    QFETCH(QString, focus);
    QWidget *target = focus == u"index"_s ? static_cast<QWidget *>(MainForm->ListView1)
        : focus == u"page"_s              ? MainForm->WebBrowser_V11->focusProxy()
                                          : static_cast<QWidget *>(MainForm->SearchBtn);
    target->setFocus();
    QTRY_VERIFY(target->hasFocus());

    struct Step {
        QKeyCombination key;
        double zoom;
        const char *status;
    };
    const Step steps[] = {
        {Qt::CTRL | Qt::Key_Plus, 1.1, "Text size 110 %"},  {Qt::CTRL | Qt::Key_Equal, 1.25, "Text size 125 %"},
        {Qt::CTRL | Qt::Key_Minus, 1.1, "Text size 110 %"}, {Qt::CTRL | Qt::Key_Minus, 1.0, "Text size 100 %"},
        {Qt::CTRL | Qt::Key_Minus, 0.9, "Text size 90 %"},  {Qt::CTRL | Qt::Key_0, 1.0, "Text size 100 %"}};
    for (const Step &step : steps) {
        QTest::keyClick(QApplication::focusWidget(), step.key.key(), step.key.keyboardModifiers());
        QTRY_COMPARE(page()->zoomFactor(), step.zoom);
        QCOMPARE(MainForm->StatusBar1->currentMessage(), QString::fromLatin1(step.status));
    }
    // The keys leave the focus where it was.
    QCOMPARE(QApplication::focusWidget(), target);
}

void TestReadingComfort::ctrlWheelOverPageChangesTextSize()
{
    QWidget *view = MainForm->WebBrowser_V11->focusProxy();
    const auto turn = [view](int delta, Qt::KeyboardModifiers modifiers) {
        const QPointF at(view->width() / 2.0, view->height() / 2.0);
        QWheelEvent wheel(at, view->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(view, &wheel);
    };
    turn(120, Qt::ControlModifier);
    QTRY_COMPARE(page()->zoomFactor(), 1.1);
    turn(240, Qt::ControlModifier);
    QTRY_COMPARE(page()->zoomFactor(), 1.5);
    turn(-120, Qt::ControlModifier);
    QTRY_COMPARE(page()->zoomFactor(), 1.25);
    QCOMPARE(comfort()->settings().textSize, 125);
    // Without Ctrl the wheel scrolls, and the size stays.
    turn(-120, Qt::NoModifier);
    QTest::qWait(100);
    QCOMPARE(page()->zoomFactor(), 1.25);
}

void TestReadingComfort::verseAtTopStaysAtTop()
{
    showChapter(2);
    MainForm->LocateVerse([] { return QStringLiteral("[2:255]"); }, MainForm->GotoBtn);
    QTRY_COMPARE(topVerseInView(page()), u"[2:255]"_s);
    for (int step : {+1, +1, +1, -1, -1}) {
        const double before = page()->zoomFactor();
        comfort()->stepTextSize(step);
        QTRY_VERIFY(page()->zoomFactor() != before);
        // Once the page is laid out at the new size.
        QTRY_VERIFY(laidOutAtZoom());
        QTRY_COMPARE(topVerseInView(page()), u"[2:255]"_s);
    }
    // At the top of a page, the page stays at its top, header and all.
    showChapter(3);
    comfort()->stepTextSize(+1);
    QTRY_VERIFY(laidOutAtZoom());
    QCOMPARE(evaluateInPage(page(), u"window.scrollY"_s).toInt(), 0);
}

void TestReadingComfort::nightViewReadsWell()
{
    showChapter(2);
    comfort()->nightViewItem()->trigger();
    QVERIFY(comfort()->settings().nightView.value_or(false));
    // The colours the engine draws with, each on the ground behind it.
    const QString colours = QStringLiteral(R"((() => {
        const ground = element => {
            for (let e = element; e; e = e.parentElement) {
                const c = getComputedStyle(e).backgroundColor;
                if (c !== 'rgba(0, 0, 0, 0)' && c !== 'transparent')
                    return c;
            }
            return getComputedStyle(document.documentElement).backgroundColor;
        };
        const pick = selector => {
            const e = document.querySelector(selector);
            return [getComputedStyle(e).color, ground(e)].join(';');
        };
        return [pick('font[face="Courier New"]'), pick('font[color="#000080"]'), pick('font[color="#008000"]')].join('|');
    })())");
    QString answer;
    // Once the night sheet is on, the Arabic is no longer black.
    QTRY_VERIFY(!(answer = evaluateInPage(page(), colours).toString()).startsWith(u"rgb(0, 0, 0)"_s));
    const QStringList pairs = answer.split(u'|');
    const QStringList names{u"Arabic"_s, u"translation"_s, u"marker"_s};
    for (int i = 0; i < 3; ++i) {
        const QStringList pair = pairs.at(i).split(u';');
        const QColor text = cssColour(pair.at(0));
        const QColor ground = cssColour(pair.at(1));
        QVERIFY2(text.isValid() && ground.isValid(), qPrintable(pairs.at(i)));
        QVERIFY2(luminanceOf(ground) < 0.05, qPrintable(names.at(i) + u": "_s + pairs.at(i)));
        QVERIFY2(
            contrastOf(text, ground) >= 4.5,
            qPrintable(QStringLiteral("%1: %2 gives %3").arg(names.at(i), pairs.at(i)).arg(contrastOf(text, ground))));
    }
    // A verse the locator selected reads in its selection too, as drawn:
    // within the marker's box, its ground (the colour most of it is) against
    // the ink that stands out most from it.
    MainForm->LocateVerse([] { return QStringLiteral("[2:7]"); }, MainForm->GotoBtn);
    const QStringList box = evaluateInPage(page(),
                                           u"(() => { const f = Array.from(document.querySelectorAll('td > font'))"
                                           ".find(f => f.textContent.trim() === '[2:7]');"
                                           " const r = f.getBoundingClientRect();"
                                           " return [r.left, r.top, r.width, r.height,"
                                           " getComputedStyle(f, '::selection').backgroundColor].join(';'); })()"_s)
                                .toString()
                                .split(u';');
    QCOMPARE(box.size(), 5);
    const QRect marker(int(box[0].toDouble()), int(box[1].toDouble()), int(box[2].toDouble()), int(box[3].toDouble()));
    const QColor selection = cssColour(box[4]);
    QVERIFY2(selection.isValid(), qPrintable(box[4]));
    QRgb ground = 0;
    double strongest = 0;
    // Measures the marker's box in the frame the view drew last; true once
    // that frame shows the selection there. No signal says when the engine
    // has drawn the page scrolled to the verse and the verse selected: until
    // then the box holds whatever was there before (the chapter's band, at
    // the page's top), so each new frame is looked at until it does.
    const auto selectionDrawn = [&] {
        const QImage drawn = MainForm->WebBrowser_V11->grab().toImage();
        QHash<QRgb, int> counts;
        for (int y = marker.top(); y <= marker.bottom(); ++y) {
            for (int x = marker.left(); x <= marker.right(); ++x)
                ++counts[drawn.pixel(x, y)];
        }
        ground = 0;
        for (auto count = counts.cbegin(); count != counts.cend(); ++count) {
            if (count.value() > counts.value(ground))
                ground = count.key();
        }
        strongest = 0;
        for (auto count = counts.cbegin(); count != counts.cend(); ++count)
            strongest = std::max(strongest, contrastOf(QColor::fromRgb(count.key()), QColor::fromRgb(ground)));
        return QColor::fromRgb(ground) == selection;
    };
    QTRY_VERIFY2(selectionDrawn(), qPrintable(QColor::fromRgb(ground).name() + u' ' + selection.name()));
    QVERIFY2(strongest >= 4.5, qPrintable(QString::number(strongest)));

    // Back in the day view, the stored colours.
    comfort()->nightViewItem()->trigger();
    QTRY_COMPARE(cssColour(evaluateInPage(page(), u"getComputedStyle(document.body).backgroundColor"_s).toString()),
                 QColor(Qt::white));
    QCOMPARE(
        cssColour(evaluateInPage(page(), u"getComputedStyle(document.querySelector('font[color=\"#008000\"]')).color"_s)
                      .toString()),
        QColor(0x00, 0x80, 0x00));
}

void TestReadingComfort::nightViewDarkensTheWindows()
{
    const auto groundOf = [](QWidget *widget) {
        QCoreApplication::processEvents();
        const QImage drawn = widget->grab().toImage();
        // The widget's ground is the colour most of it is drawn in.
        QHash<QRgb, int> counts;
        for (int y = 0; y < drawn.height(); y += 2) {
            for (int x = 0; x < drawn.width(); x += 2)
                ++counts[drawn.pixel(x, y)];
        }
        QRgb most = 0;
        for (auto count = counts.cbegin(); count != counts.cend(); ++count) {
            if (count.value() > counts.value(most))
                most = count.key();
        }
        return QColor::fromRgb(most);
    };
    QWidget *index = MainForm->ListView1->viewport();
    const QColor dayGround = groundOf(index);
    QVERIFY2(luminanceOf(dayGround) > 0.5, qPrintable(dayGround.name()));

    comfort()->setNightView(true);
    const QColor nightGround = groundOf(index);
    QVERIFY2(luminanceOf(nightGround) < 0.05, qPrintable(nightGround.name()));
    // The index's names read on it.
    const QColor nameColour = MainForm->ListView1->palette().color(QPalette::Text);
    QVERIFY(contrastOf(nameColour, nightGround) >= 4.5);
    // So do the toolbar's captions.
    QVERIFY(contrastOf(MainForm->HomeBtn->captionColor(), MainForm->HomeBtn->palette().color(QPalette::Button)) >= 4.5);

    // The verse viewer's text, made in the night view.
    QTextDocument verse;
    verse.setHtml(u"<span style=\"color:#000080\">In the name</span> <span style=\"color:#ff0000\">Allah</span>"_s);
    adaptReadingDocument(verse, comfort()->appearance());
    const QTextCharFormat plain = verse.begin().begin().fragment().charFormat();
    QVERIFY(contrastOf(plain.foreground().color(), nightPalette().color(QPalette::Base)) >= 4.5);

    // Text colours the dialogs' layouts set (the about box's black and
    // maroon title, its grey notes) read on the night ground, and come back
    // as stored by day.
    const QList<QWidget *> aboutParts = AboutDlg->findChildren<QWidget *>();
    const QColor dayTitle = AboutDlg->Label2->palette().color(QPalette::WindowText);
    int textParts = 0;
    for (QWidget *part : aboutParts) {
        // The labels' text on the window, the credits' text on their field,
        // as drawn, in the colours of the state each is in.
        const bool label = qobject_cast<QLabel *>(part) && !qobject_cast<QLabel *>(part)->text().isEmpty();
        const bool field = qobject_cast<QPlainTextEdit *>(part);
        if (!label && !field)
            continue;
        ++textParts;
        const QPalette::ColorGroup group = part->isEnabled() ? QPalette::Active : QPalette::Disabled;
        const QColor text = part->palette().color(group, label ? QPalette::WindowText : QPalette::Text);
        const QColor ground = part->palette().color(group, label ? QPalette::Window : QPalette::Base);
        QVERIFY2(contrastOf(text, ground) >= 4.5, qPrintable(part->objectName()));
    }
    QVERIFY(textParts >= 6);

    comfort()->setNightView(false);
    QCOMPARE(groundOf(index), dayGround);
    QCOMPARE(AboutDlg->Label2->palette().color(QPalette::WindowText), QColor(128, 0, 0));
    QVERIFY(dayTitle != QColor(128, 0, 0));
}

void TestReadingComfort::introductionFollowsTextSize()
{
    // The size of the introduction's first text as the dialog holds it.
    const auto firstSize = [] {
        InformationDlg->LoadInformation(QStringLiteral("Al-Fâtihah"), QStringLiteral("1"));
        for (QTextBlock block = InformationDlg->RichEdit1->document()->begin(); block.isValid(); block = block.next()) {
            if (!block.text().trimmed().isEmpty())
                return block.begin().fragment().charFormat().fontPointSize();
        }
        return 0.0;
    };
    const double actual = firstSize();
    QVERIFY(actual > 0);
    comfort()->setTextSize(200);
    QCOMPARE(firstSize(), 2 * actual);
    comfort()->setTextSize(75);
    QCOMPARE(firstSize(), 0.75 * actual);
}

// The verse viewer is handed the appearance by the window, as the choices
// change: its text grows with the text size and reads on the night ground.
void TestReadingComfort::verseViewerFollowsTheChoices()
{
    // The size of the verse's text and the colour of its hit as the viewer
    // shows the first hit for "mercy".
    struct Shown {
        double points = 0;
        QColor hit;
    };
    const auto shownVerse = [] {
        SearchDlg->SearchEdit->setEditText(QStringLiteral("mercy"));
        SearchDlg->FindBtnClick(SearchDlg->FindBtn);
        SearchDlg->ResultListBox->setCurrentRow(0);
        Shown shown;
        answerModal(
            ViewVerseDlg, [] { SearchDlg->ViewVerseBtnClick(SearchDlg->ViewVerseBtn); },
            [&shown] {
                const QTextDocument &document = *ViewVerseDlg->VerseEdit->document();
                for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
                    for (auto piece = block.begin(); !piece.atEnd(); ++piece) {
                        const QTextCharFormat format = piece.fragment().charFormat();
                        if (shown.points == 0 && !piece.fragment().text().trimmed().isEmpty())
                            shown.points = format.fontPointSize();
                        if (!shown.hit.isValid() && format.hasProperty(QTextFormat::ForegroundBrush))
                            shown.hit = format.foreground().color();
                    }
                }
                ViewVerseDlg->reject();
            });
        return shown;
    };
    const Shown day = shownVerse();
    QVERIFY(day.points > 0);
    QCOMPARE(day.hit, QColor(Qt::red));

    comfort()->setTextSize(200);
    comfort()->setNightView(true);
    const Shown night = shownVerse();
    QCOMPARE(night.points, 2 * day.points);
    // Still red, light enough for the night ground.
    QCOMPARE(night.hit.hslHue(), 0);
    QVERIFY2(contrastOf(night.hit, nightPalette().color(QPalette::Base)) >= 4.5, qPrintable(night.hit.name()));
    QVERIFY(contrastOf(day.hit, nightPalette().color(QPalette::Base)) < 4.5);
}

void TestReadingComfort::changesAreKeptAtOnce()
{
    const auto saved = [this] { return ReadingSettingsFile(m_settingsFile).read().settings; };
    comfort()->stepTextSize(+1);
    QCOMPARE(saved().textSize, 110);
    comfort()->setNightView(true);
    QCOMPARE(saved().nightView, std::optional<bool>(true));
    comfort()->setTextSize(100);
    comfort()->setNightView(false);
    QCOMPARE(saved().textSize, 100);
    QCOMPARE(saved().nightView, std::optional<bool>(false));
}

void TestReadingComfort::arabicFaceIsTheReadersChoice()
{
    QStringList captions;
    for (QAction *item : comfort()->arabicFaceItems())
        captions << item->text();
    QCOMPARE(captions, (QStringList{u"Scheherazade"_s, u"Amiri Quran"_s}));
    QVERIFY(comfort()->arabicFaceItems().at(0)->isChecked());

    showChapter(2);
    MainForm->LocateVerse([] { return QStringLiteral("[2:255]"); }, MainForm->GotoBtn);
    QTRY_COMPARE(topVerseInView(page()), u"[2:255]"_s);
    QTRY_COMPARE(drawnArabicFace(), u"Scheherazade"_s);

    const auto fileText = [this] {
        QFile file(m_settingsFile);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    const auto searchFieldFamily = [](const QString &text) {
        SearchDlg->SearchEdit->lineEdit()->setText(text);
        return SearchDlg->SearchEdit->lineEdit()->font().families().value(0);
    };
    const QString formFamily = searchFieldFamily(QStringLiteral("mercy"));

    // Chosen as the menu chooses it.
    comfort()->arabicFaceItems().at(1)->trigger();
    QVERIFY(comfort()->arabicFaceItems().at(1)->isChecked());
    QVERIFY(!comfort()->arabicFaceItems().at(0)->isChecked());
    QTRY_COMPARE(drawnArabicFace(), u"Amiri Quran"_s);
    // Every line is set anew; the verse the reader was at stays at the top.
    QTRY_COMPARE(topVerseInView(page()), u"[2:255]"_s);
    QVERIFY2(fileText().contains(QStringLiteral("ArabicFace=Amiri Quran\n")), qPrintable(fileText()));
    // The next page starts in it.
    showChapter(3);
    QTRY_COMPARE(drawnArabicFace(), u"Amiri Quran"_s);
    // Arabic typed into the search is shown in it, other text as before.
    QCOMPARE(searchFieldFamily(QString::fromUtf8("الله")), u"Amiri Quran"_s);
    QCOMPARE(searchFieldFamily(QStringLiteral("mercy")), formFamily);

    // Back to the default: as it was, with no line of its own in the file.
    comfort()->arabicFaceItems().at(0)->trigger();
    QTRY_COMPARE(drawnArabicFace(), u"Scheherazade"_s);
    QCOMPARE(searchFieldFamily(QString::fromUtf8("الله")), u"Scheherazade"_s);
    QVERIFY2(!fileText().contains(QStringLiteral("ArabicFace")), qPrintable(fileText()));
    searchFieldFamily(QString());
}

void TestReadingComfort::copyKeepsMarkerArabicAndTranslation()
{
    showChapter(2);
    // The reader's selection over one verse's row, marker to translation.
    QVERIFY(evaluateInPage(page(), uR"((() => {
        const marker = Array.from(document.querySelectorAll('td > font')).find(f => f.textContent.trim() === '[2:2]');
        const row = marker.closest('tr');
        getSelection().selectAllChildren(row);
        return getSelection().toString().length > 0;
    })())"_s)
                .toBool());
    QApplication::clipboard()->clear();
    page()->triggerAction(QWebEnginePage::Copy);
    QTRY_VERIFY(!QApplication::clipboard()->text().isEmpty());
    const QString copied = QApplication::clipboard()->text();
    const qsizetype marker = copied.indexOf(u"[2:2]"_s);
    const qsizetype arabic = copied.indexOf(QString::fromUtf8("ذَٰلِكَ"));
    const qsizetype english = copied.indexOf(u"This is the Book about which there is no doubt"_s);
    QVERIFY2(marker >= 0 && arabic > marker && english > arabic, qPrintable(copied));
}

void TestReadingComfort::damagedOrUnwritableSettingsSayOneLine_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("writable");
    QTest::addColumn<QString>("said");
    // Said at the first change: where a file nothing of which could be read
    // was kept.
    QTest::addColumn<QString>("saidThen");
    QByteArray random;
    for (int i = 0; i < 400; ++i)
        random.append(char((i * 97 + 3) % 256));
    QTest::newRow("random bytes") << random << true << "is damaged (it is not a settings file)"
                                  << "it is kept as %1.unreadable";
    QTest::newRow("out of range") << QByteArray("[Reading]\nTextSize=1000\n") << true << "TextSize 1000"
                                  << "";
    QTest::newRow("folder that cannot be written") << QByteArray() << false << "cannot be kept"
                                                   << "";
}

void TestReadingComfort::damagedOrUnwritableSettingsSayOneLine()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, writable);
    QFETCH(QString, said);
    QFETCH(QString, saidThen);
    QTemporaryDir folder;
    QString name = folder.filePath(QStringLiteral("velmora.conf"));
    if (writable) {
        QFile file(name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    } else {
        // A file stands where the settings' folder would be made.
        QFile blocker(folder.filePath(QStringLiteral("blocker")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        name = blocker.fileName() + QStringLiteral("/velmora/velmora.conf");
    }

    // What the program says on stderr while it starts and while the reader
    // changes both settings twice.
    QTemporaryFile captured;
    QVERIFY(captured.open());
    std::fflush(stderr);
    const int standardError = ::dup(2);
    ::dup2(captured.handle(), 2);
    {
        TMainForm window;
        ReaderChoices started{ReadingSettingsFile(name)};
        window.useReaderChoices(started);
        // The program goes on with the defaults.
        QCOMPARE(started.settings().textSize, 100);
        started.stepTextSize(+1);
        started.setNightView(true);
        started.stepTextSize(+1);
        started.setNightView(false);
        QCOMPARE(started.settings().textSize, 125);
        std::fflush(stderr);
    }
    ::dup2(standardError, 2);
    ::close(standardError);
    captured.seek(0);
    const QStringList lines =
        QString::fromLocal8Bit(captured.readAll()).split(u'\n', Qt::SkipEmptyParts).filter(QStringLiteral("velmora:"));
    QCOMPARE(lines.size(), saidThen.isEmpty() ? 1 : 2);
    QVERIFY2(lines.first().contains(said), qPrintable(lines.first()));
    QVERIFY(lines.first().contains(QDir::toNativeSeparators(name)));
    if (!saidThen.isEmpty()) {
        QVERIFY2(lines.last().contains(saidThen.arg(name)), qPrintable(lines.last()));
        QFile keptAside(name + QStringLiteral(".unreadable"));
        QVERIFY(keptAside.open(QIODevice::ReadOnly));
        QCOMPARE(keptAside.readAll(), bytes);
    }
    // A damaged file was replaced by the changes; the reader's last choice
    // is what it holds.
    if (writable)
        QCOMPARE(ReadingSettingsFile(name).read().settings.textSize, 125);
    comfort()->setNightView(false);
}

void TestReadingComfort::desktopPreferenceDecidesUntilReaderChooses_data()
{
    QTest::addColumn<uint>("scheme");
    QTest::addColumn<QByteArray>("saved");
    QTest::addColumn<bool>("night");
    QTest::newRow("desktop prefers dark, nothing chosen") << 1u << QByteArray("[Reading]\nTextSize=100\n") << true;
    QTest::newRow("desktop prefers light, nothing chosen") << 2u << QByteArray("[Reading]\nTextSize=100\n") << false;
    QTest::newRow("desktop states nothing") << 0u << QByteArray("") << false;
    QTest::newRow("reader chose day, desktop dark")
        << 1u << QByteArray("[Reading]\nTextSize=100\nNightView=false\n") << false;
}

void TestReadingComfort::desktopPreferenceDecidesUntilReaderChooses()
{
    QFETCH(uint, scheme);
    QFETCH(QByteArray, saved);
    QFETCH(bool, night);
    QDBusConnection bus = QDBusConnection::sessionBus();
    QVERIFY(bus.isConnected());
    FakePortal portal;
    portal.scheme = scheme;
    QVERIFY(bus.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &portal,
                               QDBusConnection::ExportAllSlots));
    QVERIFY(bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));

    QTemporaryDir folder;
    const QString name = folder.filePath(QStringLiteral("velmora.conf"));
    QFile file(name);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(saved);
    file.close();
    // A second window, as a new start would make it.
    TMainForm window;
    auto *started = new ReaderChoices(ReadingSettingsFile(name), &window);
    window.useReaderChoices(*started);
    QTest::qWait(0);
    QTRY_COMPARE_WITH_TIMEOUT(started->isNight(), night, 2000);
    // Nothing is saved for the desktop's choice: it decides again next time.
    QCOMPARE(ReadingSettingsFile(name).read().settings.nightView.has_value(), saved.contains("NightView"));

    bus.unregisterService(QStringLiteral("org.freedesktop.portal.Desktop"));
    bus.unregisterObject(QStringLiteral("/org/freedesktop/portal/desktop"));
    delete started;
    // The main window's own view is left as the reader set it.
    comfort()->setNightView(false);
}

// Two Velmoras share the file: a choice made in one is not undone by a
// later change in the other, which started with the file as it was.
void TestReadingComfort::twoWindowsKeepEachOthersChoices()
{
    QTemporaryDir folder;
    const QString name = folder.filePath(QStringLiteral("velmora.conf"));
    QFile file(name);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[Reading]\nTextSize=100\n[Other]\nKept=yes\n");
    file.close();
    TMainForm firstWindow;
    TMainForm secondWindow;
    ReaderChoices first{ReadingSettingsFile(name)};
    firstWindow.useReaderChoices(first);
    ReaderChoices second{ReadingSettingsFile(name)};
    secondWindow.useReaderChoices(second);

    first.setNightView(true);
    second.setTextSize(150);
    QCOMPARE(ReadingSettingsFile(name).read().settings.nightView, std::optional<bool>(true));
    first.setTextSize(175);
    second.setNightView(false);
    second.setNightView(true);

    const ReadingSettingsRead saved = ReadingSettingsFile(name).read();
    QCOMPARE(saved.settings.nightView, std::optional<bool>(true));
    QCOMPARE(saved.settings.textSize, 175);
    QCOMPARE(saved.problems, QStringList{QStringLiteral("Other/Kept is no setting of this program")});
    comfort()->setNightView(false);
}

// The owner of the choices tells its observers of a change, and only of a
// change: a text size asked for again would have the page keep a place for
// a zoom that never comes. Two owners share nothing but the file.
void TestReadingComfort::choicesTellOnlyWhatChanged()
{
    QTemporaryDir folder;
    const QString name = folder.filePath(QStringLiteral("velmora.conf"));
    ReaderChoices choices{ReadingSettingsFile(name)};
    ReaderChoices other{ReadingSettingsFile(folder.filePath(QStringLiteral("other.conf")))};
    QSignalSpy asked(&choices, &ReaderChoices::textSizeAsked);
    QSignalSpy sized(&choices, &ReaderChoices::textSizeChanged);
    QSignalSpy night(&choices, &ReaderChoices::nightViewShown);
    QSignalSpy translated(&choices, &ReaderChoices::translationChanged);
    QSignalSpy faced(&choices, &ReaderChoices::arabicFaceChanged);

    choices.setTextSize(DefaultTextSize);
    QCOMPARE(asked.size(), 1);
    QCOMPARE(sized.size(), 0);
    QVERIFY(!QFile::exists(name));
    choices.stepTextSize(+1);
    QCOMPARE(sized.size(), 1);
    QCOMPARE(sized.at(0).at(0).toInt(), 110);
    QCOMPARE(ReadingSettingsFile(name).read().settings.textSize, 110);

    choices.setTranslation(QStringLiteral("xx"));
    choices.setTranslation(QStringLiteral("en"));
    QCOMPARE(translated.size(), 0);
    choices.setTranslation(QStringLiteral("fr"));
    choices.setTranslation(QStringLiteral("fr"));
    QCOMPARE(translated.size(), 1);
    QCOMPARE(QLatin1StringView(choices.translation().code), QLatin1StringView("fr"));
    QVERIFY(choices.translationItems().at(3)->isChecked());

    choices.setArabicFace(QStringLiteral("No Such Face"));
    choices.setArabicFace(choices.settings().arabicFace);
    QCOMPARE(faced.size(), 0);

    choices.setNightView(true);
    QCOMPARE(night.size(), 1);
    QVERIFY(choices.appearance().night);
    QCOMPARE(choices.appearance().textSize, 110);

    // Nothing of the first owner's reached the second.
    QCOMPARE(other.appearance(), ReadingAppearance());
    QCOMPARE(QLatin1StringView(other.translation().code), QLatin1StringView("en"));
}

int main(int argc, char *argv[])
{
    return runTests<TApplication, TestReadingComfort>(
        argc, argv, {.beforeApplication = preparePageEngine, .title = QStringLiteral("Velmora")});
}

#include "tst_readingcomfort.moc"
