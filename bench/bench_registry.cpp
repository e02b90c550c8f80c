// The registry file at the largest size it is read (TRegistryFile::
// LargestFile), filled with other programs' keys: how long a Load and a Save
// with one change take, and how much memory the process holds at its peak,
// against the same for a registry of the program's keys alone.

#include "Registry.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

#include <sys/resource.h>

namespace {

long peakMemoryKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// A REGEDIT4 file of about size bytes, of keys of the kind other programs
// keep.
bool writeRegistry(const QString &fileName, qint64 size)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write("REGEDIT4\n\n");
    for (int key = 0; file.size() < size - 200; ++key)
        file.write(QStringLiteral("[HKEY_CLASSES_ROOT\\Other.Program.%1]\n@=\"Some text of another program\"\n\n")
                       .arg(key)
                       .toUtf8());
    return true;
}

void measure(const char *what, const QString &fileName)
{
    const long memoryBefore = peakMemoryKb();
    QElapsedTimer timer;
    timer.start();
    TRegistryFile registry(fileName);
    registry.load();
    const qint64 loaded = timer.elapsed();
    registry.setString(QStringLiteral("HKEY_CLASSES_ROOT\\velmora.DocHostUIHandler"), QString(),
                       QStringLiteral("Implements DocHostUIHandler"));
    timer.restart();
    registry.save();
    const qint64 saved = timer.elapsed();
    std::printf("%-28s %6.1f MB: Load %5lld ms, Save %5lld ms, peak memory %+6ld MB\n", what,
                double(QFile(fileName).size()) / (1024 * 1024), loaded, saved, (peakMemoryKb() - memoryBefore) / 1024);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QTemporaryDir folder;
    const QString small = folder.filePath(QStringLiteral("small/HKEY_CLASSES_ROOT.reg"));
    const QString largest = folder.filePath(QStringLiteral("largest/HKEY_CLASSES_ROOT.reg"));
    QDir().mkpath(folder.filePath(QStringLiteral("small")));
    QDir().mkpath(folder.filePath(QStringLiteral("largest")));
    if (!writeRegistry(small, 1024) || !writeRegistry(largest, TRegistryFile::LargestFile - 4096))
        return 1;
    std::printf("process at start: peak memory %ld MB\n", peakMemoryKb() / 1024);
    measure("the program's keys alone", small);
    measure("the largest file read", largest);
    return 0;
}
