#include "ResourceStore.h"

#include <QDir>
#include <QResource>

#include <algorithm>

namespace {

// Stored names are upper case letters, digits and '_'; anything else cannot
// name a resource, and must never reach the resource path (no '/' or "..").
std::optional<QString> storedName(std::string_view name)
{
    if (name.empty())
        return std::nullopt;
    QString upper;
    upper.reserve(qsizetype(name.size()));
    for (char c : name) {
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
            return std::nullopt;
        upper.append(QLatin1Char(c));
    }
    return upper;
}

// No lookup names a language: every language present is tried in turn.
const QStringList &languagesOf(int type)
{
    static const QStringList Html = QDir(QStringLiteral(":/content/%1").arg(ResourceStore::RT_HTML)).entryList();
    static const QStringList Images = QDir(QStringLiteral(":/content/%1").arg(ResourceStore::RT_IMAGE)).entryList();
    static const QStringList None;
    return type == ResourceStore::RT_HTML ? Html : type == ResourceStore::RT_IMAGE ? Images : None;
}

} // namespace

namespace ResourceStore {

ResourceNotFound::ResourceNotFound(std::string_view name)
    : std::runtime_error("Resource " + std::string(name) + " not found")
{
}

std::optional<QByteArray> find(int type, std::string_view name)
{
    const auto stored = storedName(name);
    if (!stored)
        return std::nullopt;
    for (const QString &language : languagesOf(type)) {
        const QResource resource(QStringLiteral(":/content/%1/%2/%3").arg(type).arg(language, *stored));
        if (!resource.isValid() || resource.data() == nullptr) // a folder has no data
            continue;
        if (resource.compressionAlgorithm() == QResource::NoCompression)
            return QByteArray::fromRawData(reinterpret_cast<const char *>(resource.data()), qsizetype(resource.size()));
        return resource.uncompressedData();
    }
    return std::nullopt;
}

std::optional<QByteArray> findDoubleSizeDrawing(std::string_view name)
{
    const auto stored = storedName(name);
    if (!stored)
        return std::nullopt;
    const QResource resource(QStringLiteral(":/drawings@2x/") + *stored);
    if (!resource.isValid() || resource.data() == nullptr
        || resource.compressionAlgorithm() != QResource::NoCompression)
        return std::nullopt;
    return QByteArray::fromRawData(reinterpret_cast<const char *>(resource.data()), qsizetype(resource.size()));
}

QByteArray load(int type, std::string_view name)
{
    auto bytes = find(type, name);
    if (!bytes)
        throw ResourceNotFound(name);
    return *bytes;
}

std::vector<std::string> splitLines(std::string_view text)
{
    const auto nul = text.find('\0');
    if (nul != std::string_view::npos)
        text = text.substr(0, nul);

    std::vector<std::string> lines;
    lines.reserve(std::size_t(std::count(text.begin(), text.end(), '\n')) + 1);
    const char *p = text.data();
    const char *const end = p + text.size();
    while (p < end) {
        const char *start = p;
        while (p < end && *p != '\r' && *p != '\n')
            ++p;
        lines.emplace_back(start, p);
        if (p < end && *p == '\r')
            ++p;
        if (p < end && *p == '\n')
            ++p;
    }
    return lines;
}

std::vector<std::string> readLines(std::string_view name)
{
    const QByteArray bytes = load(RT_HTML, name);
    return splitLines(std::string_view(bytes.constData(), std::size_t(bytes.size())));
}

} // namespace ResourceStore
