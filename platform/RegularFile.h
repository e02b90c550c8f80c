#pragma once

// Reading a file the program keeps at a path others can also put things at:
// only a regular file is read, and only up to a size, so that a pipe, a
// device or a huge file there can neither hold up nor fill the program.

#include <QByteArray>
#include <QString>

#include <optional>
#include <stdexcept>

// Why a file could not be read; reason() is in words for the user ("it is
// not a regular file"), for the caller to put beside the file's name.
class EFileReadError : public std::runtime_error
{
public:
    explicit EFileReadError(const QString &reason)
        : std::runtime_error(reason.toStdString())
    {
    }
    QString reason() const { return QString::fromStdString(what()); }
};

// The bytes of the regular file at path (a link is followed), at most
// largest of them; nothing when nothing is there (also when a part of the
// folder's path is a file). Throws EFileReadError when the file cannot be
// opened or read, is anything but a regular file (a pipe is never waited on,
// a device never read) or holds more than largest bytes, also when it grows
// past that while it is read.
std::optional<QByteArray> readRegularFile(const QString &path, qint64 largest);

// "it is larger than 4 MB": the reason given for a file above largest.
QString tooLargeReason(qint64 largest);
