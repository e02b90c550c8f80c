// The reading settings file on arbitrary bytes. Reading never fails and
// never takes more than it may; the text's lines give back the very bytes
// they were made from; a change keeps every line that is not its own, in
// its order, byte for byte; what was written reads back; and writing the
// same change again gives the same bytes, whatever line ends the file has.

#include "AtomicFile.h"
#include "ReadingSettings.h"
#include "SettingsText.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

std::unique_ptr<QTemporaryDir> folder;

[[noreturn]] void fail(const char *what, const QByteArray &detail = QByteArray())
{
    std::fprintf(stderr, "%s %s\n", what, detail.toPercentEncoding(" =[]").constData());
    std::abort();
}

QByteArray readAll(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        fail("the written file cannot be read");
    return file.readAll();
}

bool ownLine(const SettingsLine &line)
{
    static const QStringList OwnKeys{QStringLiteral("TextSize"), QStringLiteral("NightView"),
                                     QStringLiteral("Translation"), QStringLiteral("ArabicFace")};
    return line.kind == SettingsLine::Key && line.section == QLatin1StringView("Reading") && OwnKeys.contains(line.key);
}

// The lines of text that are no setting of the program's, as bytes.
QList<QByteArray> othersLines(const SettingsText &text)
{
    QList<QByteArray> lines;
    for (const SettingsLine &line : text.lines()) {
        if (!ownLine(line) && !(line.kind == SettingsLine::Section && line.section == QLatin1StringView("Reading")))
            lines.append(line.bytes);
    }
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!folder) {
        folder = std::make_unique<QTemporaryDir>();
        if (!folder->isValid())
            fail("no folder");
    }
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const SettingsText text(bytes);
    if (text.bytes() != bytes)
        fail("the lines do not give back their bytes", bytes);

    const QString name = folder->filePath(QStringLiteral("velmora.conf"));
    QFile::remove(name + QStringLiteral(".unreadable"));
    {
        QFile file(name);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            fail("the input cannot be written");
    }
    const ReadingSettingsFile settingsFile(name);
    settingsFile.read();

    // A change made of the input's first byte: which settings, and to what.
    const unsigned char choice = bytes.isEmpty() ? 0 : static_cast<unsigned char>(bytes.front());
    ReadingSettings settings;
    settings.textSize = TextSizeSteps[choice % std::size(TextSizeSteps)];
    if (choice & 0x10)
        settings.nightView = (choice & 0x20) != 0;
    settings.translation = (choice & 0x40) ? QStringLiteral("ur") : QStringLiteral("en");
    settings.arabicFace = (choice & 0x80) ? QStringLiteral("Amiri Quran") : QStringLiteral("Scheherazade");
    std::vector<ReadingSetting> changed;
    for (std::size_t i = 0; i < std::size(AllReadingSettings); ++i) {
        if ((choice >> i) & 1)
            changed.push_back(AllReadingSettings[i]);
    }

    std::optional<QString> keptAside;
    try {
        keptAside = settingsFile.write(settings, changed);
    } catch (const EFileWriteError &failure) {
        fail("the write failed", failure.reason().toUtf8());
    }
    if (keptAside.has_value() != text.isUnreadable())
        fail("a file was kept aside, or was not, against what could be read of it", bytes);
    const QByteArray written = readAll(name);
    if (keptAside && readAll(*keptAside) != bytes)
        fail("the file kept aside is not the file", bytes);

    if (!keptAside && othersLines(SettingsText(written)) != othersLines(text))
        fail("a line that is not the program's changed", bytes + "\n----\n" + written);
    const ReadingSettings read = settingsFile.read().settings;
    for (const ReadingSetting setting : changed) {
        const bool same = setting == ReadingSetting::TextSize ? read.textSize == settings.textSize
            : setting == ReadingSetting::NightView            ? read.nightView == settings.nightView
            : setting == ReadingSetting::Translation          ? read.translation == settings.translation
                                                              : read.arabicFace == settings.arabicFace;
        if (!same)
            fail("a setting written does not read back", bytes + "\n----\n" + written);
    }
    settingsFile.write(settings, changed);
    if (readAll(name) != written)
        fail("writing the same change again moved the file", bytes + "\n----\n" + written);
    return 0;
}
