#include "TranslationMends.h"

#include <QRegularExpression>

#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

// A word of one verse as the data gives it (Bengali: after its references
// are read) and as its translator wrote it. Each "before" must stand in the
// verse; every place it stands is mended.
struct VerseMend {
    const char *dataFile;
    int chapter;
    int verse;
    std::u16string_view before;
    std::u16string_view after;
};

// Bengali: the broken spans also lost letters around them. "র্" drawn above
// the next letter was lost with the reference (কর্তৃক, সম্পর্কে, পূর্বে); the
// conjunct "্ন" became U+07E0 or U+07E6 (চিহ্নিত, অপরাহ্নে); "্য" and the
// blank after it became "?" (সামর্থ্য রয়েছে); a vowel sign stands before its
// letter, where it is drawn (তাদেরকে); "?" also stands for a lost blank or
// apostrophe, and a stray sign for the colon the translator writes as "ঃ".
// Each word is the spelling the same translation uses elsewhere.
// Swedish: "Ä" reduced to the last byte of its UTF-8, read as Latin-1 ("¤");
// a stray "É" decoded twice ("Ã‰"), after a phrase the translation closes
// nowhere else with a mark.
// French: "â" read as "?". Urdu: "=" inside a word, a blank between a letter
// and its mark, the Arabic decimal separator written for the hamza.
// Russian: a Latin "c" for the Cyrillic "с". Chinese: box-drawing lines for
// the dash. Indonesian: an en dash for the hyphen of a doubled word, and one
// note written as a superscript digit.
constexpr VerseMend VerseMends[] = {
    {"quran_bn.json", 2, 138, u"পারে?আমরা", u"পারে? আমরা"},
    {"quran_bn.json", 2, 230, u"কতৃক", u"কর্তৃক"},
    {"quran_bn.json", 3, 33, u"(আঃ)\u0360ও", u"(আঃ) ও"},
    {"quran_bn.json", 3, 97, u"সামর্থরয়েছে", u"সামর্থ্য রয়েছে"},
    {"quran_bn.json", 3, 125, u"চিহিত", u"চিহ্নিত"},
    {"quran_bn.json", 4, 11, u"দু?জন", u"দু’জন"},
    {"quran_bn.json", 5, 9, u"তােদরকে", u"তাদেরকে"},
    {"quran_bn.json", 5, 64, u"প্রজ্জলিত", u"প্রজ্জ্বলিত"},
    {"quran_bn.json", 9, 86, u"সামর্থবান", u"সামর্থ্যবান"},
    {"quran_bn.json", 11, 79, u"বলল ু", u"বললঃ"},
    {"quran_bn.json", 12, 76, u"কিুআল্লাহ", u"কিন্তু আল্লাহ"},
    {"quran_bn.json", 13, 4, u"খজ্জুর", u"খর্জুর"},
    {"quran_bn.json", 16, 5, u"আহার্যেপরিণত", u"আহার্যে পরিণত"},
    {"quran_bn.json", 16, 44, u"নিেদশাবলী", u"নির্দেশাবলী"},
    {"quran_bn.json", 17, 59, u"কতৃক", u"কর্তৃক"},
    {"quran_bn.json", 18, 95, u"সামর্থদিয়েছেন", u"সামর্থ্য দিয়েছেন"},
    {"quran_bn.json", 20, 59, u"পূর্বাহে\u07E0লোকজন", u"পূর্বাহ্নে লোকজন"},
    {"quran_bn.json", 20, 96, u"পদচিহের", u"পদচিহ্নের"},
    {"quran_bn.json", 22, 3, u"সম্পেক", u"সম্পর্কে"},
    {"quran_bn.json", 22, 41, u"সামর্থদান", u"সামর্থ্য দান"},
    {"quran_bn.json", 23, 68, u"সম্পেক", u"সম্পর্কে"},
    {"quran_bn.json", 23, 88, u"কতৃর্ত্ব", u"কর্তৃত্ব"},
    {"quran_bn.json", 24, 55, u"শাসনকতৃত্ব", u"শাসনকর্তৃত্ব"},
    {"quran_bn.json", 24, 60, u"সৌন্দর্যপ্রকাশ", u"সৌন্দর্য প্রকাশ"},
    {"quran_bn.json", 26, 211, u"সামর্থও", u"সামর্থ্যও"},
    {"quran_bn.json", 27, 19, u"সামর্থদাও", u"সামর্থ্য দাও"},
    {"quran_bn.json", 28, 40, u"সমুেদ্র", u"সমুদ্রে"},
    {"quran_bn.json", 28, 46, u"পূেব", u"পূর্বে"},
    {"quran_bn.json", 30, 18, u"অপরাহে\u07E0ও", u"অপরাহ্নে ও"},
    {"quran_bn.json", 30, 18, u"মধ্যাহে।", u"মধ্যাহ্নে।"},
    {"quran_bn.json", 37, 35, u"উপাস্য েনই", u"উপাস্য নেই"},
    {"quran_bn.json", 40, 3, u"সামর্থবান", u"সামর্থ্যবান"},
    {"quran_bn.json", 46, 15, u"সামর্থের", u"সামর্থ্যের"},
    {"quran_bn.json", 47, 4, u"তােদরকে", u"তাদেরকে"},
    {"quran_bn.json", 51, 34, u"চিহিত", u"চিহ্নিত"},
    {"quran_bn.json", 65, 6, u"সামর্থঅনুযায়ী", u"সামর্থ্য অনুযায়ী"},
    {"quran_bn.json", 66, 3, u"বললেন,ঃ", u"বললেনঃ"},
    {"quran_bn.json", 82, 19, u"কতৃত্ব", u"কর্তৃত্ব"},
    {"quran_sv.json", 52, 15, u"\u00A4r den", u"Är den"},
    {"quran_sv.json", 61, 11, u"visste \u00C3\u2030", u"visste"},
    {"quran_fr.json", 5, 106, u"Sal?t", u"Salât"},
    {"quran_ur.json", 3, 140, u"ا ِس", u"اِس"},
    {"quran_ur.json", 3, 155, u"ا ِس", u"اِس"},
    {"quran_ur.json", 4, 26, u"صلحا٫", u"صلحاء"},
    {"quran_ur.json", 4, 69, u"انبیا٫", u"انبیاء"},
    {"quran_ur.json", 4, 69, u"شہدا٫", u"شہداء"},
    {"quran_ur.json", 4, 168, u"ا ِس", u"اِس"},
    {"quran_ur.json", 5, 12, u"سوا٫", u"سواء"},
    {"quran_ur.json", 5, 60, u"سَوَا٫", u"سَوَاء"},
    {"quran_ur.json", 5, 63, u"عُلما٫", u"عُلماء"},
    {"quran_ur.json", 5, 77, u"سَوَا٫", u"سَوَاء"},
    {"quran_ur.json", 14, 10, u"ر =ہا", u"رہا"},
    {"quran_ur.json", 58, 19, u"ا ُس", u"اُس"},
    {"quran_ru.json", 2, 206, u"c него", u"с него"},
    {"quran_ru.json", 6, 86, u"Альяcу", u"Альясу"},
    {"quran_ru.json", 8, 11, u"c вас", u"с вас"},
    {"quran_zh.json", 53, 45, u"──", u"——"},
    {"quran_id.json", 2, 27, u"orang–orang", u"orang-orang"},
    {"quran_id.json", 25, 32, u"tartil³", u"tartil"},
    {"quran_id.json", 43, 38, u"orang–orang", u"orang-orang"},
};

