#pragma once

// How the windows show what is read: the text size and the night view, the
// same for the pages, the index, the dialogs' reading areas and the main
// window's controls. The main window sets it; the windows that show text
// follow it.

#include <QColor>
#include <QList>
#include <QPalette>

class QApplication;
class QTextDocument;
class QWidget;
struct QMetaObject;

struct ReadingAppearance {
    // In percent of the stored size.
    int textSize = 100;
    bool night = false;

    bool operator==(const ReadingAppearance &) const = default;
};

const ReadingAppearance &readingAppearance();

// Makes appearance the current one. Switching the night view changes the
// application's palette: the night palette, or the palette the application
// had before its first night.
void setReadingAppearance(const ReadingAppearance &appearance);

// The windows' colours at night: a dark ground and light text, each pair at
// a contrast of at least 4.5:1.
QPalette nightPalette();

// The ratio of the lighter colour's relative luminance to the darker's, as
// WCAG 2 measures the contrast of text (1 to 21).
double contrastRatio(const QColor &first, const QColor &second);

// The text colours the windows' layouts set on their own controls (a
// maroon title, a grey note), made to read on the night ground when night
// is on, and given back as the layouts set them when it is off. Controls of
// the kinds in skipped keep theirs.
void adaptWidgetTextColours(QWidget &root, bool night, const QList<const QMetaObject *> &skipped = {});

// A rich text a dialog shows to be read (an introduction, a verse), made to
// suit the current appearance once it is loaded: its sizes scaled to the
// text size, and at night its coloured text lightened to read on the dark
// ground (a red hit stays red).
void adaptReadingDocument(QTextDocument &document);
