#pragma once

// How the reader likes to read: the text size, the night view, the
// translation and the face of the Arabic. They are kept in one INI file,
// $XDG_CONFIG_HOME/velmora/velmora.conf (by default under ~/.config):
//
//     [Reading]
//     TextSize=125
//     NightView=true
//     Translation=fr
//     ArabicFace=Amiri Quran
//
// ArabicFace is written only once a face other than the default is chosen,
// so that a reader who never chooses one keeps the file as it was.
//
// A value that is missing, of the wrong type or out of range is read as its
// default; so is every value of a file that is no settings file at all. Keys
// the program does not know are left alone.

#include "ArabicFaces.h"

#include <QString>
#include <QStringList>

#include <optional>

struct ReadingSettings {
    // The pages' size in percent of their stored size: one of
    // TextSizeSteps.
    int textSize = 100;
    // Whether the pages and windows are dark; nothing until the reader has
    // chosen, when the desktop's preference decides.
    std::optional<bool> nightView;
    // The code of the translation shown (content/Translations.h): "en" for
    // the English.
    QString translation = QStringLiteral("en");
    // The family the scripture's Arabic is drawn in: one of ArabicFaces
    // (content/ArabicFaces.h).
    QString arabicFace = defaultArabicFace();

    bool operator==(const ReadingSettings &) const = default;
};

// The sizes a larger or smaller step goes through, as a web browser's zoom
// does.
inline constexpr int TextSizeSteps[] = {50, 67, 75, 80, 90, 100, 110, 125, 150, 175, 200, 250, 300};
inline constexpr int DefaultTextSize = 100;

// The next step up (+1) or down (-1) from size; the same size at either end.
// A size between steps goes to the next step that way.
int steppedTextSize(int size, int direction);

// What reading a settings file gave: the settings, and what was wrong with the
// file in words for the user (empty when nothing was).
struct ReadingSettingsRead {
    ReadingSettings settings;
    QStringList problems;
};

class ReadingSettingsFile
{
public:
    // The default is the reader's own file under $XDG_CONFIG_HOME.
    explicit ReadingSettingsFile(QString fileName = defaultFileName());

    static QString defaultFileName();
    QString fileName() const { return m_fileName; }

    // Reads the file; a missing file is no problem and gives the defaults.
    ReadingSettingsRead read() const;

    // Writes settings, replacing the file whole and keeping the keys it does
    // not know. Throws EFileWriteError when the file cannot be written.
    void write(const ReadingSettings &settings) const;

private:
    QString m_fileName;
};

// One line for the user about a settings file's problems: the file and what
// was wrong, and that the defaults are used instead.
QString settingsProblemLine(const QString &fileName, const QStringList &problems);
