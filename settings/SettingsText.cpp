#include "SettingsText.h"

#include <QList>
#include <QUtf8StringView>

#include <algorithm>

namespace {

SettingsLine lineOf(const QByteArray &bytes, const QString &section)
{
    SettingsLine line{bytes, SettingsLine::Unreadable, section, {}, {}};
    // A CR LF file's lines are read without their CR; a CR more is the
    // value's, and stays in the bytes whatever is read.
    QByteArrayView text(bytes);
    if (text.endsWith('\r'))
        text.chop(1);
    if (text.contains('\0') || !QUtf8StringView(text).isValidUtf8())
        return line;
    const QString trimmed = QString::fromUtf8(text).trimmed();
    if (trimmed.isEmpty()) {
        line.kind = SettingsLine::Blank;
    } else if (trimmed.startsWith(u';') || trimmed.startsWith(u'#')) {
        line.kind = SettingsLine::Comment;
    } else if (trimmed.startsWith(u'[') && trimmed.endsWith(u']')) {
        line.kind = SettingsLine::Section;
        line.section = trimmed.mid(1, trimmed.size() - 2).trimmed();
    } else if (const qsizetype equals = trimmed.indexOf(u'='); equals > 0) {
        line.kind = SettingsLine::Key;
        line.key = trimmed.left(equals).trimmed();
        line.value = trimmed.mid(equals + 1).trimmed();
    }
    return line;
}

} // namespace

SettingsText::SettingsText(const QByteArray &bytes)
    : m_holdsZeroByte(bytes.contains('\0'))
{
    if (bytes.isEmpty())
        return;
    QList<QByteArray> lines = bytes.split('\n');
    // The end of the last line is no line of its own.
    m_endsWithLineBreak = lines.last().isEmpty();
    if (m_endsWithLineBreak)
        lines.removeLast();
    QString section;
    for (const QByteArray &bytesOfLine : std::as_const(lines)) {
        SettingsLine line = lineOf(bytesOfLine, section);
        if (line.kind == SettingsLine::Section)
            section = line.section;
        m_lines.push_back(std::move(line));
    }
}

bool SettingsText::isUnreadable() const
{
    if (m_holdsZeroByte)
        return true;
    return !m_lines.empty() && std::all_of(m_lines.begin(), m_lines.end(), [](const SettingsLine &line) {
        return line.kind == SettingsLine::Unreadable;
    });
}

bool SettingsText::hasSection(const QString &section) const
{
    return std::any_of(m_lines.begin(), m_lines.end(), [&](const SettingsLine &line) {
        return line.kind == SettingsLine::Section && line.section == section;
    });
}

void SettingsText::set(const QString &section, const QString &key, const std::optional<QString> &value)
{
    const auto lineEndOf = [](const QByteArray &neighbour) { return QByteArray(neighbour.endsWith('\r') ? "\r" : ""); };
    const auto keyLine = [&](const QByteArray &lineEnd) {
        return lineOf((key + u'=' + *value).toUtf8() + lineEnd, section);
    };

    bool set = false;
    for (auto line = m_lines.begin(); line != m_lines.end();) {
        if (line->kind != SettingsLine::Key || line->section != section || line->key != key) {
            ++line;
            continue;
        }
        if (set || !value) {
            line = m_lines.erase(line);
            continue;
        }
        *line = keyLine(lineEndOf(line->bytes));
        set = true;
        ++line;
    }
    if (set || !value)
        return;

    // After the last key of the first section of that name, or its header.
    const auto isHeader = [&](const SettingsLine &line) {
        return line.kind == SettingsLine::Section && line.section == section;
    };
    const std::size_t header = std::size_t(std::find_if(m_lines.begin(), m_lines.end(), isHeader) - m_lines.begin());
    if (header < m_lines.size()) {
        std::size_t after = header;
        for (std::size_t i = header + 1; i < m_lines.size() && m_lines[i].kind != SettingsLine::Section; ++i) {
            if (m_lines[i].kind == SettingsLine::Key)
                after = i;
        }
        if (after + 1 == m_lines.size())
            m_endsWithLineBreak = true;
        m_lines.insert(m_lines.begin() + qsizetype(after + 1), keyLine(lineEndOf(m_lines[after].bytes)));
        return;
    }
    const QByteArray lineEnd = m_lines.empty() ? QByteArray() : lineEndOf(m_lines.front().bytes);
    const std::size_t firstSection =
        std::size_t(std::find_if(m_lines.begin(), m_lines.end(),
                                 [](const SettingsLine &line) { return line.kind == SettingsLine::Section; })
                    - m_lines.begin());
    if (firstSection == m_lines.size())
        m_endsWithLineBreak = true;
    m_lines.insert(m_lines.begin() + qsizetype(firstSection),
                   {lineOf('[' + section.toUtf8() + ']' + lineEnd, section), keyLine(lineEnd)});
}

QByteArray SettingsText::bytes() const
{
    QByteArray text;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        if (i > 0)
            text += '\n';
        text += m_lines[i].bytes;
    }
    if (m_endsWithLineBreak && !m_lines.empty())
        text += '\n';
    return text;
}
