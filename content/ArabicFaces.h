#pragma once

// The faces a reader may draw the scripture's Arabic in, in the order the
// View menu lists them; the first is the default. Each is a family the
// set-up installs, with a glyph for every letter and mark of the text.
//
// A translation written in Arabic letters (Urdu) stays in the first: the
// second is made for the scripture's own text and lacks letters Urdu uses.

#include <QString>

inline constexpr const char *ArabicFaces[] = {"Scheherazade", "Amiri Quran"};

inline QString defaultArabicFace()
{
    return QString::fromLatin1(ArabicFaces[0]);
}

// Whether family is one of ArabicFaces.
inline bool isArabicFace(const QString &family)
{
    for (const char *face : ArabicFaces) {
        if (family == QLatin1StringView(face))
            return true;
    }
    return false;
}
