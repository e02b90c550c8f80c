#pragma once

// The lock every writer of a file the program shares with other programs
// (and with other runs of itself) takes: an exclusive flock(2) on the folder
// holding the file, held while the file is read, changed and renamed into
// place. A lock file would be left in the folder, and root creating it
// would make it a file the user could not open; the folder is there anyway.
// From a shell: flock "<folder>" <command>.

#include <QString>

#include <chrono>

class FolderLock
{
public:
    // Waits at most wait for a lock another program holds; throws
    // EFileWriteError (AtomicFile.h) when the lock cannot be had, with the
    // reason "the folder cannot be locked: another program holds it" or the
    // system's.
    FolderLock(const QString &folder, std::chrono::milliseconds wait);
    ~FolderLock();
    FolderLock(const FolderLock &) = delete;
    FolderLock &operator=(const FolderLock &) = delete;

private:
    int m_fd;
};
