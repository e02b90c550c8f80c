#pragma once

// A caption as it is read aloud: "&" marks the underlined letter and is not
// read, "&&" stands for one "&"; blanks around the caption are not read.

#include <QString>

QString withoutMnemonicMarks(const QString &caption);
