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
// were first written with. In quoted names and data, \\ and \" stand for a
// backslash and a quote, and \n and \r for a line break and a carriage
// return; any other backslash is itself. A value of another kind goes on
// over the next lines while a line ends with a backslash, up to a blank
// line, a key's header or a line that starts a value.
//
// Other programs may change the file at the same time, so every change is a
// read-modify-write under a lock. A program that changes the file takes an
// exclusive flock(2) on the folder holding it (open the folder read-only;
// from a shell: flock "$XDG_DATA_HOME/velmora" <command>), reads the file
// under the lock, and puts its new version in place by renaming a file
// written beside it before it lets go of the lock. Readers need no lock: the
// file is always whole.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <chrono>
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

    QString fileName() const;

    // The largest file read: far above any real registry of classes.
    static constexpr qint64 LargestFile = 4 * 1024 * 1024;

    // Reads the file, in place of what was held and of the changes not yet
    // saved. A missing or empty (0-byte) file is an empty registry. Throws
    // ERegistryError, holding what it held, when the file exists but cannot
    // be read, is not a regular file (a pipe is never waited on, a device
    // never read), is larger than LargestFile, is not UTF-8, or its first
    // line is not "REGEDIT4" (after an optional UTF-8 byte order mark), so
    // that a file of some other kind is never overwritten.
    void load();

    // Sets a string value of key ("" names the key's default value, written
    // @=), creating the key when missing. The keys above it exist through it
    // and get no section of their own. Keys are
    // full paths: "HKEY_CLASSES_ROOT\\CLSID\\{...}\\LocalServer32". An
    // existing value of any kind with that name is replaced in place; a new
    // value goes after the key's others, a new key after all others. Throws
    // std::invalid_argument for an empty key or a line break in the key: a
    // key's header cannot hold one.
    void setString(const QString &key, const QString &name, const QString &value);

    // The string value, or nothing when the key or value is missing or the
    // value is of another kind.
    std::optional<QString> stringValue(const QString &key, const QString &name) const;

    // True also for a key that has no section of its own but has subkeys, as
    // a key's parent always exists in Windows.
    bool keyExists(const QString &key) const;

    // Deletes a key with its values and comments, as Windows does: only a key
    // without subkeys. False (nothing changed) when the key is missing or
    // still has subkeys.
    bool deleteKey(const QString &key);

    // Writes the changes made since the last load() (or since the last save())
    // into the file: under the folder's lock it reads the file again, so that
    // what others wrote meanwhile is kept, makes the same changes to it, and
    // writes it whole with "\n" line ends and no byte order mark. What is
    // held is then what was written. The file is never left half-written
    // and keeps its owner and mode (see writeFileAtomically). The folder is
    // created when missing. Throws ERegistryError when any of that fails,
    // also when the file has become one load() refuses; the old file is then
    // untouched, and what is held and the changes stay as they were. Another
    // program's lock is waited for at most lockWait.
    void save(std::chrono::milliseconds lockWait = DefaultLockWait);

    static constexpr std::chrono::milliseconds DefaultLockWait{5000};

private:
    // One line of a key's section, or one value with its continuation lines.
    struct Entry {
        QStringList lines; // as written
        std::optional<QString> name; // set for a value
        QString lead; // a value's name with its "=", as written
        std::optional<QString> text; // set for a string value
    };

    struct Section {
        QString header; // the "[key]" line, as written
        QStringList path; // the key's parts
        std::vector<Entry> entries; // values, comments and blank lines
    };

    // A change to replay on the file as it is read again when saving.
    struct Change {
        QString key;
        std::optional<QString> name; // set for a setString(), unset for a deleteKey()
        QString value;
    };

    void read();
    // The changes as made to what is held, without keeping them for save():
    // setString() and deleteKey() keep them, and save() makes them again on the
    // file as it reads it anew.
    void applySetString(const QString &key, const QString &name, const QString &value);
    bool applyDeleteKey(const QString &key);
    void write() const;
    Section *findSection(const QStringList &path);
    const Section *findSection(const QStringList &path) const;
    bool hasSubkeys(const QStringList &path) const;
    QStringList heldSpelling(QStringList path) const;
    void appendSection(const QStringList &path);

    QString m_fileName;
    QStringList m_head; // the lines between "REGEDIT4" and the first key
    std::vector<Section> m_sections; // in the order they are written
    std::vector<Change> m_changes; // since the last load() or save(), in their order
};

// The bytes of the registry file as load() reads them, guarded as load()
// says; nothing when there is no file. Throws ERegistryError.
std::optional<QByteArray> readRegistryFileBytes(const QString &fileName);

// The user's data folder: $XDG_DATA_HOME, where an unset, empty or relative
// value means "$HOME/.local/share", as the XDG base directory rule has it.
QString xdgDataHome();

// The file holding HKEY_CLASSES_ROOT: "velmora/HKEY_CLASSES_ROOT.reg" in the
// user's data folder.
QString classesRootFileName();
