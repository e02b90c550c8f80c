#pragma once

// The scripture data's licence as the installed data package's own licence
// file titles it: its first line with text. The test that includes this is
// built with QURAN_DATA_DIR, the package's folder.

#include <QFile>
#include <QString>

inline QString dataLicenceTitle()
{
    QFile licenceFile(QStringLiteral(QURAN_DATA_DIR "/LICENSE.txt"));
    if (!licenceFile.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QString title;
    while (title.isEmpty() && !licenceFile.atEnd())
        title = QString::fromUtf8(licenceFile.readLine()).simplified();
    return title;
}
