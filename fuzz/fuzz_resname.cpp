// The res: protocol's name lookup on arbitrary addresses: an address serves
// bytes exactly when its decoded name, ASCII case aside, is the name of an
// embedded page or picture, and then the bytes of that resource. Escapes
// (%00, other control characters, '/', '.') never reach another resource.
//
// Input: the text after "res://Velmora.exe/".

#include "OffscreenApplication.h"
#include "ResSchemeHandler.h"
#include "ResourceStore.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QUrl>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// Each stored name of a type with the resource file that holds it.
QHash<QString, QString> resourcesOf(int type)
{
    QHash<QString, QString> files;
    const QString typeFolder = QStringLiteral(":/content/%1").arg(type);
    for (const QString &language : QDir(typeFolder).entryList()) {
        const QDir folder(typeFolder + u'/' + language);
        for (const QString &name : folder.entryList(QDir::Files))
            if (!files.contains(name))
                files.insert(name, folder.filePath(name));
    }
    return files;
}

const QHash<QString, QString> &pages()
{
    static const QHash<QString, QString> Files = resourcesOf(ResourceStore::RT_HTML);
    return Files;
}

const QHash<QString, QString> &pictures()
{
    static const QHash<QString, QString> Files = resourcesOf(ResourceStore::RT_IMAGE);
    return Files;
}

QByteArray contentOf(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        std::abort();
    return file.readAll();
}

QString asciiUpper(const QString &text)
{
    QString upper = text;
    for (QChar &c : upper)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - u'a' + u'A');
    return upper;
}

[[noreturn]] void fail(const char *what, const QUrl &url)
{
    std::fprintf(stderr, "%s: %s\n", what, url.toEncoded().constData());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    startOffscreenApplication();
    if (pages().isEmpty() || pictures().isEmpty())
        fail("no embedded content", QUrl());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = QStringLiteral("res://Velmora.exe/")
        + QString::fromLatin1(reinterpret_cast<const char *>(data), qsizetype(size));
    const QUrl url(text);
    const std::optional<QByteArray> served = ResSchemeHandler::resolve(url);

    std::optional<QByteArray> expected;
    const QString path = url.path(QUrl::FullyDecoded);
    if (url.isValid() && url.scheme() == u"res" && url.host() == u"velmora.exe" && path.startsWith(u'/')) {
        // A page's name wins over a picture's, as in every lookup.
        const QString stored = asciiUpper(path.mid(1));
        if (pages().contains(stored))
            expected = contentOf(pages().value(stored));
        else if (pictures().contains(stored))
            expected = contentOf(pictures().value(stored));
    }
    if (served && !expected)
        fail("serves bytes for no embedded name", url);
    if (!served && expected)
        fail("does not serve an embedded name", url);
    if (served && *served != *expected)
        fail("serves other bytes than the named resource", url);
    return 0;
}
