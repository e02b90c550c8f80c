#pragma once

// The main window's reading comfort: the text size, the night view, the
// translation and the Arabic's face. It adds their items to the View and
// Options menus, takes their keys wherever the focus is in the window and
// Ctrl with the mouse wheel over the page, shows them in every window, and
// keeps them in the settings file as soon as they change.
// Until the reader chooses a night view or a day view, the desktop's
// preference decides, where the desktop states one.

#include "ReadingSettings.h"
#include "Translations.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QObject>

class QAction;
class TExplorerButton;
class TMainForm;

class ReadingComfort : public QObject
{
    Q_OBJECT

public:
    // Reads the settings from file and shows the window in them. A file that
    // cannot be read, or holds what it should not, is reported in one line
    // on stderr, and its defaults are used.
    explicit ReadingComfort(TMainForm &window, ReadingSettingsFile file = ReadingSettingsFile());

    const ReadingSettings &settings() const { return m_settings; }
    bool isNight() const;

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
    void setTextSize(int percent);
    void setNightView(bool night);
    // Shows the pages and searches the verses in the translation of code
    // (content/Translations.h), the current chapter again at the verse at
    // the top of the view.
    void setTranslation(const QString &code);
    // Draws the scripture's Arabic in family, one of ArabicFaces, in the
    // pages (the verse at the top of the view kept there), the verse viewer
    // and the search field.
    void setArabicFace(const QString &family);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void followDesktop(bool prefersDark);
    void showNight(bool night);
    void save(ReadingSetting changed);
    void useTranslation(const TranslationLanguage &language);
    void showAgainAtSameVerse();

    TMainForm &m_window;
    ReadingSettingsFile m_file;
    ReadingSettings m_settings;
    // What the desktop asked for while the reader has not chosen.
    bool m_desktopNight = false;
    bool m_saveFailureReported = false;
    // The wheel's turn not yet made a step (a touchpad's small movements add
    // up to one).
    int m_wheelTurn = 0;
    QHash<TExplorerButton *, QColor> m_dayCaptionColours;
    QAction *m_larger = nullptr;
    QAction *m_smaller = nullptr;
    QAction *m_actual = nullptr;
    QAction *m_night = nullptr;
    QList<QAction *> m_translationItems;
    QList<QAction *> m_arabicFaceItems;
};
