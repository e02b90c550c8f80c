#include "Registry.h"

#include "AtomicFile.h"
#include "Cp1252.h"
#include "FolderLock.h"
#include "RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <chrono>
#include <utility>

namespace {

const QString Signature = QStringLiteral("REGEDIT4");

[[noreturn]] void fail(const QString &message)
{
    throw ERegistryError(Cp1252::fromUnicodeLossy(message));
}

// Empty parts (a doubled or trailing backslash) are dropped, as the
// registry's own parser does.
QStringList splitPath(const QString &key)
{
    return key.split(u'\\', Qt::SkipEmptyParts);
}

// Whether the first count parts of both paths name the same keys.
bool samePrefix(const QStringList &a, const QStringList &b, qsizetype count)
{
    if (a.size() < count || b.size() < count)
        return false;
    for (qsizetype i = 0; i < count; ++i) {
        if (a[i].compare(b[i], Qt::CaseInsensitive) != 0)
            return false;
    }
    return true;
}

bool samePath(const QStringList &a, const QStringList &b)
{
    return a.size() == b.size() && samePrefix(a, b, a.size());
}

bool isBlank(const QString &line)
{
    return line.trimmed().isEmpty();
}

void skipBlanks(QStringView line, qsizetype &pos)
{
    while (pos < line.size() && (line[pos] == u' ' || line[pos] == u'\t'))
        ++pos;
}

// The quoted text starting at pos (on its opening quote), with \\, \", \n
// and \r read as the characters they stand for; any other backslash is text.
// On success pos is moved past the closing quote.
std::optional<QString> readQuoted(QStringView line, qsizetype &pos)
{
    QString text;
    for (qsizetype i = pos + 1; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c == u'"') {
            pos = i + 1;
            return text;
        }
        if (c == u'\\' && i + 1 < line.size()) {
            const QChar escaped = line[++i];
            if (escaped == u'n')
                text += u'\n';
            else if (escaped == u'r')
                text += u'\r';
            else if (escaped == u'\\' || escaped == u'"')
                text += escaped;
            else
                text += u'\\' + QString(escaped);
            continue;
        }
        text += c;
    }
    return std::nullopt;
}

QString quoted(const QString &text)
{
    QString result = text;
    result.replace(u'\\', QStringLiteral("\\\\"));
    result.replace(u'"', QStringLiteral("\\\""));
    // A line break would end the line: the file is read line by line.
    result.replace(u'\n', QStringLiteral("\\n"));
    result.replace(u'\r', QStringLiteral("\\r"));
    return u'"' + result + u'"';
}

struct ValueLine {
    QString name;
    QString lead; // the name and "=", as written
    std::optional<QString> text; // set for string data
};

// A line of the form @=data or "name"=data; nothing for any other line.
std::optional<ValueLine> readValueLine(const QString &line)
{
    ValueLine value;
    qsizetype pos = 0;
    if (line.startsWith(u'@')) {
        pos = 1;
    } else if (line.startsWith(u'"')) {
        std::optional<QString> name = readQuoted(line, pos);
        if (!name)
            return std::nullopt;
        value.name = *name;
    } else {
        return std::nullopt;
    }
    skipBlanks(line, pos);
    if (pos >= line.size() || line[pos] != u'=')
        return std::nullopt;
    ++pos;
    value.lead = line.left(pos);
    skipBlanks(line, pos);
    if (pos < line.size() && line[pos] == u'"') {
        qsizetype end = pos;
        std::optional<QString> text = readQuoted(line, end);
        if (text && QStringView(line).mid(end).trimmed().isEmpty())
            value.text = std::move(text);
    }
    return value;
}

// Whether line goes on the data of a value whose last line ended with a
// backslash. Data is never blank and never looks like a header or a value,
// so a value whose continuation is missing ends there and takes no line of
// the next entry.
bool continuesValue(const QString &line)
{
    return !isBlank(line) && !line.startsWith(u'[') && !readValueLine(line);
}

// One pass over format, so that a "%" in the file name stays as it is.
QString fileMessage(const QString &format, const QString &fileName, const QString &reason = {})
{
    const QString name = QDir::toNativeSeparators(fileName);
    return reason.isEmpty() ? format.arg(name) : format.arg(name, reason);
}

} // namespace

TRegistryFile::TRegistryFile(QString fileName)
    : m_fileName(std::move(fileName))
    , m_head{QString()}
{
}

QString TRegistryFile::fileName() const
{
    return m_fileName;
}

void TRegistryFile::load()
{
    read();
    m_changes.clear();
}

namespace {

} // namespace

