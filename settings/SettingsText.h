#pragma once

// The text of an INI settings file, line by line, as the program changes it:
// every line is kept as the bytes it was written with (its CR of a CR LF end,
// a CR more, text that is not UTF-8, a line that is no setting at all), and
// only the lines of the values set are touched. So other programs' keys, a
// hand-written comment or a line the program cannot read survive every
// rewrite, and writing what was read gives the same bytes.

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

struct SettingsLine {
    enum Kind { Blank, Comment, Section, Key, Unreadable };

    // The line as written, without the '\n' that ends it.
    QByteArray bytes;
    Kind kind = Blank;
    // The section the line is in; a section's header is in its own.
    QString section;
    // A key line's key and value, trimmed.
    QString key;
    QString value;
};

class SettingsText
{
public:
    explicit SettingsText(const QByteArray &bytes = QByteArray());

    const std::vector<SettingsLine> &lines() const { return m_lines; }

    // Nothing of it can be read: it holds a zero byte, as no text does, or
    // none of its lines is a section, a key, a comment or blank. An empty
    // text can be read.
    bool isUnreadable() const;

    bool hasSection(const QString &section) const;

    // Sets key in section to value, or removes it (nothing). The first line
    // of the key in a section of that name takes the new value, keeping its
    // line end; any later line of it in such a section goes, so that the
    // value read is the one set. A new key goes after the last key of the
    // first such section; a new section goes before the first section of
    // the text (after the lines that belong to none), or at its end.
    void set(const QString &section, const QString &key, const std::optional<QString> &value);

    // The text as it is to be written: the bytes it was made from, with the
    // changes set.
    QByteArray bytes() const;

private:
    std::vector<SettingsLine> m_lines;
    bool m_endsWithLineBreak = false;
    bool m_holdsZeroByte = false;
};
