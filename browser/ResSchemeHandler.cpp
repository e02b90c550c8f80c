#include "ResSchemeHandler.h"

#include "ResourceStore.h"
#include "TranslatedPage.h"

#include <QBuffer>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

void ResSchemeHandler::registerScheme()
{
    QWebEngineUrlScheme res(Scheme);
    res.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    res.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::LocalScheme
                 | QWebEngineUrlScheme::LocalAccessAllowed);
    QWebEngineUrlScheme::registerScheme(res);
}

std::optional<QByteArray> ResSchemeHandler::resolve(const QUrl &url)
{
    if (url.scheme() != QLatin1String(Scheme)
        || url.host().compare(QLatin1String(ModuleName), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    QString name = url.path(QUrl::FullyDecoded);
    if (!name.startsWith(u'/'))
        return std::nullopt;
    name.remove(0, 1);
    if (name.isEmpty() || name.contains(u'/'))
        return std::nullopt;
    if (name.endsWith(u"@2x", Qt::CaseInsensitive))
        return ResourceStore::findDoubleSizeDrawing(name.chopped(3).toStdString());
    const std::string bytes = name.toStdString();
    if (auto page = ResourceStore::find(ResourceStore::RT_HTML, bytes))
        return withArabic(*page);
    return ResourceStore::find(ResourceStore::RT_IMAGE, bytes);
}

QByteArray ResSchemeHandler::contentTypeOf(const QByteArray &data)
{
    if (data.startsWith("GIF87a") || data.startsWith("GIF89a"))
        return "image/gif";
    if (data.startsWith("\xFF\xD8\xFF"))
        return "image/jpeg";
    if (data.startsWith("\x89PNG\r\n\x1A\n"))
        return "image/png";
    const QByteArray start = data.left(512).trimmed();
    if (start.startsWith("{\\rtf"))
        return "text/rtf";
    if (start.startsWith('<'))
        return "text/html";
    // A style sheet opens with a selector whose rule follows in braces.
    const qsizetype brace = start.indexOf('{');
    if (brace > 0 && start.indexOf('}') > brace)
        return "text/css";
    return "text/plain";
}

void ResSchemeHandler::requestStarted(QWebEngineUrlRequestJob *job)
{
    const auto data = resolve(job->requestUrl());
    if (!data) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    // Only what a page is or uses is served: an introduction (rich text) or
    // the verse index (plain text) asked for as a page would only start a
    // download and show nothing. Such a name fails like one that names
    // nothing.
    QByteArray contentType = contentTypeOf(*data);
    if (contentType == "text/rtf" || contentType == "text/plain") {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    // Every text of the program is Windows-1252, but for the translations'
    // pages, which say in their head that they are UTF-8. Said outright, so
    // that the page engine does not guess another code page from a page's
    // few accented letters (it took "Y\xFBsuf" for Baltic).
    if (contentType == "text/html" && data->left(512).contains("<meta charset=\"utf-8\">"))
        contentType += ";charset=utf-8";
    else if (contentType.startsWith("text/"))
        contentType += ";charset=windows-1252";
    auto *buffer = new QBuffer(job);
    buffer->setData(*data);
    buffer->open(QIODevice::ReadOnly);
    job->reply(contentType, buffer);
}
