#include "SearchTextFilter.h"

#include "ArabicFolding.h"

#include <QLineEdit>

#include <algorithm>

FilteredSearchText filteredSearchText(const QString &input, int cursor, const QString &previous)
{
    QString before = withoutArabicMarks(QStringView(input).first(cursor));
    QString after = withoutArabicMarks(QStringView(input).sliced(cursor));
    const qsizetype excess = before.size() + after.size() - SearchTextMaxLength;
    if (excess > 0) {
        const qsizetype fromBefore = std::min(excess, before.size());
        before.chop(fromBefore);
        // Half a character beyond the first plane is no character.
        if (!before.isEmpty() && before.back().isHighSurrogate())
            before.chop(1);
        after.chop(std::min(excess - fromBefore, after.size()));
    }
    FilteredSearchText filtered{before + after, int(before.size()), false};
    filtered.cut = excess > 0 && filtered.text != previous;
    return filtered;
}

SearchTextFilter::SearchTextFilter(QLineEdit *field)
    : QValidator(field)
{
    m_text = field->text();
    connect(field, &QLineEdit::textChanged, this, &SearchTextFilter::takeText);
}

QValidator::State SearchTextFilter::validate(QString &input, int &pos) const
{
    const FilteredSearchText filtered = filteredSearchText(input, pos, m_text);
    // The line edit validates the text it was given back once more, before
    // it reports the change: that is no new edit, and the cut stands.
    const bool validatedAgain = input == m_validated && filtered.text == input;
    input = filtered.text;
    pos = filtered.cursor;
    if (!validatedAgain) {
        m_validated = filtered.text;
        m_validatedCut = filtered.cut;
    }
    return Acceptable;
}

void SearchTextFilter::takeText(const QString &text)
{
    // A key refused by a full field reports its text unchanged.
    if (text == m_text)
        return;
    // A change the filter did not see is the program's own, no cut.
    const bool cut = text == m_validated && m_validatedCut;
    m_text = text;
    if (cut != m_cut) {
        m_cut = cut;
        emit cutChanged(cut);
    }
}