bool isFile(const char *dataFile, const char *name)
{
    return std::strcmp(dataFile, name) == 0;
}

QString toQString(std::u16string_view text)
{
    return QString(reinterpret_cast<const QChar *>(text.data()), qsizetype(text.size()));
}

} // namespace

QString repairedReferences(QString text)
{
    static const QRegularExpression Broken(
        QStringLiteral("(?:\\x{A9A3}|[\\x{02E6}\\x{06E6}\\x{07A6}\\x{07E6}\\x{6826}]#|\\?)(\\d{3,4});"));
    QRegularExpressionMatch match;
    for (qsizetype from = 0; (match = Broken.match(text, from)).hasMatch();) {
        const QString digits = match.captured(1);
        const int codePoint = (digits.size() == 3 ? 2000 : 0) + digits.toInt();
        const bool bengali = codePoint >= 0x0980 && codePoint <= 0x09FF;
        const bool danda = codePoint == 0x0964 || codePoint == 0x0965;
        if (!bengali && !danda) {
            from = match.capturedEnd();
            continue;
        }
        text.replace(match.capturedStart(), match.capturedLength(), QChar(codePoint));
        from = match.capturedStart() + 1;
    }
    return text;
}

QString withoutNoteNumbers(QString text)
{
    static const QRegularExpression Note(QStringLiteral("(?<![(\\d])\\d+\\)"));
    QRegularExpressionMatch match;
    while ((match = Note.match(text)).hasMatch()) {
        const qsizetype start = match.capturedStart();
        const qsizetype end = match.capturedEnd();
        const bool blankBefore = start == 0 || text.at(start - 1).isSpace();
        const bool blankAfter = end == text.size() || text.at(end).isSpace();
        // A number between two blanks takes one of them with it; one glued
        // to a word after it leaves a blank before that word.
        if (blankBefore && blankAfter && end < text.size())
            text.remove(start, end + 1 - start);
        else if (!blankBefore && !blankAfter && text.at(end).isLetterOrNumber())
            text.replace(start, end - start, u' ');
        else
            text.remove(start, end - start);
    }
    return text;
}

QString mendedTranslationText(const char *dataFile, int chapter, int verse, QString text)
{
    if (isFile(dataFile, "quran_bn.json"))
        text = repairedReferences(std::move(text));
    if (isFile(dataFile, "quran_id.json")) {
        // Soft hyphens split words for the search; the pages break lines
        // without them.
        text.remove(QChar(0x00AD));
        text = withoutNoteNumbers(std::move(text));
    }
    for (const VerseMend &mend : VerseMends) {
        if (mend.chapter != chapter || mend.verse != verse || !isFile(dataFile, mend.dataFile))
            continue;
        const QString before = toQString(mend.before);
        if (!text.contains(before))
            throw std::runtime_error(std::string(dataFile) + ", chapter " + std::to_string(chapter) + ", verse "
                                     + std::to_string(verse) + ": the text to mend is no longer there");
        text.replace(before, toQString(mend.after));
    }
    return text;
}
