#include "ReadingSettings.h"

#include "AtomicFile.h"
#include "Translations.h"

#include <QDir>
#include <QFile>
#include <QUtf8StringView>
#include <QSettings>
#include <QStandardPaths>

#include <algorithm>
#include <iterator>

namespace {

const QString TextSizeKey = QStringLiteral("Reading/TextSize");
const QString NightViewKey = QStringLiteral("Reading/NightView");
const QString TranslationKey = QStringLiteral("Reading/Translation");

// A value as the file holds it: only plain text is a value of ours (QSettings
// reads "1, 2" as a list and "@Variant(...)" as whatever it names).
std::optional<QString> plainText(const QVariant &value)
{
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString().trimmed();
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
    if (!isSettingsText(*bytes)) {
        result.problems << QStringLiteral("it is not a settings file");
        return result;
    }
    const QSettings file(m_fileName, QSettings::IniFormat);
    if (file.status() == QSettings::AccessError) {
        result.problems << QStringLiteral("it cannot be read");
        return result;
    }
    if (file.status() == QSettings::FormatError) {
        result.problems << QStringLiteral("it is not a settings file");
        return result;
    }

    if (file.contains(TextSizeKey)) {
        const std::optional<QString> text = plainText(file.value(TextSizeKey));
        bool isNumber = false;
        const int size = text ? text->toInt(&isNumber) : 0;
        if (!isNumber)
            result.problems << QStringLiteral("TextSize is not a number");
        else if (size < TextSizeSteps[0] || size > TextSizeSteps[std::size(TextSizeSteps) - 1])
            result.problems << QStringLiteral("TextSize %1 is not between 50 and 300").arg(size);
        else
            result.settings.textSize = size;
    }
    if (file.contains(NightViewKey)) {
        const std::optional<QString> text = plainText(file.value(NightViewKey));
        if (text && text->compare(u"true", Qt::CaseInsensitive) == 0)
            result.settings.nightView = true;
        else if (text && text->compare(u"false", Qt::CaseInsensitive) == 0)
            result.settings.nightView = false;
        else
            result.problems << QStringLiteral("NightView is neither true nor false");
    }
    if (file.contains(TranslationKey)) {
        const std::optional<QString> text = plainText(file.value(TranslationKey));
        if (text && translationOfCode(*text))
            result.settings.translation = *text;
        else
            result.problems << QStringLiteral("Translation names no translation of this program");
    }
    // Named once, by the first of them, shortened: the line is for a reader.
    QStringList unknown = file.allKeys();
    unknown.removeAll(TextSizeKey);
    unknown.removeAll(NightViewKey);
    unknown.removeAll(TranslationKey);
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
    // A file that is no settings file holds nothing to keep, and QSettings
    // would hide a failed write behind its first error: it is replaced.
    const std::optional<QByteArray> bytes = QFileInfo(m_fileName).isFile() ? fileBytes(m_fileName) : std::nullopt;
    if (bytes && isSettingsText(*bytes)) {
        QSettings file(m_fileName, QSettings::IniFormat);
        if (file.status() == QSettings::NoError) {
            // As text, as the file holds it: QSettings hands a value back to
            // its own process as it was given.
            file.setValue(TextSizeKey, QString::number(settings.textSize));
            if (settings.nightView)
                file.setValue(NightViewKey, *settings.nightView ? QStringLiteral("true") : QStringLiteral("false"));
            else
                file.remove(NightViewKey);
            file.setValue(TranslationKey, settings.translation);
            file.sync();
            if (file.status() != QSettings::NoError)
                throw EFileWriteError(QStringLiteral("it cannot be written"));
            return;
        }
    }
    writeFileAtomically(m_fileName, settingsText(settings).toUtf8());
}

QString settingsProblemLine(const QString &fileName, const QStringList &problems)
{
    return QStringLiteral("velmora: the settings file %1 is damaged (%2); the defaults are used for what it gets wrong")
        .arg(QDir::toNativeSeparators(fileName), problems.join(QStringLiteral("; ")));
}
