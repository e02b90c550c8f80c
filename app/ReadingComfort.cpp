#include "ReadingComfort.h"

#include "AtomicFile.h"
#include "DesktopAppearance.h"
#include "ExplorerButton.h"
#include "Main.h"
#include "PageStyle.h"
#include "ReadingAppearance.h"
#include "SearchDialog.h"

#include <QActionGroup>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QWebEnginePage>
#include <QStatusBar>
#include <QWheelEvent>

#include <cstdio>
#include <memory>

namespace {

// The toolbar captions' olive does not read on the night ground; this one
// does, at the same hue.
const QColor NightCaptionColour(0xC8, 0xC8, 0x6E);

int indexOfTranslation(const QString &code)
{
    for (std::size_t i = 0; i < std::size(TranslationLanguages); ++i) {
        if (code == QLatin1StringView(TranslationLanguages[i].code))
            return int(i);
    }
    return 0;
}

void reportLine(const QString &line)
{
    std::fprintf(stderr, "%s\n", qPrintable(line));
}

} // namespace

ReadingComfort::ReadingComfort(TMainForm &window, ReadingSettingsFile file)
    : QObject(&window)
    , m_window(window)
    , m_file(std::move(file))
{
    const ReadingSettingsRead read = m_file.read();
    m_settings = read.settings;
    if (!read.problems.isEmpty())
        reportLine(settingsProblemLine(m_file.fileName(), read.problems));

    // After the View menu's own items, in the order they show.
    QMenu *view = window.MainView;
    view->addSeparator();
    m_larger = view->addAction(tr("&Larger Text"));
    m_larger->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    m_smaller = view->addAction(tr("&Smaller Text"));
    m_smaller->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Minus));
    m_actual = view->addAction(tr("&Actual Size"));
    m_actual->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
    view->addSeparator();
    m_night = view->addAction(tr("&Night View"));
    m_night->setCheckable(true);
    for (QAction *item : {m_larger, m_smaller, m_actual})
        item->setShortcutContext(Qt::WindowShortcut);
    connect(m_larger, &QAction::triggered, this, [this] { stepTextSize(+1); });
    connect(m_smaller, &QAction::triggered, this, [this] { stepTextSize(-1); });
    connect(m_actual, &QAction::triggered, this, [this] { setTextSize(DefaultTextSize); });
    connect(m_night, &QAction::triggered, this, [this](bool checked) { setNightView(checked); });
    QMenu *faces = view->addMenu(tr("Arabic &Face"));
    auto *faceChoice = new QActionGroup(this);
    for (const char *face : ArabicFaces) {
        const QString family = QString::fromLatin1(face);
        QAction *item = faces->addAction(family);
        item->setCheckable(true);
        item->setActionGroup(faceChoice);
        item->setChecked(m_settings.arabicFace == family);
        connect(item, &QAction::triggered, this, [this, family] { setArabicFace(family); });
        m_arabicFaceItems.append(item);
    }

    // After the Options menu's own item, one radio item a translation.
    QMenu *translations = window.MainOption->addMenu(tr("&Translation"));
    auto *choice = new QActionGroup(this);
    for (const TranslationLanguage &language : TranslationLanguages) {
        QAction *item = translations->addAction(translationMenuName(language));
        item->setCheckable(true);
        item->setActionGroup(choice);
        item->setChecked(m_settings.translation == QLatin1StringView(language.code));
        const QString code = QString::fromLatin1(language.code);
        connect(item, &QAction::triggered, this, [this, code] { setTranslation(code); });
        m_translationItems.append(item);
    }
    useTranslation(translationOfCode(m_settings.translation).value_or(englishTranslation()));

    // Ctrl with the wheel reaches the page view's inner widget first.
    qApp->installEventFilter(this);

    setPageTextSize(window.WebBrowser_V11->page(), m_settings.textSize);
    setPageArabicFace(window.WebBrowser_V11->page(), m_settings.arabicFace);
    if (SearchDlg)
        SearchDlg->useArabicFace(m_settings.arabicFace);
    showNight(isNight());
    if (!m_settings.nightView) {
        askDesktopPrefersDark(this, [this](std::optional<bool> prefersDark) {
            if (prefersDark)
                followDesktop(*prefersDark);
        });
    }
}

bool ReadingComfort::isNight() const
{
    return m_settings.nightView.value_or(m_desktopNight);
}

void ReadingComfort::stepTextSize(int direction)
{
    setTextSize(steppedTextSize(m_settings.textSize, direction));
}

void ReadingComfort::setTextSize(int percent)
{
    m_window.StatusBar1->showMessage(tr("Text size %1 %").arg(percent), StatusMessageMilliseconds);
    if (percent == m_settings.textSize)
        return;
    m_settings.textSize = percent;
    setPageTextSize(m_window.WebBrowser_V11->page(), percent);
    setReadingAppearance({percent, isNight()});
    save(ReadingSetting::TextSize);
}

