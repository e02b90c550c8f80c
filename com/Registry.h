#pragma once

// Our stand-in for the registry hive HKEY_CLASSES_ROOT. Linux has none, so
// the keys the program registers (its class registration) are kept in a text
// file in the REGEDIT4 export format, which a user can read and edit:
//
//   REGEDIT4
//
//   [HKEY_CLASSES_ROOT\velmora.DocHostUIHandler]
//   @="Implements DocHostUIHandler"
//
// Other programs and users may keep their own keys in the same file, so
// everything the program does not change survives every rewrite as it was
// written: other keys and roots, values of other kinds (dword:, hex:, hex(n):
// with their continuation lines), comments and blank lines. Key paths and
// value names are case-insensitive, as in Windows, and keep the case they
// were first written with.

#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>
#include <vector>

// Thrown when the file cannot be read, is not a REGEDIT4 file, or cannot be
// written. The message names the file and the reason, in Windows-1252 as
// every message of the program.
class ERegistryError : public std::runtime_error
{
    using std::runtime_error::runtime_error;
};

class TRegistryFile
{
public:
    explicit TRegistryFile(QString fileName);

    QString FileName() const;

    // Reads the file, in place of what was held. A missing file is an empty
    // registry. Throws ERegistryError, holding what it held, when the file
    // exists but cannot be read, is not UTF-8, or its first line is not
    // "REGEDIT4" (after an optional UTF-8 byte order mark), so that a file of
    // some other kind is never overwritten.
    void Load();

    // Sets a string value of key ("" names the key's default value, written
    // @=), creating the key when missing. The keys above it exist through it
    // and get no section of their own. Keys are
    // full paths: "HKEY_CLASSES_ROOT\\CLSID\\{...}\\LocalServer32". An
    // existing value of any kind with that name is replaced in place; a new
    // value goes after the key's others, a new key after all others. Throws
    // std::invalid_argument for an empty key or a line break in key, name or
    // value: the format cannot hold them.
    void SetString(const QString &key, const QString &name, const QString &value);

    // The string value, or nothing when the key or value is missing or the
    // value is of another kind.
    std::optional<QString> String(const QString &key, const QString &name) const;

    // True also for a key that has no section of its own but has subkeys, as
    // a key's parent always exists in Windows.
    bool KeyExists(const QString &key) const;

    // Deletes a key with its values and comments, as Windows does: only a key
    // without subkeys. False (nothing changed) when the key is missing or
    // still has subkeys.
    bool DeleteKey(const QString &key);

    // Writes the whole registry with "\n" line ends and no byte order mark.
    // The file is never left half-written: it is written to a temporary file
    // in its folder and renamed over the old one. The folder is created when
    // missing. Throws ERegistryError when any of that fails; the old file is
    // then untouched.
    void Save() const;

private:
    // One line of a key's section, or one value with its continuation lines.
    struct Entry
    {
        QStringList lines;                // as written
        std::optional<QString> name;      // set for a value
        QString lead;                     // a value's name with its "=", as written
        std::optional<QString> text;      // set for a string value
    };

    struct Section
    {
        QString header;                   // the "[key]" line, as written
        QStringList path;                 // the key's parts
        std::vector<Entry> entries;       // values, comments and blank lines
    };

    Section *findSection(const QStringList &path);
    const Section *findSection(const QStringList &path) const;
    bool hasSubkeys(const QStringList &path) const;
    QStringList heldSpelling(QStringList path) const;
    void appendSection(const QStringList &path);

    QString m_fileName;
    QStringList m_head;                   // the lines between "REGEDIT4" and the first key
    std::vector<Section> m_sections;      // in the order they are written
};

// The user's data folder: $XDG_DATA_HOME, where an unset, empty or relative
// value means "$HOME/.local/share", as the XDG base directory rule has it.
QString xdgDataHome();

// The file holding HKEY_CLASSES_ROOT: "velmora/HKEY_CLASSES_ROOT.reg" in the
// user's data folder.
QString classesRootFileName();
