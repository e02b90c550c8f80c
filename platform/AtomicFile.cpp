#include "AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString TemporaryInfix = QStringLiteral(".velmora-tmp-");
constexpr int TemporarySuffixLength = 6;

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString randomSuffix()
{
    static const char Characters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString suffix;
    for (int i = 0; i < TemporarySuffixLength; ++i)
        suffix += QLatin1Char(Characters[QRandomGenerator::global()->bounded(int(sizeof Characters - 1))]);
    return suffix;
}

// Closes the descriptor it holds when it goes, which also lets go of its lock.
class Descriptor
{
public:
    explicit Descriptor(int fd = -1)
        : m_fd(fd)
    {
    }
    ~Descriptor() { reset(); }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;

    int get() const { return m_fd; }
    void reset(int fd = -1)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }

private:
    int m_fd;
};

bool sameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace

// A temporary file of ours that no writer holds locked belongs to a write
// that died before its rename. The lock is taken before the name is removed,
// and the name must still be the file locked, so that a writer that has just
// created its file (and finds it unlinked once it holds the lock) is never
// robbed of a file it goes on to rename.
void removeAbandonedTemporaryFiles(const QString &target)
{
    const QFileInfo info(target);
    const QRegularExpression ours(
        QRegularExpression::anchoredPattern(QRegularExpression::escape(info.fileName() + TemporaryInfix)
                                            + QStringLiteral("[A-Za-z0-9]{%1}").arg(TemporarySuffixLength)));
    const QDir folder = info.absoluteDir();
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!ours.match(name).hasMatch())
            continue;
        const QByteArray path = QFile::encodeName(folder.filePath(name));
        const Descriptor file(::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
        if (file.get() < 0 || ::flock(file.get(), LOCK_EX | LOCK_NB) != 0)
            continue;
        struct stat opened {
        }, named{};
        if (::fstat(file.get(), &opened) == 0 && ::lstat(path.constData(), &named) == 0 && sameFile(opened, named))
            ::unlink(path.constData());
    }
}

namespace {

// Creates the temporary file for target with mode (less the umask) and
// locks it.
void createTemporaryFile(const QString &target, mode_t mode, Descriptor &file, QByteArray &path)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        path = QFile::encodeName(target + TemporaryInfix + randomSuffix());
        file.reset(::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
        if (file.get() < 0) {
            if (errno == EEXIST)
                continue;
            throw EFileWriteError(systemError(errno));
        }
        if (::flock(file.get(), LOCK_EX) != 0) {
            const int error = errno;
            ::unlink(path.constData());
            throw EFileWriteError(systemError(error));
        }
        // A cleaner may have taken it for abandoned between its creation
        // and the lock.
        struct stat status {
        };
        if (::fstat(file.get(), &status) == 0 && status.st_nlink > 0)
            return;
    }
    throw EFileWriteError(QStringLiteral("no temporary file could be created"));
}

void writeAll(int fd, const QByteArray &bytes)
{
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t count = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (count < 0) {
            if (errno == EINTR)
                continue;
            throw EFileWriteError(systemError(errno));
        }
        if (count == 0)
            throw EFileWriteError(systemError(ENOSPC));
        written += count;
    }
}

// The old file's mode, and its owner and group where this process may give
// them: an ordinary user cannot, and then the file becomes the writer's, as
// any rewrite by that user would make it.
void takeOverOwnership(int fd, const struct stat &old)
{
    if (::fchown(fd, old.st_uid, old.st_gid) != 0 && errno != EPERM)
        throw EFileWriteError(systemError(errno));
    // After the owner: giving a file away clears its set-user-ID bits.
    if (::fchmod(fd, old.st_mode & 07777) != 0)
        throw EFileWriteError(systemError(errno));
}

// Root replacing or moving a user's file would take it from the user (or
// give the user a file whose bytes root chose): it is left as it is.
void refuseOtherUsersFile(const struct stat &status, uid_t writer)
{
    if (writer == 0 && status.st_uid != writer)
        throw EFileWriteError(QStringLiteral("it belongs to another user; it is left as it is"));
}

// The file a write replaces: the path itself, or the regular file of the
// writer's that a link there points to (a dotfile manager keeps the file
// elsewhere and links it in). A link to nothing, or to anything else, is
// left as it is: following it would put the program's file wherever the
// link says.
QString replacedFile(const QString &fileName, uid_t writer)
{
    const QFileInfo named(fileName);
    if (!named.isSymLink())
        return named.absoluteFilePath();
    const QString target = named.canonicalFilePath();
    struct stat status {
    };
    if (target.isEmpty() || ::stat(QFile::encodeName(target).constData(), &status) != 0)
        throw EFileWriteError(QStringLiteral("it is a link to nothing; it is left as it is"));
    if (!S_ISREG(status.st_mode))
        throw EFileWriteError(QStringLiteral("it is a link to something other than a file; it is left as it is"));
    if (status.st_uid != writer)
        throw EFileWriteError(QStringLiteral("it is a link to a file of another user; it is left as it is"));
    return target;
}

