#include "Shell.h"

#include "Cp1252.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace Shell {

int ShellExecute(QWidget *, std::string_view file, std::string_view, std::string_view directory, int)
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
    if (!QProcess::startDetached(QStringLiteral("xdg-open"), {document.absoluteFilePath()}, base.absolutePath()))
        return NoAssociation;
    return Started;
}

} // namespace Shell
