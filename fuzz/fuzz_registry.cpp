// The registry file on arbitrary bytes: Load either refuses the file with
// ERegistryError or reads it. An empty file holds nothing to protect and reads
// as an empty registry. What was read keeps every key whose "[key]" line the
// file holds (a value's continuation never swallows one); it saves, loads
// again and saves to the same bytes; and a value set on it survives a save and
// a load.

#include "Registry.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

std::unique_ptr<QTemporaryDir> folder;

QByteArray readAll(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        std::abort();
    return file.readAll();
}

[[noreturn]] void fail(const char *what, const QString &detail = QString())
{
    std::fprintf(stderr, "%s %s\n", what, qPrintable(detail));
    std::abort();
}

// A key path of plain printable ASCII with no empty part, which every reading
// of the format takes for a key.
bool plainKeyPath(const QString &path)
{
    if (path.isEmpty() || path.startsWith(u'-') || path.startsWith(u'\\') || path.endsWith(u'\\')
        || path.contains(QStringLiteral("\\\\")))
        return false;
    for (QChar c : path) {
        if (c.unicode() <= u' ' || c.unicode() >= 0x7f || c == u'[' || c == u']' || c == u'"')
            return false;
    }
    return true;
}

// The keys of the "[key]" lines after the first line, as the file has them.
QStringList keyLines(const QByteArray &bytes)
{
    QStringList keys;
    const QStringList lines = QString::fromUtf8(bytes).split(u'\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.startsWith(u'[') && line.endsWith(u']') && plainKeyPath(line.mid(1, line.size() - 2)))
            keys.append(line.mid(1, line.size() - 2));
    }
    return keys;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    folder = std::make_unique<QTemporaryDir>();
    if (!folder->isValid())
        fail("no temporary folder");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString fileName = folder->filePath(QStringLiteral("HKEY_CLASSES_ROOT.reg"));
    {
        QFile file(fileName);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            fail("cannot write the input");
        file.write(reinterpret_cast<const char *>(data), qsizetype(size));
    }

    TRegistryFile registry(fileName);
    try {
        registry.load();
    } catch (const ERegistryError &error) {
        if (size == 0)
            fail("an empty file is refused:", QString::fromUtf8(error.what()));
        return 0;
    }
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const QString &key : keyLines(input)) {
        if (!registry.keyExists(key))
            fail("a key of the file is lost:", key);
    }

    // Saving what was read is stable: a second load and save changes nothing.
    registry.save();
    const QByteArray saved = readAll(fileName);
    TRegistryFile reread(fileName);
    reread.load();
    reread.save();
    if (readAll(fileName) != saved)
        fail("a saved registry does not save to the same bytes");

    // A value set in whatever the file held reads back after a save and a
    // load. Its text is the input's last bytes, quotes and backslashes
    // included; the key is one the program writes.
    const QString key =
        QStringLiteral("HKEY_CLASSES_ROOT\\CLSID\\{0E4F0E55-1DA1-4A7C-9C1B-2E6BB8A3D1F0}\\LocalServer32");
    QString value = QString::fromLatin1(reinterpret_cast<const char *>(data) + size - std::min<std::size_t>(size, 24),
                                        qsizetype(std::min<std::size_t>(size, 24)));
    value.remove(u'\r').remove(u'\n');
    reread.setString(key, QString(), value);
    reread.setString(key, QStringLiteral("ThreadingModel"), QStringLiteral("Apartment"));
    reread.save();
    TRegistryFile again(fileName);
    again.load();
    if (again.stringValue(key, QString()) != value)
        fail("a set default value does not read back");
    if (again.stringValue(key, QStringLiteral("threadingmodel")) != QStringLiteral("Apartment"))
        fail("a set named value does not read back");
    return 0;
}
