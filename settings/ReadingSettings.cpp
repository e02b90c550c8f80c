#include "ReadingSettings.h"

#include "AtomicFile.h"
#include "FolderLock.h"
#include "RegularFile.h"
#include "SettingsText.h"
#include "Translations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <iterator>

namespace {

const QString ReadingSection = QStringLiteral("Reading");
const QString TextSizeKey = QStringLiteral("TextSize");
const QString NightViewKey = QStringLiteral("NightView");
const QString TranslationKey = QStringLiteral("Translation");
const QString ArabicFaceKey = QStringLiteral("ArabicFace");

QString keyOf(ReadingSetting setting)
{
    switch (setting) {
    case ReadingSetting::TextSize:
        return TextSizeKey;
    case ReadingSetting::NightView:
        return NightViewKey;
    case ReadingSetting::Translation:
        return TranslationKey;
    case ReadingSetting::ArabicFace:
        break;
    }
    return ArabicFaceKey;
}

// The setting's line's value; nothing for no line.
std::optional<QString> valueOf(const ReadingSettings &settings, ReadingSetting setting)
{
    switch (setting) {
    case ReadingSetting::TextSize:
        return QString::number(settings.textSize);
    case ReadingSetting::NightView:
        if (!settings.nightView)
            return std::nullopt;
        return QString::fromLatin1(*settings.nightView ? "true" : "false");
    case ReadingSetting::Translation:
        return settings.translation;
    case ReadingSetting::ArabicFace:
        break;
    }
    if (settings.arabicFace == defaultArabicFace())
        return std::nullopt;
    return settings.arabicFace;
}

// Problems named once, by the first of them, shortened: the line is for a
// reader.
QString firstAndCount(const QStringList &names, const QString &one, const QString &several)
{
    const QString first = names.constFirst().left(40);
    return names.size() == 1 ? one.arg(first) : several.arg(first).arg(names.size() - 1);
}

} // namespace

int steppedTextSize(int size, int direction)
{
    if (direction > 0) {
        const auto next = std::upper_bound(std::begin(TextSizeSteps), std::end(TextSizeSteps), size);
        return next == std::end(TextSizeSteps) ? std::max(size, TextSizeSteps[std::size(TextSizeSteps) - 1]) : *next;
    }
    const auto at = std::lower_bound(std::begin(TextSizeSteps), std::end(TextSizeSteps), size);
    return at == std::begin(TextSizeSteps) ? std::min(size, TextSizeSteps[0]) : *std::prev(at);
}

ReadingSettingsFile::ReadingSettingsFile(QString fileName)
    : m_fileName(std::move(fileName))
{
}

QString ReadingSettingsFile::defaultFileName()
{
    // QStandardPaths follows $XDG_CONFIG_HOME, and ~/.config without it.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("velmora/velmora.conf"));
}

ReadingSettingsRead ReadingSettingsFile::read() const
{
    ReadingSettingsRead result;
    std::optional<QByteArray> bytes;
    try {
        bytes = readRegularFile(m_fileName, LargestFile);
    } catch (const EFileReadError &failure) {
        result.problems << failure.reason();
        return result;
    }
    if (!bytes)
        return result;
    const SettingsText text(*bytes);
    if (text.isUnreadable()) {
        result.problems << QStringLiteral("it is not a settings file");
        return result;
    }

    QStringList unknown;
    QStringList unreadable;
    int lineNumber = 0;
    for (const SettingsLine &line : text.lines()) {
        ++lineNumber;
        if (line.kind == SettingsLine::Unreadable)
            unreadable << QString::number(lineNumber);
        if (line.kind != SettingsLine::Key)
            continue;
        if (line.section != ReadingSection) {
            unknown << line.section + u'/' + line.key;
            continue;
        }
        const QString &value = line.value;
        if (line.key == TextSizeKey) {
            bool isNumber = false;
            const int size = value.toInt(&isNumber);
            if (!isNumber)
                result.problems << QStringLiteral("TextSize is not a number");
            else if (size < TextSizeSteps[0] || size > TextSizeSteps[std::size(TextSizeSteps) - 1])
                result.problems << QStringLiteral("TextSize %1 is not between 50 and 300").arg(size);
            else
                result.settings.textSize = size;
        } else if (line.key == NightViewKey) {
            if (value.compare(u"true", Qt::CaseInsensitive) == 0)
                result.settings.nightView = true;
            else if (value.compare(u"false", Qt::CaseInsensitive) == 0)
                result.settings.nightView = false;
            else
                result.problems << QStringLiteral("NightView is neither true nor false");
        } else if (line.key == TranslationKey) {
            if (translationOfCode(value))
                result.settings.translation = value;
            else
                result.problems << QStringLiteral("Translation names no translation of this program");
        } else if (line.key == ArabicFaceKey) {
            if (isArabicFace(value))
                result.settings.arabicFace = value;
            else
                result.problems << QStringLiteral("ArabicFace names no face of this program");
        } else {
            unknown << line.section + u'/' + line.key;
        }
    }
    if (!unreadable.isEmpty())
        result.problems << firstAndCount(unreadable, QStringLiteral("line %1 cannot be read"),
                                         QStringLiteral("line %1 and %2 more cannot be read"));
    if (!unknown.isEmpty())
        result.problems << firstAndCount(unknown, QStringLiteral("%1 is no setting of this program"),
                                         QStringLiteral("%1 and %2 more are no settings of this program"));
    return result;
}

std::optional<QString> ReadingSettingsFile::write(const ReadingSettings &settings,
                                                  std::span<const ReadingSetting> changed) const
{
    const QString folder = QFileInfo(m_fileName).absolutePath();
    createWritersFolder(folder);
    const FolderLock lock(folder, LockWait);

    // The file as it stands now, another program's changes in it.
    std::optional<QByteArray> bytes;
    try {
        bytes = readRegularFile(m_fileName, LargestFile);
    } catch (const EFileReadError &failure) {
        throw EFileWriteError(failure.reason() + QStringLiteral("; it is left as it is"));
    }
    SettingsText text(bytes.value_or(QByteArray()));
    // A link may point anywhere: only a file that is a settings file is
    // written through it, never a shell's start file or another program's.
    const bool throughLink = QFileInfo(m_fileName).isSymLink();
    if (bytes && throughLink
        && (text.isUnreadable() || (!bytes->trimmed().isEmpty() && !text.hasSection(ReadingSection))))
        throw EFileWriteError(QStringLiteral("it links to a file that is no settings file; it is left as it is"));
    std::optional<QString> keptAside;
    if (bytes && text.isUnreadable()) {
        // It may be the reader's, damaged: kept for them to look at.
        keptAside = moveFileAside(m_fileName, QStringLiteral(".unreadable"));
        text = SettingsText();
    }
    for (const ReadingSetting setting : changed)
        text.set(ReadingSection, keyOf(setting), valueOf(settings, setting));
    writeFileAtomically(m_fileName, text.bytes());
    return keptAside;
}

QString settingsProblemLine(const QString &fileName, const QStringList &problems)
{
    return QStringLiteral("velmora: the settings file %1 is damaged (%2); the defaults are used for what it gets wrong")
        .arg(QDir::toNativeSeparators(fileName), problems.join(QStringLiteral("; ")));
}
