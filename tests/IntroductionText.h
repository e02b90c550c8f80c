#pragma once

// An embedded chapter introduction as the rich-text reader shows it on its
// own, to compare with what a window shows.

#include "ResourceStore.h"
#include "RichText.h"

#include <QTextDocument>

inline QString introductionText(const QString &number)
{
    QTextDocument document;
    loadRichText(document, ResourceStore::load(ResourceStore::RT_HTML, "I" + number.toStdString()).toStdString());
    return document.toPlainText();
}
