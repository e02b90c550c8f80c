#include "Shell.h"

#include "Cp1252.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace Shell {

int ShellExecute(QWidget *, std::string_view file, std::string_view, std::string_view directory, int, OpenerEnded ended)
{
    const QString name = Cp1252::toUnicode(file);
    if (name.isEmpty())
        return FileNotFound;
    const QDir base(directory.empty() ? QDir::currentPath() : Cp1252::toUnicode(directory));
    const QFileInfo document(base, name);
    if (!document.isFile())
        return FileNotFound;
    if (!document.isReadable())
        return AccessDenied;

    // The path goes to the opener as one argument, never through a shell.
    // The opener is watched to its end: on a desktop without a program for
    // the file's type it starts, finds none and ends with a status saying
    // so, which would otherwise go unseen.
    auto *opener = new QProcess(QCoreApplication::instance());
    opener->setProgram(QStringLiteral("xdg-open"));
    opener->setArguments({document.absoluteFilePath()});
    opener->setWorkingDirectory(base.absolutePath());
    opener->setStandardInputFile(QProcess::nullDevice());
    opener->setStandardOutputFile(QProcess::nullDevice());
    opener->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(opener, &QProcess::finished, opener, [opener, ended](int exitCode, QProcess::ExitStatus status) {
        const bool crashed = status == QProcess::CrashExit;
        if (ended)
            ended(crashed || exitCode != 0 ? openerFailure(exitCode, crashed) : QString());
        opener->deleteLater();
    });
    opener->start();
    if (!opener->waitForStarted()) {
        delete opener;
        return NoAssociation;
    }
    return Started;
}

QString openerFailure(int exitCode, bool crashed)
{
    if (crashed)
        return QCoreApplication::translate("Shell", "the desktop's opener (xdg-open) stopped unexpectedly");
    // The statuses xdg-open documents.
    switch (exitCode) {
    case 1:
        return QCoreApplication::translate("Shell",
                                           "the desktop's opener (xdg-open) did not understand its command line");
    case 2:
        return failureOf(FileNotFound);
    case 3:
        return QCoreApplication::translate("Shell", "the desktop has no program to open this kind of file");
    case 4:
        return QCoreApplication::translate("Shell", "the desktop's program for this kind of file did not open it");
    default:
        return QCoreApplication::translate("Shell", "the desktop's opener (xdg-open) ended with status %1")
            .arg(exitCode);
    }
}

QString failureOf(int result)
{
    switch (result) {
    case FileNotFound:
        return QCoreApplication::translate("Shell", "the file was not found");
    case AccessDenied:
        return QCoreApplication::translate("Shell", "the file cannot be read");
    case NoAssociation:
        return QCoreApplication::translate("Shell", "the desktop's opener (xdg-open) could not be started");
    default:
        return QCoreApplication::translate("Shell", "the desktop answered %1").arg(result);
    }
}

} // namespace Shell
