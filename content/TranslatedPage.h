#pragma once

// A translation's chapter page as it is stored and as it is shown. The
// Arabic is the same in every translation, so it is stored once, in the
// resource ARABIC (one line "chapter|verse|text" a verse, UTF-8); a stored
// page holds, in place of each verse's Arabic, the placeholder
// "<!--arabic:c:v-->", which is filled in when the page is read.

#include <QByteArray>
#include <QString>

// The placeholder for the Arabic of a verse.
inline QString arabicPlaceholder(int chapter, int verse)
{
    return QStringLiteral("<!--arabic:%1:%2-->").arg(chapter).arg(verse);
}

// The page with every placeholder replaced by the verse's Arabic; a page
// without one comes back as it is. Throws ResourceStore::ResourceNotFound
// when ARABIC is missing.
QByteArray withArabic(const QByteArray &storedPage);

// The Arabic of one verse as the pages show it, marks and all; empty for a
// verse the book does not have. Throws ResourceStore::ResourceNotFound when
// ARABIC is missing.
QString arabicOfVerse(int chapter, int verse);