std::optional<QByteArray> readRegistryFileBytes(const QString &fileName)
{
    try {
        return readRegularFile(fileName, TRegistryFile::LargestFile);
    } catch (const EFileReadError &failure) {
        fail(fileMessage(QStringLiteral("Cannot read the registry file %1: %2"), fileName, failure.reason()));
    }
}

void TRegistryFile::read()
{
    std::optional<QByteArray> file = readRegistryFileBytes(m_fileName);
    if (!file) {
        m_head = QStringList{QString()};
        m_sections.clear();
        return;
    }
    QByteArray bytes = std::move(*file);

    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    // A file of no bytes holds no keys, whoever made it: it is no other
    // program's file to keep from being overwritten.
    if (bytes.isEmpty()) {
        m_head = QStringList{QString()};
        m_sections.clear();
        return;
    }
    // Text that is not UTF-8 would come back altered from a rewrite.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(bytes);
    if (decoder.hasError())
        fail(fileMessage(QStringLiteral("The registry file %1 is not UTF-8 text"), m_fileName));

    QStringList lines = text.split(u'\n');
    if (lines.last().isEmpty())
        lines.removeLast(); // the line end of the last line
    for (QString &line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
    }
    if (lines.isEmpty() || lines.first() != Signature)
        fail(fileMessage(QStringLiteral("The file %1 is not a REGEDIT4 registry file"), m_fileName));

    QStringList head;
    std::vector<Section> sections;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString &line = lines[i];
        if (line.startsWith(u'[')) {
            const qsizetype close = line.lastIndexOf(u']');
            sections.push_back({line, splitPath(line.mid(1, close > 0 ? close - 1 : -1)), {}});
            continue;
        }
        if (sections.empty()) {
            head.append(line);
            continue;
        }
        Entry entry;
        entry.lines = QStringList{line};
        if (std::optional<ValueLine> value = readValueLine(line)) {
            entry.name = value->name;
            entry.lead = value->lead;
            entry.text = value->text;
            // Data of other kinds goes on over the next lines while a line ends with a backslash.
            while (!entry.text && entry.lines.last().trimmed().endsWith(u'\\') && i + 1 < lines.size()
                   && continuesValue(lines[i + 1]))
                entry.lines.append(lines[++i]);
        }
        sections.back().entries.push_back(std::move(entry));
    }
    m_head = std::move(head);
    m_sections = std::move(sections);
}

void TRegistryFile::setString(const QString &key, const QString &name, const QString &value)
{
    if (key.contains(u'\n') || key.contains(u'\r'))
        throw std::invalid_argument("A registry key cannot hold a line break");
    if (splitPath(key).isEmpty())
        throw std::invalid_argument("A registry key needs a name");
    applySetString(key, name, value);
    m_changes.push_back({key, name, value});
}

void TRegistryFile::applySetString(const QString &key, const QString &name, const QString &value)
{
    const QStringList path = heldSpelling(splitPath(key));

    // The keys above need no section: a key with subkeys exists, and a file
    // without empty parent sections is what unregistering leaves behind.
    Section *section = findSection(path);
    if (!section) {
        appendSection(path);
        section = &m_sections.back();
    }

    std::vector<Entry> &entries = section->entries;
    const auto existing = std::find_if(entries.begin(), entries.end(), [&](const Entry &entry) {
        return entry.name && entry.name->compare(name, Qt::CaseInsensitive) == 0;
    });
    if (existing != entries.end()) {
        existing->lines = QStringList{existing->lead + quoted(value)};
        existing->text = value;
        return;
    }

    Entry entry;
    entry.name = name;
    entry.lead = (name.isEmpty() ? QStringLiteral("@") : quoted(name)) + u'=';
    entry.lines = QStringList{entry.lead + quoted(value)};
    entry.text = value;
    // After the key's last value; in a key without values, after the
    // comment lines right below its name, which are about the key.
    qsizetype at = 0;
    for (qsizetype i = 0; i < qsizetype(entries.size()); ++i) {
        if (entries[i].name)
            at = i + 1;
    }
    if (at == 0) {
        while (at < qsizetype(entries.size()) && !isBlank(entries[at].lines.first()))
            ++at;
    }
    entries.insert(entries.begin() + at, std::move(entry));
}

std::optional<QString> TRegistryFile::stringValue(const QString &key, const QString &name) const
{
    const Section *section = findSection(splitPath(key));
    if (!section)
        return std::nullopt;
    for (const Entry &entry : section->entries) {
        if (entry.name && entry.name->compare(name, Qt::CaseInsensitive) == 0)
            return entry.text;
    }
    return std::nullopt;
}

bool TRegistryFile::keyExists(const QString &key) const
{
    const QStringList path = splitPath(key);
    return !path.isEmpty() && (findSection(path) || hasSubkeys(path));
}

