#include "ReadingAppearance.h"

#include "ExplorerButton.h"
#include "ListView.h"

#include <QApplication>
#include <QWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

double channelLuminance(double value)
{
    return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

double relativeLuminance(const QColor &colour)
{
    const QColor rgb = colour.toRgb();
    return 0.2126 * channelLuminance(rgb.redF()) + 0.7152 * channelLuminance(rgb.greenF())
        + 0.0722 * channelLuminance(rgb.blueF());
}

// A colour of a document, as it reads on the night ground: its hue kept,
// light enough to read.
QColor nightTextColour(const QColor &colour)
{
    const QColor hsl = colour.toHsl();
    if (hsl.lightness() >= 170)
        return colour;
    // Grey and black text becomes the palette's text; a colour stays a
    // colour, lightened.
    if (hsl.hslSaturation() < 40)
        return nightPalette().color(QPalette::Text);
    return QColor::fromHsl(hsl.hslHue(), std::max(hsl.hslSaturation(), 160), 200);
}

} // namespace

void showApplicationNight(bool night)
{
    static const char *const DayPalette = "velmoraDayPalette";
    static const char *const NightShown = "velmoraNightShown";
    if (!qApp || night == qApp->property(NightShown).toBool())
        return;
    qApp->setProperty(NightShown, night);
    if (night) {
        if (!qApp->property(DayPalette).isValid())
            qApp->setProperty(DayPalette, QVariant::fromValue(QApplication::palette()));
        QApplication::setPalette(nightPalette());
    } else {
        QApplication::setPalette(qApp->property(DayPalette).value<QPalette>());
    }
}

QPalette nightPalette()
{
    const QColor ground(0x1E, 0x1F, 0x22);
    const QColor window(0x2B, 0x2D, 0x31);
    const QColor button(0x36, 0x38, 0x3D);
    const QColor text(0xE4, 0xE4, 0xE4);
    const QColor dimText(0x8C, 0x8E, 0x93);
    QPalette palette(button, window);
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool disabled = group == QPalette::Disabled;
        palette.setColor(group, QPalette::Window, window);
        palette.setColor(group, QPalette::WindowText, disabled ? dimText : text);
        palette.setColor(group, QPalette::Base, ground);
        palette.setColor(group, QPalette::AlternateBase, window);
        palette.setColor(group, QPalette::Text, disabled ? dimText : text);
        palette.setColor(group, QPalette::PlaceholderText, dimText);
        palette.setColor(group, QPalette::Button, button);
        palette.setColor(group, QPalette::ButtonText, disabled ? dimText : text);
        palette.setColor(group, QPalette::BrightText, Qt::white);
        palette.setColor(group, QPalette::Light, QColor(0x4A, 0x4D, 0x53));
        palette.setColor(group, QPalette::Midlight, QColor(0x40, 0x42, 0x47));
        palette.setColor(group, QPalette::Mid, QColor(0x26, 0x27, 0x2A));
        palette.setColor(group, QPalette::Dark, QColor(0x18, 0x19, 0x1B));
        palette.setColor(group, QPalette::Shadow, QColor(0x0C, 0x0C, 0x0D));
        palette.setColor(group, QPalette::Highlight, disabled ? button : QColor(0x2F, 0x5F, 0xA8));
        palette.setColor(group, QPalette::HighlightedText, disabled ? dimText : Qt::white);
        palette.setColor(group, QPalette::Link, QColor(0x8A, 0xB4, 0xF8));
        palette.setColor(group, QPalette::LinkVisited, QColor(0xC5, 0x8A, 0xF9));
        palette.setColor(group, QPalette::ToolTipBase, window);
        palette.setColor(group, QPalette::ToolTipText, text);
    }
    return palette;
}

