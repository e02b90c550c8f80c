#include "ReadingSettings.h"

#include "AtomicFile.h"
#include "Translations.h"

#include <QDir>
#include <QFile>
#include <QUtf8StringView>
#include <QStandardPaths>

#include <algorithm>
#include <iterator>

namespace {

const QString TextSizeKey = QStringLiteral("Reading/TextSize");
const QString NightViewKey = QStringLiteral("Reading/NightView");
const QString TranslationKey = QStringLiteral("Reading/Translation");
const QString ArabicFaceKey = QStringLiteral("Reading/ArabicFace");

// A line of an INI file: its text as written, the section it is in, and
// for a "key=value" line the key and the value (trimmed).
struct IniLine {
    QString text;
    QString section;
    QString key;
    QString value;
};

// The lines of an INI text; nothing when a line is none of a section
// header, a "key=value", a comment (";" or "#") or blank.
std::optional<std::vector<IniLine>> iniLines(const QByteArray &bytes)
{
    std::vector<IniLine> lines;
    QString section;
    for (QString text : QString::fromUtf8(bytes).split(u'\n')) {
        if (text.endsWith(u'\r'))
            text.chop(1);
        const QString trimmed = text.trimmed();
        IniLine line{text, section, {}, {}};
        if (trimmed.startsWith(u'[') && trimmed.endsWith(u']')) {
            section = trimmed.mid(1, trimmed.size() - 2).trimmed();
            line.section = section;
        } else if (!trimmed.isEmpty() && !trimmed.startsWith(u';') && !trimmed.startsWith(u'#')) {
            const qsizetype equals = trimmed.indexOf(u'=');
            if (equals <= 0)
                return std::nullopt;
            line.key = trimmed.left(equals).trimmed();
            line.value = trimmed.mid(equals + 1).trimmed();
        }
        lines.push_back(line);
    }
    // The end of the last line is no line of its own.
    if (!lines.empty() && lines.back().text.isEmpty())
        lines.pop_back();
    return lines;
}

// A settings file is text; anything else is not looked into.
bool isSettingsText(const QByteArray &bytes)
{
    return !bytes.contains('\0') && QUtf8StringView(bytes).isValidUtf8();
}

std::optional<QByteArray> fileBytes(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

QString settingsText(const ReadingSettings &settings)
{
    QString text = QStringLiteral("[Reading]\nTextSize=%1\n").arg(settings.textSize);
    if (settings.nightView)
        text += QStringLiteral("NightView=%1\n").arg(*settings.nightView ? u"true" : u"false");
    text += QStringLiteral("Translation=%1\n").arg(settings.translation);
    if (settings.arabicFace != defaultArabicFace())
        text += QStringLiteral("ArabicFace=%1\n").arg(settings.arabicFace);
    return text;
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
    if (!QFileInfo::exists(m_fileName))
        return result;
    if (!QFileInfo(m_fileName).isFile()) {
        result.problems << QStringLiteral("it is not a file");
        return result;
    }
    const std::optional<QByteArray> bytes = fileBytes(m_fileName);
    if (!bytes) {
        result.problems << QStringLiteral("it cannot be read");
        return result;
    }
    const std::optional<std::vector<IniLine>> lines = isSettingsText(*bytes) ? iniLines(*bytes) : std::nullopt;
    if (!lines) {
        result.problems << QStringLiteral("it is not a settings file");
        return result;
    }

    QStringList unknown;
    for (const IniLine &line : *lines) {
        if (line.key.isEmpty())
            continue;
        const QString key = line.section + u'/' + line.key;
        const QString text = line.value;
        if (key == TextSizeKey) {
            bool isNumber = false;
            const int size = text.toInt(&isNumber);
            if (!isNumber)
                result.problems << QStringLiteral("TextSize is not a number");
            else if (size < TextSizeSteps[0] || size > TextSizeSteps[std::size(TextSizeSteps) - 1])
                result.problems << QStringLiteral("TextSize %1 is not between 50 and 300").arg(size);
            else
                result.settings.textSize = size;
        } else if (key == NightViewKey) {
            if (text.compare(u"true", Qt::CaseInsensitive) == 0)
                result.settings.nightView = true;
            else if (text.compare(u"false", Qt::CaseInsensitive) == 0)
                result.settings.nightView = false;
            else
                result.problems << QStringLiteral("NightView is neither true nor false");
        } else if (key == TranslationKey) {
            if (translationOfCode(text))
                result.settings.translation = text;
            else
                result.problems << QStringLiteral("Translation names no translation of this program");
        } else if (key == ArabicFaceKey) {
            if (isArabicFace(text))
                result.settings.arabicFace = text;
            else
                result.problems << QStringLiteral("ArabicFace names no face of this program");
        } else {
            unknown << key;
        }
    }
    // Named once, by the first of them, shortened: the line is for a reader.
    if (!unknown.isEmpty()) {
        const QString first = unknown.constFirst().left(40);
        result.problems << (unknown.size() == 1 ? QStringLiteral("%1 is no setting of this program").arg(first)
                                                : QStringLiteral("%1 and %2 more are no settings of this program")
                                                      .arg(first)
                                                      .arg(unknown.size() - 1));
    }
    return result;
}

void ReadingSettingsFile::write(const ReadingSettings &settings) const
{
    // The file is written whole: every line it holds of another section, or
    // of a key this program does not know, as it was; the program's own
    // keys with their new values. A file that is no settings file holds
    // nothing to keep.
    const std::optional<QByteArray> bytes = QFileInfo(m_fileName).isFile() ? fileBytes(m_fileName) : std::nullopt;
    const std::optional<std::vector<IniLine>> lines =
        bytes && isSettingsText(*bytes) ? iniLines(*bytes) : std::optional<std::vector<IniLine>>();
    QString before;
    QString kept;
    QString keptInReading;
    if (lines) {
        for (const IniLine &line : *lines) {
            const QString key = line.section + u'/' + line.key;
            if (line.section == u"Reading" && line.key.isEmpty() && line.text.trimmed().startsWith(u'['))
                continue;
            if (key == TextSizeKey || key == NightViewKey || key == TranslationKey || key == ArabicFaceKey)
                continue;
            QString &into = line.section.isEmpty() ? before : line.section == u"Reading" ? keptInReading : kept;
            into += line.text + u'\n';
        }
    }
    writeFileAtomically(m_fileName, (before + settingsText(settings) + keptInReading + kept).toUtf8());
}

QString settingsProblemLine(const QString &fileName, const QStringList &problems)
{
    return QStringLiteral("velmora: the settings file %1 is damaged (%2); the defaults are used for what it gets wrong")
        .arg(QDir::toNativeSeparators(fileName), problems.join(QStringLiteral("; ")));
}
