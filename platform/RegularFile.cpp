#include "RegularFile.h"

#include <QFile>
#include <QScopeGuard>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

[[noreturn]] void failWith(int error)
{
    throw EFileReadError(QString::fromLocal8Bit(std::strerror(error)));
}

} // namespace

QString tooLargeReason(qint64 largest)
{
    if (largest >= 1024 * 1024 && largest % (1024 * 1024) == 0)
        return QStringLiteral("it is larger than %1 MB").arg(largest / (1024 * 1024));
    return QStringLiteral("it is larger than %1 bytes").arg(largest);
}

std::optional<QByteArray> readRegularFile(const QString &path, qint64 largest)
{
    // Non-blocking, so that opening a pipe nobody writes returns at once.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return std::nullopt;
        // A socket cannot be opened at all.
        if (errno == ENXIO)
            throw EFileReadError(QStringLiteral("it is not a regular file"));
        failWith(errno);
    }
    const auto closeFile = qScopeGuard([fd] { ::close(fd); });
    struct stat status = {};
    if (::fstat(fd, &status) != 0)
        failWith(errno);
    if (!S_ISREG(status.st_mode))
        throw EFileReadError(QStringLiteral("it is not a regular file"));
    if (status.st_size > largest)
        throw EFileReadError(tooLargeReason(largest));
    // The file may grow while it is read: no more than the limit is taken.
    QByteArray bytes(qsizetype(status.st_size) + 1, Qt::Uninitialized);
    qsizetype size = 0;
    for (;;) {
        if (size == bytes.size()) {
            if (bytes.size() > largest)
                throw EFileReadError(tooLargeReason(largest));
            bytes.resize(std::min<qsizetype>(bytes.size() * 2, largest + 1));
        }
        const ssize_t got = ::read(fd, bytes.data() + size, std::size_t(bytes.size() - size));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            failWith(errno);
        if (got == 0)
            break;
        size += got;
    }
    bytes.truncate(size);
    return bytes;
}
