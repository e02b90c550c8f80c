#pragma once

// How the windows show what is read: the text size and the night view, the
// same for the pages, the index, the dialogs' reading areas and the main
// window's controls. The reader's choices (app/ReaderChoices) own it; the
// main window hands it to whatever shows text.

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

// Gives the application the night palette, or back the palette it had
// before its first night. The palette is the application's, whichever window
// asks: the day palette is kept with the application, as the layouts' own
// colours are kept with their widgets (adaptWidgetTextColours).
void showApplicationNight(bool night);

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

// Shows root (a window, with the dialogs it owns) in the night view or out of
// it, in the application's palette as it is now: the tool bar buttons'
// captions in a colour that reads on the ground, every list view's
// selection in the palette's colours, and every other text colour a layout
// set adapted as adaptWidgetTextColours does.
void showWidgetsAtNight(QWidget &root, bool night);

// A rich text a dialog shows to be read (an introduction, a verse), made to
// suit appearance once it is loaded: its sizes scaled to the text size, and
// at night its coloured text lightened to read on the dark ground (a red hit
// stays red).
void adaptReadingDocument(QTextDocument &document, const ReadingAppearance &appearance);