// Root's files and folders in a user's home would be the user's no more: a
// folder root made there would refuse the user's own writes for good. So
// root writes nothing where the nearest folder that exists is another
// user's. Anyone else is held back by the folders' permissions.
void checkFolderOwner(const QString &folder, uid_t writer)
{
    if (writer != 0)
        return;
    QString existing = folder;
    struct stat status {
    };
    while (::stat(QFile::encodeName(existing).constData(), &status) != 0) {
        const QString parent = QFileInfo(existing).absolutePath();
        if (parent == existing)
            return;
        existing = parent;
    }
    if (status.st_uid != writer)
        throw EFileWriteError(QStringLiteral("the folder %1 belongs to another user, so nothing is written there")
                                  .arg(QDir::toNativeSeparators(existing)));
}

// After the rename, the folder's entry must reach the disk too, so that a
// power loss leaves the old file or the new one, and never neither. The new
// file is in place by then, whatever this gives: a failure here is no
// failure of the write.
void syncFolder(const QString &folder)
{
    const Descriptor handle(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (handle.get() >= 0)
        ::fsync(handle.get());
}

} // namespace

void createWritersFolder(const QString &folder, uid_t writer)
{
    checkFolderOwner(folder, writer);
    if (!QDir().mkpath(folder))
        throw EFileWriteError(QStringLiteral("the folder %1 cannot be created").arg(QDir::toNativeSeparators(folder)));
}

void writeFileAtomically(const QString &fileName, const QByteArray &bytes, uid_t writer)
{
    const QString target = replacedFile(fileName, writer);
    const QString folder = QFileInfo(target).absolutePath();
    createWritersFolder(folder, writer);
    const QByteArray targetPath = QFile::encodeName(target);

    struct stat old {
    };
    const bool replacing = ::lstat(targetPath.constData(), &old) == 0;
    if (replacing && S_ISDIR(old.st_mode))
        throw EFileWriteError(QStringLiteral("it is a folder"));
    // A device, a pipe or a socket stands where the file should be: it is
    // somebody's, and no file of the program's is put in its place.
    if (replacing && !S_ISREG(old.st_mode))
        throw EFileWriteError(QStringLiteral("it is not a regular file; it is left as it is"));
    if (replacing)
        refuseOtherUsersFile(old, writer);
    if (replacing && ::access(targetPath.constData(), W_OK) != 0)
        throw EFileWriteError(QStringLiteral("it is not writable"));

    removeAbandonedTemporaryFiles(target);

    Descriptor file;
    QByteArray temporaryPath;
    // Readable by its writer alone until it has the old file's mode: the old
    // file may be private. A new file gets the default (0666 less the umask).
    createTemporaryFile(target, replacing ? 0600 : 0666, file, temporaryPath);
    // From here a failure removes the temporary file, leaving the old one as it was.
    try {
        writeAll(file.get(), bytes);
        if (replacing)
            takeOverOwnership(file.get(), old);
        if (::fsync(file.get()) != 0)
            throw EFileWriteError(systemError(errno));
        if (::rename(temporaryPath.constData(), targetPath.constData()) != 0)
            throw EFileWriteError(systemError(errno));
    } catch (const EFileWriteError &) {
        ::unlink(temporaryPath.constData());
        throw;
    }
    // The lock goes with the descriptor, once the file has its final name.
    syncFolder(folder);
}

QString moveFileAside(const QString &fileName, const QString &suffix, uid_t writer)
{
    const QByteArray from = QFile::encodeName(fileName);
    struct stat status {
    };
    if (::lstat(from.constData(), &status) != 0)
        throw EFileWriteError(systemError(errno));
    refuseOtherUsersFile(status, writer);
    for (int attempt = 1; attempt <= 100; ++attempt) {
        const QString name = fileName + suffix + (attempt == 1 ? QString() : QStringLiteral("-%1").arg(attempt));
        const QByteArray to = QFile::encodeName(name);
        if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
            return name;
        if (errno == EEXIST)
            continue;
        // A file system without the no-replace rename: a link made to a new
        // name never takes one in use either.
        if (errno == EINVAL && ::link(from.constData(), to.constData()) == 0) {
            ::unlink(from.constData());
            return name;
        }
        if (errno != EEXIST)
            throw EFileWriteError(QStringLiteral("it cannot be moved aside: %1").arg(systemError(errno)));
    }
    throw EFileWriteError(QStringLiteral("there is no free name to move it aside to"));
}