double contrastRatio(const QColor &first, const QColor &second)
{
    const double a = relativeLuminance(first);
    const double b = relativeLuminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

void adaptWidgetTextColours(QWidget &root, bool night, const QList<const QMetaObject *> &skipped)
{
    static const char *const DayPalette = "velmoraDayPalette";
    constexpr QPalette::ColorRole TextRoles[] = {QPalette::WindowText, QPalette::Text, QPalette::ButtonText};
    QList<QWidget *> widgets = root.findChildren<QWidget *>();
    widgets.prepend(&root);
    for (QWidget *widget : widgets) {
        if (std::any_of(skipped.begin(), skipped.end(),
                        [widget](const QMetaObject *kind) { return kind->cast(widget) != nullptr; }))
            continue;
        QVariant day = widget->property(DayPalette);
        if (!day.isValid()) {
            // Only a widget whose layout sets a text colour of its own.
            const QPalette palette = widget->palette();
            const auto setsAny = [&palette](QPalette::ColorRole role) {
                return palette.isBrushSet(QPalette::Active, role) || palette.isBrushSet(QPalette::Inactive, role)
                    || palette.isBrushSet(QPalette::Disabled, role);
            };
            if (std::none_of(std::begin(TextRoles), std::end(TextRoles), setsAny))
                continue;
            day = QVariant::fromValue(palette);
            widget->setProperty(DayPalette, day);
        }
        const QPalette dayPalette = day.value<QPalette>();
        if (!night) {
            widget->setPalette(dayPalette);
            continue;
        }
        QPalette nightColours = dayPalette;
        for (const QPalette::ColorRole role : TextRoles) {
            for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
                if (dayPalette.isBrushSet(group, role))
                    nightColours.setColor(group, role, nightTextColour(dayPalette.color(group, role)));
            }
        }
        widget->setPalette(nightColours);
    }
}

void showWidgetsAtNight(QWidget &root, bool night)
{
    // The tool bar captions' olive does not read on the night ground; this
    // one does, at the same hue.
    static const QColor NightCaptionColour(0xC8, 0xC8, 0x6E);
    static const char *const DayCaptionColour = "velmoraDayCaptionColour";
    for (TExplorerButton *button : root.findChildren<TExplorerButton *>()) {
        if (!button->property(DayCaptionColour).isValid())
            button->setProperty(DayCaptionColour, button->captionColor());
        button->setCaptionColor(night ? NightCaptionColour : button->property(DayCaptionColour).value<QColor>());
    }
    // A list view's selection is set apart from the palette; it follows it.
    for (TListView *list : root.findChildren<TListView *>())
        list->keepSelectionColours(QApplication::palette());
    adaptWidgetTextColours(root, night, {&TExplorerButton::staticMetaObject});
}

void adaptReadingDocument(QTextDocument &document, const ReadingAppearance &appearance)
{
    if (appearance.textSize == 100 && !appearance.night)
        return;
    const double scale = appearance.textSize / 100.0;
    // The pieces are gathered first: a new format merges and splits them.
    struct Piece {
        int position;
        int length;
        QTextCharFormat format;
    };
    std::vector<Piece> pieces;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextFragment piece = fragment.fragment();
            if (piece.isValid())
                pieces.push_back({piece.position(), piece.length(), piece.charFormat()});
        }
    }
    const double defaultPoints = document.defaultFont().pointSizeF();
    for (Piece &piece : pieces) {
        QTextCharFormat &format = piece.format;
        if (scale != 1.0) {
            const double points = format.fontPointSize() > 0 ? format.fontPointSize() : defaultPoints;
            if (points > 0)
                format.setFontPointSize(points * scale);
        }
        if (appearance.night && format.hasProperty(QTextFormat::ForegroundBrush))
            format.setForeground(nightTextColour(format.foreground().color()));
        QTextCursor cursor(&document);
        cursor.setPosition(piece.position);
        cursor.setPosition(piece.position + piece.length, QTextCursor::KeepAnchor);
        cursor.setCharFormat(format);
    }
}
