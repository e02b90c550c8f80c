#pragma once

// Writing a whole file so that it is never left half-written, whatever
// happens during the write.

#include <QByteArray>
#include <QString>

#include <stdexcept>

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
// every byte is written. Throws EFileWriteError on failure, and the old file
// is then as it was.
//
// The new file keeps the old one's mode, and its owner and group where the
// writer may give them (root always may), so that root writing a user's file
// leaves it the user's. A file that is a symbolic link is written where the
// link points, and the link stays.
//
// The temporary file is "<name>.velmora-tmp-XXXXXX", locked (flock) by its
// writer until it is renamed. One that nobody holds locked was left by a
// writer that was killed before its rename: every write removes those of its
// file first, so that they do not pile up.
void writeFileAtomically(const QString &fileName, const QByteArray &bytes);

// Removes the temporary files of fileName that a writer killed before its
// rename left behind (those nobody holds locked), without writing the file.
void removeAbandonedTemporaryFiles(const QString &fileName);
