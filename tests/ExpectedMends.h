/*
 * Works out the text a test should find for one verse by editing a copy of the data's text in two
 * passes. The first pass runs for the Indonesian file alone and strips soft hyphens and note
 * numbers by rule. The second walks a constant table and swaps each listed span of that file,
 * chapter and verse for its replacement. The table pass therefore sees Indonesian text already
 * stripped, and its spans have to match that form. A verse with no row comes out of the second
 * pass unchanged.
 */
#pragma once

// What the pages show in place of the data's own faults, word by word: the
// data's text of each verse with these spans replaced, soft hyphens taken
// out of the Indonesian and its note numbers ("Kursi-Nya96)") left out, is
// the text the reader is given. docs/data-notes.md tells the reasons.

#include <QRegularExpression>
#include <QString>

#include <cstring>
#include <string_view>

// File, chapter and verse together pick the rows for a verse but need not be unique: Urdu 4:69 has
// two rows, one for each damaged word.
struct ExpectedMend {
    // Compared by content with strcmp, so it must never be null and must equal the caller's name
    // exactly, without a directory.
    const char *dataFile;
    int chapter;
    int verse;
    std::u16string_view data; // as the data file has it
    // May be empty, which deletes the span, as the Swedish 61:11 row does.
    std::u16string_view shown; // as the pages show it
};