bool TRegistryFile::deleteKey(const QString &key)
{
    if (!applyDeleteKey(key))
        return false;
    m_changes.push_back({key, std::nullopt, QString()});
    return true;
}

bool TRegistryFile::applyDeleteKey(const QString &key)
{
    const QStringList path = splitPath(key);
    if (path.isEmpty() || !findSection(path) || hasSubkeys(path))
        return false;
    // A hand-edited file may write a key in more than one section.
    std::erase_if(m_sections, [&](const Section &section) { return samePath(section.path, path); });
    return true;
}

void TRegistryFile::save(std::chrono::milliseconds lockWait)
{
    const QString cannotWrite = QStringLiteral("Cannot write the registry file %1: %2");
    const QString folder = QFileInfo(m_fileName).absolutePath();
    std::optional<FolderLock> lock;
    try {
        createWritersFolder(folder);
        lock.emplace(folder, lockWait);
    } catch (const EFileWriteError &failure) {
        fail(fileMessage(cannotWrite, m_fileName, failure.reason()));
    }

    // Another writer may have changed the file since it was loaded: its
    // changes stay, and ours are made again on top of them.
    TRegistryFile current(m_fileName);
    current.read();
    for (const Change &change : m_changes) {
        if (change.name)
            current.applySetString(change.key, *change.name, change.value);
        else
            current.applyDeleteKey(change.key);
    }
    current.write();
    m_head = std::move(current.m_head);
    m_sections = std::move(current.m_sections);
    m_changes.clear();
}

void TRegistryFile::write() const
{
    // A line read from a CR LF file has lost its CR; one that still ends in
    // a CR of its own is written with CR LF, or reading it back would take
    // that CR for the line end and the file would change at each rewrite.
    const auto lineEnd = [](const QString &line) { return QLatin1String(line.endsWith(u'\r') ? "\r\n" : "\n"); };
    QString text = Signature + u'\n';
    for (const QString &line : m_head)
        text += line + lineEnd(line);
    for (const Section &section : m_sections) {
        text += section.header + lineEnd(section.header);
        for (const Entry &entry : section.entries) {
            for (const QString &line : entry.lines)
                text += line + lineEnd(line);
        }
    }
    try {
        writeFileAtomically(m_fileName, text.toUtf8());
    } catch (const EFileWriteError &failure) {
        fail(fileMessage(QStringLiteral("Cannot write the registry file %1: %2"), m_fileName, failure.reason()));
    }
}

TRegistryFile::Section *TRegistryFile::findSection(const QStringList &path)
{
    return const_cast<Section *>(std::as_const(*this).findSection(path));
}

const TRegistryFile::Section *TRegistryFile::findSection(const QStringList &path) const
{
    if (path.isEmpty())
        return nullptr;
    const auto found = std::find_if(m_sections.begin(), m_sections.end(),
                                    [&](const Section &section) { return samePath(section.path, path); });
    return found == m_sections.end() ? nullptr : &*found;
}

bool TRegistryFile::hasSubkeys(const QStringList &path) const
{
    return std::any_of(m_sections.begin(), m_sections.end(), [&](const Section &section) {
        return section.path.size() > path.size() && samePrefix(section.path, path, path.size());
    });
}

// The path with each part that names a key already held spelled as that key
// was first written, so that a new key below it keeps its case.
QStringList TRegistryFile::heldSpelling(QStringList path) const
{
    for (qsizetype depth = 0; depth < path.size(); ++depth) {
        for (const Section &section : m_sections) {
            if (samePrefix(section.path, path, depth + 1)) {
                path[depth] = section.path[depth];
                break;
            }
        }
    }
    return path;
}

// A new key goes after all others, with the blank line that ends a section
// in front of it.
void TRegistryFile::appendSection(const QStringList &path)
{
    if (m_sections.empty()) {
        if (m_head.isEmpty() || !isBlank(m_head.last()))
            m_head.append(QString());
    } else {
        std::vector<Entry> &last = m_sections.back().entries;
        if (last.empty() || !isBlank(last.back().lines.last())) {
            Entry blank;
            blank.lines = QStringList{QString()};
            last.push_back(std::move(blank));
        }
    }
    Section section;
    section.header = u'[' + path.join(u'\\') + u']';
    section.path = path;
    Entry blank;
    blank.lines = QStringList{QString()};
    section.entries.push_back(std::move(blank));
    m_sections.push_back(std::move(section));
}

QString xdgDataHome()
{
    const QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    if (dataHome.isEmpty() || QDir::isRelativePath(dataHome))
        return QDir::homePath() + QStringLiteral("/.local/share");
    return QDir::cleanPath(dataHome);
}

QString classesRootFileName()
{
    return QDir::cleanPath(xdgDataHome() + QStringLiteral("/velmora/HKEY_CLASSES_ROOT.reg"));
}
