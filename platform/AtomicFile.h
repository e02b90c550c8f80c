#pragma once

// Writing a whole file so that it is never left half-written, whatever
// happens during the write.

#include <QByteArray>
#include <QString>

#include <stdexcept>

#include <unistd.h>

// Why a file could not be written; what() is the reason alone, in words for
// the user ("it is not writable"), for the caller to put beside the file's
// name.
class EFileWriteError : public std::runtime_error
{
public:
    explicit EFileWriteError(const QString &reason)
        : std::runtime_error(reason.toStdString())
    {
    }
    QString reason() const { return QString::fromStdString(what()); }
};

// Replaces the file's contents with bytes: they go to a temporary file in the
// same folder (created when missing), which is renamed over the old file once
// every byte is written, and the folder is synced after. Throws
// EFileWriteError on failure, and the old file is then as it was.
//
// Only a regular file is replaced: a device, a pipe, a socket or a folder at
// the path is left as it is. A symbolic link is kept and the file it points
// to replaced, when that is a regular file of the writer's (as a dotfile
// manager links a file in); a link to nothing or to anything else is left as
// it is. Run as root (writer 0), nothing is written over a file or into a
// folder of another user: root's files there would lock the user out of
// them.
//
// The new file keeps the old one's mode, and its owner and group where the
// writer may give them.
//
// The temporary file is "<name>.velmora-tmp-XXXXXX", locked (flock) by its
// writer until it is renamed. One that nobody holds locked was left by a
// writer that was killed before its rename: every write removes those of its
// file first, so that they do not pile up.
void writeFileAtomically(const QString &fileName, const QByteArray &bytes, uid_t writer = geteuid());

// Creates folder and the folders above it where missing, as the writer
// would for a file in it; throws EFileWriteError when it cannot, or when
// root (writer 0) would make it in another user's folder.
void createWritersFolder(const QString &folder, uid_t writer = geteuid());

// Moves the file at fileName to the first of "<fileName><suffix>",
// "<fileName><suffix>-2", ... that nothing stands at, never over another
// file, and returns that name. Throws EFileWriteError when it cannot, and,
// as writeFileAtomically does, when root (writer 0) would move another
// user's file.
QString moveFileAside(const QString &fileName, const QString &suffix, uid_t writer = geteuid());

// Removes the temporary files of fileName that a writer killed before its
// rename left behind (those nobody holds locked), without writing the file.
void removeAbandonedTemporaryFiles(const QString &fileName);
