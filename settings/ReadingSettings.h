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
// default; a line that cannot be read is passed over. Every line the
// program does not own (other sections, keys it does not know, comments,
// lines it cannot read) stays in the file as it was written.
//
// Two running programs share the file: a change writes only the settings
// that changed, into the file as it stands, under the folder's lock
// (FolderLock.h), so that neither undoes the other's.
//
// The program reads and writes the file itself (SettingsText.h) rather than
// through QSettings, which rewrites the whole file from what it parsed:
// comments and lines it cannot parse are lost, the other lines are written
// back in its own form, and what another running Velmora wrote since the
// file was read is undone. Here every line but the values changed keeps its
// bytes, a change is merged into the file as it stands under the lock, the
// file is read only when it is a regular file of a sane size (RegularFile.h),
// it is replaced whole and atomically (AtomicFile.h), and nothing is written
// over what is not the program's settings file: a link to another file, a
// file of another user, a file nothing of which can be read (that one is
// moved aside first).

#include "ArabicFaces.h"

#include <QString>
#include <QStringList>

#include <chrono>

#include <optional>
#include <span>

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

// One setting of the file, to name what a change wrote.
enum class ReadingSetting { TextSize, NightView, Translation, ArabicFace };
inline constexpr ReadingSetting AllReadingSettings[] = {ReadingSetting::TextSize, ReadingSetting::NightView,
                                                        ReadingSetting::Translation, ReadingSetting::ArabicFace};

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

    // The largest file read: a real one is a few lines. A larger one is
    // neither read nor written.
    static constexpr qint64 LargestFile = 1024 * 1024;
    // How long a change waits for another program's hold on the folder: it
    // is made on the GUI thread, and writers hold the lock for a moment.
    static constexpr std::chrono::milliseconds LockWait{250};

    // Reads the file; a missing file is no problem and gives the defaults.
    // Anything but a regular file at the path (a pipe, a device) is neither
    // waited on nor read.
    ReadingSettingsRead read() const;

    // Writes the settings named in changed with their values in settings
    // into the file as it stands now, every other line kept as written.
    // Returns the name a file that could not be read at all was kept under
    // (it is never overwritten), or nothing.
    //
    // Throws EFileWriteError, the file left as it is, when the file cannot
    // be written, and when what is at the path is no settings file of the
    // program's: anything but a regular file, a file larger than
    // LargestFile, a link to a file that holds no [Reading] section, and
    // for root a file or folder of another user (AtomicFile.h).
    std::optional<QString> write(const ReadingSettings &settings,
                                 std::span<const ReadingSetting> changed = AllReadingSettings) const;

private:
    QString m_fileName;
};

// One line for the user about a settings file's problems: the file and what
// was wrong, and that the defaults are used instead.
QString settingsProblemLine(const QString &fileName, const QStringList &problems);