inline constexpr ExpectedMend ExpectedMends[] = {
    {"quran_bn.json", 2, 138, u"পারে?আমরা", u"পারে? আমরা"},
    {"quran_bn.json", 2, 230, u"কতৃ\uA9A32453;", u"কর্তৃক"},
    {"quran_bn.json", 3, 33, u"(আঃ)\u0360ও", u"(আঃ) ও"},
    {"quran_bn.json", 3, 97, u"সামর্থ?2480;য়েছে", u"সামর্থ্য রয়েছে"},
    {"quran_bn.json", 3, 125, u"চিহি\u07E6#2468;", u"চিহ্নিত"},
    {"quran_bn.json", 4, 11, u"দু?জন", u"দু’জন"},
    {"quran_bn.json", 5, 9, u"তা\u02E6#2503;দরকে", u"তাদেরকে"},
    {"quran_bn.json", 5, 64, u"প্রজ্জ?482;িত", u"প্রজ্জ্বলিত"},
    {"quran_bn.json", 6, 83, u"সম্প্র\u07A6#2470;ায়ের", u"সম্প্রদায়ের"},
    {"quran_bn.json", 6, 151, u"দারিদ্রে?480;", u"দারিদ্রের"},
    {"quran_bn.json", 9, 28, u"দারিদ্রে?480;", u"দারিদ্রের"},
    {"quran_bn.json", 9, 86, u"সামর্থ?476;ান", u"সামর্থ্যবান"},
    {"quran_bn.json", 10, 83, u"কর্ত\uA9A32499;ত্বের", u"কর্তৃত্বের"},
    {"quran_bn.json", 11, 40, u"পূর্বহে\u07E6#2439;", u"পূর্বহেই"},
    {"quran_bn.json", 11, 79, u"বলল ু", u"বললঃ"},
    {"quran_bn.json", 12, 76, u"কিু\u6826#2438;ল্লাহ", u"কিন্তু আল্লাহ"},
    {"quran_bn.json", 13, 4, u"খজ্জ\uA9A32497;র", u"খর্জুর"},
    {"quran_bn.json", 16, 5, u"আহার্যে?2474;রিণত", u"আহার্যে পরিণত"},
    {"quran_bn.json", 16, 7, u"পরিশ্র\u06E6#2478;", u"পরিশ্রম"},
    {"quran_bn.json", 16, 44, u"নি\uA9A32503;দশাবলী", u"নির্দেশাবলী"},
    {"quran_bn.json", 17, 59, u"কতৃ\uA9A32453;", u"কর্তৃক"},
    {"quran_bn.json", 17, 111, u"মাহাত্ন?2476;র্ণনা", u"মাহাত্নবর্ণনা"},
    {"quran_bn.json", 18, 95, u"সামর্থ?2470;িয়েছেন,", u"সামর্থ্য দিয়েছেন,"},
    {"quran_bn.json", 20, 59, u"পূর্বাহে\u07E0লোকজন", u"পূর্বাহ্নে লোকজন"},
    {"quran_bn.json", 20, 96, u"পদচিহে\u07E6#2480;", u"পদচিহ্নের"},
    {"quran_bn.json", 22, 3, u"সম্প\uA9A32503;ক", u"সম্পর্কে"},
    {"quran_bn.json", 22, 41, u"শক্তি-সামর্থ?2470;ান", u"শক্তি-সামর্থ্য দান"},
    {"quran_bn.json", 23, 68, u"সম্প\uA9A32503;ক", u"সম্পর্কে"},
    {"quran_bn.json", 23, 71, u"মধ্যবর্ত\uA9A32496;", u"মধ্যবর্তী"},
    {"quran_bn.json", 23, 88, u"কতৃর্\uA9A32468;্ব,", u"কর্তৃত্ব,"},
    {"quran_bn.json", 24, 55, u"শাসনকতৃ\uA9A32468;্ব", u"শাসনকর্তৃত্ব"},
    {"quran_bn.json", 24, 60, u"সৌন্দর্য?2474;্রকাশ", u"সৌন্দর্য প্রকাশ"},
    {"quran_bn.json", 26, 211, u"সামর্থ?451;", u"সামর্থ্যও"},
    {"quran_bn.json", 27, 19, u"সামর্থ?2470;াও", u"সামর্থ্য দাও"},
    {"quran_bn.json", 27, 64, u"মর্ত?2469;েকে", u"মর্তথেকে"},
    {"quran_bn.json", 28, 40, u"সমু\u02E6#2503;দ্র", u"সমুদ্রে"},
    {"quran_bn.json", 28, 46, u"পূ\uA9A32503;ব", u"পূর্বে"},
    {"quran_bn.json", 28, 71, u"কর্ণ\uA9A32474;াত", u"কর্ণপাত"},
    {"quran_bn.json", 30, 18, u"অপরাহে\u07E0ও মধ্যাহে\u07E6#2404;", u"অপরাহ্নে ও মধ্যাহ্নে।"},
    {"quran_bn.json", 37, 35, u"েনই,", u"নেই,"},
    {"quran_bn.json", 40, 3, u"সামর্থ?476;ান।", u"সামর্থ্যবান।"},
    {"quran_bn.json", 46, 15, u"শক্তি-সামর্থে?480;", u"শক্তি-সামর্থ্যের"},
    {"quran_bn.json", 47, 4, u"তা\u02E6#2503;দরকে", u"তাদেরকে"},
    {"quran_bn.json", 51, 34, u"চিহি\u07E6#2468;", u"চিহ্নিত"},
    {"quran_bn.json", 52, 48, u"পালনকর্ত\uA9A32494;র", u"পালনকর্তার"},
    {"quran_bn.json", 59, 23, u"মাহাত্ন?486;ীল।", u"মাহাত্নশীল।"},
    {"quran_bn.json", 65, 6, u"সামর্থ?2437;নুযায়ী", u"সামর্থ্য অনুযায়ী"},
    {"quran_bn.json", 66, 3, u"বললেন,ঃ", u"বললেনঃ"},
    {"quran_bn.json", 82, 19, u"কতৃ\uA9A32468;্ব", u"কর্তৃত্ব"},
    {"quran_fr.json", 5, 106, u"Sal?t,", u"Salât,"},
    {"quran_id.json", 2, 27, u"orang–orang", u"orang-orang"},
    {"quran_id.json", 25, 32, u"tartil³", u"tartil"},
    {"quran_id.json", 43, 38, u"orang–orang", u"orang-orang"},
    {"quran_ru.json", 2, 206, u"c", u"с"},
    {"quran_ru.json", 6, 86, u"Альяcу", u"Альясу"},
    {"quran_ru.json", 8, 11, u"c", u"с"},
    {"quran_sv.json", 52, 15, u"\u00A4r", u"Är"},
    {"quran_sv.json", 61, 11, u"\u00C3\u2030", u""},
    {"quran_ur.json", 3, 140, u"ا ِس", u"اِس"},
    {"quran_ur.json", 3, 155, u"ا ِس", u"اِس"},
    {"quran_ur.json", 4, 26, u"صلحا٫", u"صلحاء"},
    {"quran_ur.json", 4, 69, u"انبیا٫", u"انبیاء"},
    {"quran_ur.json", 4, 69, u"شہدا٫", u"شہداء"},
    {"quran_ur.json", 4, 168, u"ا ِس", u"اِس"},
    {"quran_ur.json", 5, 12, u"سوا٫", u"سواء"},
    {"quran_ur.json", 5, 60, u"سَوَا٫", u"سَوَاء"},
    {"quran_ur.json", 5, 63, u"عُلما٫", u"عُلماء"},
    {"quran_ur.json", 5, 77, u"\u0022سَوَا٫", u"\u0022سَوَاء"},
    {"quran_ur.json", 14, 10, u"ر =ہا", u"رہا"},
    {"quran_ur.json", 58, 19, u"ا ُس", u"اُس"},
    {"quran_zh.json", 53, 45, u"他曾创造配偶\u2500\u2500男性的与女性的\u2500\u2500", u"他曾创造配偶——男性的与女性的——"},
};

