#pragma once

// The reader's choices: the text size, the night view, the translation and
// the Arabic's face. This is their one owner: it reads them from the
// settings file at start, offers them as the View and Options menus' items
// and Ctrl with the mouse wheel, keeps every change in the file at once, and
// tells whoever shows them (the main window, which passes them on to the page
// view and the dialogs) through its signals. Nothing else holds a copy that
// could drift from it.
// Until the reader chooses a night view or a day view, the desktop's
// preference decides, where the desktop states one.

#include "ReadingAppearance.h"
#include "ReadingSettings.h"
#include "Translations.h"

#include <QList>
#include <QObject>

class QAction;
class QMenu;

class ReaderChoices : public QObject
{
    Q_OBJECT

public:
    // Reads the choices from file. A file that cannot be read, or holds what
    // it should not, is reported in one line on stderr, and its defaults are
    // used. Until askDesktop() the desktop's preference is not asked.
    explicit ReaderChoices(ReadingSettingsFile file = ReadingSettingsFile(), QObject *parent = nullptr);

    const ReadingSettings &settings() const { return m_settings; }
    bool isNight() const;
    // What the windows show the text in now.
    ReadingAppearance appearance() const { return {m_settings.textSize, isNight()}; }
    // The translation the pages and the search show now: the one the
    // settings name, English for a code that names none.
    TranslationLanguage translation() const;

    // Adds the items to the window's menus: the text sizes, the night view
    // and the Arabic faces after the View menu's own items, the translations
    // after the Options menu's. Their keys work wherever the focus is in the
    // window that holds the menus.
    void addItemsTo(QMenu &view, QMenu &options);

    QAction *largerTextItem() const { return m_larger; }
    QAction *smallerTextItem() const { return m_smaller; }
    QAction *actualSizeItem() const { return m_actual; }
    QAction *nightViewItem() const { return m_night; }
    // The Options menu's "Translation" items, in the order of
    // TranslationLanguages.
    const QList<QAction *> &translationItems() const { return m_translationItems; }
    // The View menu's "Arabic Face" items, in the order of ArabicFaces.
    const QList<QAction *> &arabicFaceItems() const { return m_arabicFaceItems; }

    // A step up (+1) or down (-1) through TextSizeSteps.
    void stepTextSize(int direction);
    // A turn of the mouse wheel by angleDelta (QWheelEvent::angleDelta().y()):
    // a step a notch; a touchpad's small movements add up to one.
    void turnTextSizeWheel(int angleDelta);
    void setTextSize(int percent);
    void setNightView(bool night);
    // Shows the pages and searches the verses in the translation of code
    // (content/Translations.h).
    void setTranslation(const QString &code);
    // Draws the scripture's Arabic in family, one of ArabicFaces.
    void setArabicFace(const QString &family);

    // Asks the desktop whether it prefers dark, and follows its answer while
    // the reader has not chosen.
    void askDesktop();

signals:
    // A text size was asked for, changed or not: the window says which.
    void textSizeAsked(int percent);
    void textSizeChanged(int percent);
    // Told again when the view is asked for that it shows already.
    void nightViewShown(bool night);
    void translationChanged(const TranslationLanguage &language);
    void arabicFaceChanged(const QString &family);

private:
    void followDesktop(bool prefersDark);
    void showNight(bool night);
    void save(ReadingSetting changed);

    ReadingSettingsFile m_file;
    ReadingSettings m_settings;
    // What the desktop asked for while the reader has not chosen.
    bool m_desktopNight = false;
    bool m_saveFailureReported = false;
    // The wheel's turn not yet made a step.
    int m_wheelTurn = 0;
    QAction *m_larger = nullptr;
    QAction *m_smaller = nullptr;
    QAction *m_actual = nullptr;
    QAction *m_night = nullptr;
    QList<QAction *> m_translationItems;
    QList<QAction *> m_arabicFaceItems;
};
