#pragma once

// The data's Arabic was typed for one particular Quranic font, which draws
// some code points as marks other than the ones Unicode gives them: the open
// (successive) tanween as U+065E, U+0657 and U+0656, and the seat of a
// hamza and dagger alef in 2:72 as a thin space. Every other font, the
// clipboard and a screen reader take those code points at their Unicode
// meaning, so the pages carry the marks the print shows in Unicode's own
// code points instead.
//
// The circle over a silent alef, waw or yeh is written as the sukun U+0652,
// where Unicode has U+06DF (small high rounded zero). It is kept: the
// installed Scheherazade draws U+06DF as a filled dot, unlike the print,
// and U+0652 as the print's ring, as Amiri Quran draws both.

#include <QString>
#include <QStringView>

#include <string>

// arabic with the print's marks in their Unicode code points:
//   U+065E (fatha with two dots) ending a word  -> U+08F1 open dammatan
//   U+0657 (inverted damma) ending a word       -> U+08F0 open fathatan
//   U+0656 (subscript alef) ending a word       -> U+08F2 open kasratan
//   U+2009 (thin space) carrying marks          -> U+0640 tatweel
// "Ending a word" is as tanween ends one: only an alef or alef maksura,
// marks and signs may follow before the next blank. Throws
// std::runtime_error, naming where, when one of those code points stands
// anywhere else, or the text holds a blank other than U+0020: the font's
// reading of it is then unknown, and a new version of the data must not
// bring it back unseen.
QString printedArabic(QStringView arabic, const std::string &where);
