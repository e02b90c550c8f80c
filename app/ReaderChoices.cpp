#include "ReaderChoices.h"

#include "AtomicFile.h"
#include "DesktopAppearance.h"

#include <QActionGroup>
#include <QDir>
#include <QMenu>
#include <QWheelEvent>

#include <cstdio>

namespace {

void reportLine(const QString &line)
{
    std::fprintf(stderr, "%s\n", qPrintable(line));
}

} // namespace

ReaderChoices::ReaderChoices(ReadingSettingsFile file, QObject *parent)
    : QObject(parent)
    , m_file(std::move(file))
{
    const ReadingSettingsRead read = m_file.read();
    m_settings = read.settings;
    if (!read.problems.isEmpty())
        reportLine(settingsProblemLine(m_file.fileName(), read.problems));

    m_larger = new QAction(tr("&Larger Text"), this);
    m_larger->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    m_smaller = new QAction(tr("&Smaller Text"), this);
    m_smaller->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Minus));
    m_actual = new QAction(tr("&Actual Size"), this);
    m_actual->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
    m_night = new QAction(tr("&Night View"), this);
    m_night->setCheckable(true);
    m_night->setChecked(isNight());
    for (QAction *item : {m_larger, m_smaller, m_actual})
        item->setShortcutContext(Qt::WindowShortcut);
    connect(m_larger, &QAction::triggered, this, [this] { stepTextSize(+1); });
    connect(m_smaller, &QAction::triggered, this, [this] { stepTextSize(-1); });
    connect(m_actual, &QAction::triggered, this, [this] { setTextSize(DefaultTextSize); });
    connect(m_night, &QAction::triggered, this, [this](bool checked) { setNightView(checked); });

    auto *faceChoice = new QActionGroup(this);
    for (const char *face : ArabicFaces) {
        const QString family = QString::fromLatin1(face);
        auto *item = new QAction(family, faceChoice);
        item->setCheckable(true);
        item->setChecked(m_settings.arabicFace == family);
        connect(item, &QAction::triggered, this, [this, family] { setArabicFace(family); });
        m_arabicFaceItems.append(item);
    }
    auto *translationChoice = new QActionGroup(this);
    for (const TranslationLanguage &language : TranslationLanguages) {
        auto *item = new QAction(translationMenuName(language), translationChoice);
        item->setCheckable(true);
        item->setChecked(QLatin1StringView(language.code) == QLatin1StringView(translation().code));
        const QString code = QString::fromLatin1(language.code);
        connect(item, &QAction::triggered, this, [this, code] { setTranslation(code); });
        m_translationItems.append(item);
    }
}

void ReaderChoices::addItemsTo(QMenu &view, QMenu &options)
{
    // After the View menu's own items, in the order they show.
    view.addSeparator();
    view.addActions({m_larger, m_smaller, m_actual});
    view.addSeparator();
    view.addAction(m_night);
    view.addMenu(tr("Arabic &Face"))->addActions(m_arabicFaceItems);
    // After the Options menu's own item, one radio item a translation.
    options.addMenu(tr("&Translation"))->addActions(m_translationItems);
}

void ReaderChoices::askDesktop()
{
    if (m_settings.nightView)
        return;
    askDesktopPrefersDark(this, [this](std::optional<bool> prefersDark) {
        if (prefersDark)
            followDesktop(*prefersDark);
    });
}

TranslationLanguage ReaderChoices::translation() const
{
    return translationOfCode(m_settings.translation).value_or(englishTranslation());
}

bool ReaderChoices::isNight() const
{
    return m_settings.nightView.value_or(m_desktopNight);
}

void ReaderChoices::stepTextSize(int direction)
{
    setTextSize(steppedTextSize(m_settings.textSize, direction));
}

void ReaderChoices::turnTextSizeWheel(int angleDelta)
{
    m_wheelTurn += angleDelta;
    while (m_wheelTurn >= QWheelEvent::DefaultDeltasPerStep) {
        m_wheelTurn -= QWheelEvent::DefaultDeltasPerStep;
        stepTextSize(+1);
    }
    while (m_wheelTurn <= -QWheelEvent::DefaultDeltasPerStep) {
        m_wheelTurn += QWheelEvent::DefaultDeltasPerStep;
        stepTextSize(-1);
    }
}

void ReaderChoices::setTextSize(int percent)
{
    emit textSizeAsked(percent);
    if (percent == m_settings.textSize)
        return;
    m_settings.textSize = percent;
    emit textSizeChanged(percent);
    save(ReadingSetting::TextSize);
}

void ReaderChoices::setNightView(bool night)
{
    m_settings.nightView = night;
    showNight(night);
    save(ReadingSetting::NightView);
}

void ReaderChoices::setTranslation(const QString &code)
{
    const std::optional<TranslationLanguage> language = translationOfCode(code);
    if (!language || code == m_settings.translation)
        return;
    m_settings.translation = code;
    // The items stand in the order of TranslationLanguages.
    for (qsizetype i = 0; i < m_translationItems.size(); ++i)
        m_translationItems.at(i)->setChecked(code == QLatin1StringView(TranslationLanguages[i].code));
    save(ReadingSetting::Translation);
    emit translationChanged(*language);
}

void ReaderChoices::setArabicFace(const QString &family)
{
    if (!isArabicFace(family) || family == m_settings.arabicFace)
        return;
    m_settings.arabicFace = family;
    for (QAction *item : std::as_const(m_arabicFaceItems))
        item->setChecked(item->text() == family);
    save(ReadingSetting::ArabicFace);
    emit arabicFaceChanged(family);
}

void ReaderChoices::followDesktop(bool prefersDark)
{
    // The reader's own choice, once made, stands.
    if (m_settings.nightView)
        return;
    m_desktopNight = prefersDark;
    showNight(prefersDark);
}

void ReaderChoices::showNight(bool night)
{
    m_night->setChecked(night);
    emit nightViewShown(night);
}

void ReaderChoices::save(ReadingSetting changed)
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
