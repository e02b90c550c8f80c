#pragma once

// The chapter index rows as stored with the main window's layout: the pages
// carry each chapter's names from there.

#include <QString>

#include <vector>

struct CatalogueRow {
    QString caption;
    QString arabicName; // kept exactly as stored, blanks and soft hyphens included
    QString englishName;
};

// Reads the items of the list named "ListView1" from a Qt Designer file.
// Throws std::runtime_error when the file cannot be read or holds no such list.
std::vector<CatalogueRow> readChapterCatalogue(const QString &uiFile);
