#pragma once

// What the search text field keeps of what is typed or pasted into it: the
// text without the Arabic marks and tatweel a text copied from the verses
// carries, at most MaxLength characters of it, and whether something pasted
// had to be cut to fit.

#include <QString>
#include <QValidator>

class QLineEdit;

struct FilteredSearchText {
    QString text;
    int cursor = 0;
    // Whether characters of the insertion were dropped to keep the text
    // within MaxLength. A key typed into a full field is no cut: the field
    // stays as it was, as a full field does.
    bool cut = false;
};

inline constexpr qsizetype SearchTextMaxLength = 20;

// input, the field's text after an edit that left the cursor at cursor,
// filtered: marks and tatweel dropped (withoutArabicMarks), then as many
// characters dropped just before the cursor, where the insertion ends, as
// keep the text within SearchTextMaxLength. previous is the text before the
// edit.
FilteredSearchText filteredSearchText(const QString &input, int cursor, const QString &previous);

// The filter on a line edit. Text the program sets is kept as it is.
class SearchTextFilter : public QValidator
{
    Q_OBJECT

public:
    explicit SearchTextFilter(QLineEdit *field);

    State validate(QString &input, int &pos) const override;

    // Whether the field holds a text cut to fit, which no edit has changed
    // since.
    bool holdsCutText() const { return m_cut; }

signals:
    void cutChanged(bool cut);

private:
    void takeText(const QString &text);

    QString m_text;
    bool m_cut = false;
    // What the last validation made of the text, and whether it cut it.
    mutable QString m_validated;
    mutable bool m_validatedCut = false;
};
