#pragma once

// Velmora's own short guide for readers, built into the program and shown in
// a window of its own when Help has no help file to open. The window is made
// at its first use and shown again, where it was left, at every later one.

#include "ReadingAppearance.h"

#include <QDialog>

class QTextBrowser;

class ReadersGuide : public QDialog
{
    Q_OBJECT

public:
    // The guide's text is shown in appearance.
    explicit ReadersGuide(const ReadingAppearance &appearance, QWidget *parent = nullptr);

    QTextBrowser *text() const { return m_text; }

private:
    QTextBrowser *m_text;
};

// Shows the guide, made as a child of parent at the first call (in
// appearance), and brings it to the front. Returns what failed, in words, or
// nothing when it is shown.
QString showReadersGuide(QWidget *parent, const ReadingAppearance &appearance);
