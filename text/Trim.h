#pragma once

// Trimming as the program means it everywhere: every leading and trailing
// character whose code is 32 or below goes (blanks, tabs, line ends and the
// other control characters); a no-break space (160) stays.

#include <QStringView>

#include <string_view>

std::string_view Trim(std::string_view text);
QStringView Trim(QStringView text);
