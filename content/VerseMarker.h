#pragma once

// "[c:v]": how a page names a verse, so that a reader can search for it.
// Numbers are written without leading zeros.

#include <string>

inline std::string verseMarker(int chapter, int verse)
{
    return "[" + std::to_string(chapter) + ":" + std::to_string(verse) + "]";
}
