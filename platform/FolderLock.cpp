#include "FolderLock.h"

#include "AtomicFile.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

[[noreturn]] void failWith(int error)
{
    const QString reason = error == EWOULDBLOCK ? QStringLiteral("another program holds it")
                                                : QString::fromLocal8Bit(std::strerror(error));
    throw EFileWriteError(QStringLiteral("the folder cannot be locked: ") + reason);
}

} // namespace

FolderLock::FolderLock(const QString &folder, std::chrono::milliseconds wait)
    : m_fd(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
{
    if (m_fd < 0)
        failWith(errno);
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR)
            continue;
        const int error = errno;
        if (error != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline) {
            ::close(m_fd);
            failWith(error);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

FolderLock::~FolderLock()
{
    ::close(m_fd);
}