// The text of a verse as the pages should show it, from the data's text.
inline QString expectedText(const char *dataFile, int chapter, int verse, QString text)
{
    if (std::strcmp(dataFile, "quran_id.json") == 0) {
        // Done before the note search, so that a soft hyphen can't stand between a number and its
        // neighbours when blanks and letters are looked for.
        text.remove(QChar(0x00AD));
        // Every number of this translation is a note's: digits and ")"
        // with no "(" before them; a blank either side of it goes with it.
        static const QRegularExpression Note(QStringLiteral("(?<![(\\d])\\d+\\)"));
        QRegularExpressionMatch match;
        // Each edit shifts the offsets, so the search starts again from the beginning. It ends
        // because a match is at least two characters long and at most one blank replaces it. The
        // lookbehind also bars a digit, or "(12)" would match from its "2".
        while ((match = Note.match(text)).hasMatch()) {
            const qsizetype start = match.capturedStart();
            const qsizetype end = match.capturedEnd();
            // Both ends of the text count as blanks. These three flags must be read before the
            // replacement, while start and end still fit the text.
            const bool blankBefore = start == 0 || text.at(start - 1) == u' ';
            const bool blankAfter = end == text.size() || text.at(end) == u' ';
            const bool wordAfter = !blankAfter && text.at(end).isLetterOrNumber();
            // A number wedged between two words leaves a blank, so "Nya96)dan" becomes "Nya dan"
            // and not "Nyadan".
            text.replace(start, end - start, !blankBefore && wordAfter ? QStringLiteral(" ") : QString());
            // With blanks on both sides, "kata 96) dan" would keep two, so the one now at start
            // goes. The size check covers a number that ended the text, where nothing is left at
            // start.
            if (blankBefore && blankAfter && start < text.size())
                text.remove(start, 1);
        }
    }
    // There is no break after a hit, since later rows may belong to the same verse.
    for (const ExpectedMend &mend : ExpectedMends) {
        // The replacement is literal and case-sensitive, so a "?" in a span is just that
        // character. The lengths are passed because a string_view doesn't promise a closing null.
        if (mend.chapter == chapter && mend.verse == verse && std::strcmp(mend.dataFile, dataFile) == 0)
            text.replace(QString::fromUtf16(mend.data.data(), qsizetype(mend.data.size())),
                         QString::fromUtf16(mend.shown.data(), qsizetype(mend.shown.size())));
    }
    return text;
}
