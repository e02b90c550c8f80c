#include "AtomicFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

std::optional<QString> writeFileAtomically(const QString &fileName, const QByteArray &bytes)
{
    const QString folder = QFileInfo(fileName).absolutePath();
    if (!QDir().mkpath(folder))
        return QStringLiteral("the folder %1 cannot be created").arg(QDir::toNativeSeparators(folder));

    // QSaveFile removes its temporary file when not committed. Written
    // unbuffered: a buffered write that stops short (a full disk) is not
    // reported, and commit would put the cut-off file in place of the old
    // one. The write is repeated until it fails, so that the reason is known.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return file.errorString();
    qsizetype written = 0;
    while (written < bytes.size()) {
        const qint64 count = file.write(bytes.constData() + written, bytes.size() - written);
        if (count <= 0)
            return file.errorString();
        written += count;
    }
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}