void ReadingComfort::setNightView(bool night)
{
    m_settings.nightView = night;
    showNight(night);
    save(ReadingSetting::NightView);
}

void ReadingComfort::setTranslation(const QString &code)
{
    const std::optional<TranslationLanguage> language = translationOfCode(code);
    if (!language || code == m_settings.translation)
        return;
    m_settings.translation = code;
    m_translationItems.at(indexOfTranslation(code))->setChecked(true);
    useTranslation(*language);
    save(ReadingSetting::Translation);
    showAgainAtSameVerse();
}

void ReadingComfort::setArabicFace(const QString &family)
{
    if (!isArabicFace(family) || family == m_settings.arabicFace)
        return;
    m_settings.arabicFace = family;
    for (QAction *item : std::as_const(m_arabicFaceItems))
        item->setChecked(item->text() == family);
    setPageArabicFace(m_window.WebBrowser_V11->page(), family);
    if (SearchDlg)
        SearchDlg->useArabicFace(family);
    save(ReadingSetting::ArabicFace);
}

void ReadingComfort::useTranslation(const TranslationLanguage &language)
{
    setCurrentTranslation(language);
    if (SearchDlg)
        SearchDlg->useTranslation(language);
}

void ReadingComfort::showAgainAtSameVerse()
{
    // The verse at the top of the view now, found in the page as shown.
    findPageTopVerse(m_window.WebBrowser_V11->page(), [this](const QString &marker) {
        if (!marker.isEmpty()) {
            auto connection = std::make_shared<QMetaObject::Connection>();
            *connection =
                connect(m_window.WebBrowser_V11, &TWebBrowser::NavigateComplete2, this, [this, marker, connection] {
                    disconnect(*connection);
                    showPageVerseAtTop(m_window.WebBrowser_V11->page(), marker);
                });
        }
        m_window.ListView1Change(m_window.ListView1);
    });
}

void ReadingComfort::followDesktop(bool prefersDark)
{
    // The reader's own choice, once made, stands.
    if (m_settings.nightView)
        return;
    m_desktopNight = prefersDark;
    showNight(prefersDark);
}

void ReadingComfort::showNight(bool night)
{
    m_night->setChecked(night);
    setReadingAppearance({m_settings.textSize, night});
    setPageNightView(m_window.WebBrowser_V11->page(), night);

    // The controls whose colours the window sets itself.
    for (TExplorerButton *button : m_window.findChildren<TExplorerButton *>()) {
        if (!m_dayCaptionColours.contains(button))
            m_dayCaptionColours.insert(button, button->captionColor());
        button->setCaptionColor(night ? NightCaptionColour : m_dayCaptionColours.value(button));
    }
    // The index's selection, set apart from the palette, follows it.
    m_window.ListView1->keepSelectionColours(QApplication::palette());
    // Every other colour a layout set on its text, in the main window and
    // the dialogs it owns.
    adaptWidgetTextColours(m_window, night, {&TExplorerButton::staticMetaObject});
}

void ReadingComfort::save(ReadingSetting changed)
{
    // Only the setting changed is written: another running Velmora's
    // choices in the file stay.
    try {
        const ReadingSetting settings[] = {changed};
        if (const std::optional<QString> keptAside = m_file.write(m_settings, settings))
            reportLine(QStringLiteral("velmora: the settings file %1 could not be read at all; it is kept as %2, and a "
                                      "new one is written")
                           .arg(QDir::toNativeSeparators(m_file.fileName()), QDir::toNativeSeparators(*keptAside)));
    } catch (const EFileWriteError &failure) {
        // Once a run: the setting holds for this run all the same.
        if (!m_saveFailureReported)
            reportLine(QStringLiteral("velmora: the settings cannot be kept in %1: %2")
                           .arg(QDir::toNativeSeparators(m_file.fileName()), failure.reason()));
        m_saveFailureReported = true;
    }
}

bool ReadingComfort::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Wheel)
        return false;
    auto *wheel = static_cast<QWheelEvent *>(event);
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!(wheel->modifiers() & Qt::ControlModifier) || !widget
        || (widget != m_window.WebBrowser_V11 && !m_window.WebBrowser_V11->isAncestorOf(widget)))
        return false;
    // One step a notch.
    m_wheelTurn += wheel->angleDelta().y();
    while (m_wheelTurn >= QWheelEvent::DefaultDeltasPerStep) {
        m_wheelTurn -= QWheelEvent::DefaultDeltasPerStep;
        stepTextSize(+1);
    }
    while (m_wheelTurn <= -QWheelEvent::DefaultDeltasPerStep) {
        m_wheelTurn += QWheelEvent::DefaultDeltasPerStep;
        stepTextSize(-1);
    }
    return true;
}
