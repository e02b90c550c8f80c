#pragma once

// The res: protocol: "res://Velmora.exe/NAME" serves the program's own
// embedded resource NAME, a page (type 23) or else a picture (type 2110),
// whatever the executable file is called. A page's bare relative names
// ("style_css", "left_header_GIF") resolve the same way.

#include <QByteArray>
#include <QUrl>
#include <QWebEngineUrlSchemeHandler>

#include <optional>

class ResSchemeHandler : public QWebEngineUrlSchemeHandler
{
    Q_OBJECT

public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;

    static constexpr const char *Scheme = "res";
    // The module name the page addresses carry; it stands for this program.
    static constexpr const char *ModuleName = "velmora.exe";

    // Must run before the application object is created.
    static void registerScheme();

    // The bytes an address stands for, or nothing for another module, a
    // nested path or a name no resource bears. NAME@2x (in any case) stands
    // for the picture NAME drawn at twice the size, where there is one.
    static std::optional<QByteArray> resolve(const QUrl &url);

    // The MIME type the bytes show: GIF, JPEG, rich text, HTML, a style sheet
    // or plain text. Pages carry no charset; the page view reads them as
    // Windows-1252.
    static QByteArray contentTypeOf(const QByteArray &data);

    void requestStarted(QWebEngineUrlRequestJob *job) override;
};
