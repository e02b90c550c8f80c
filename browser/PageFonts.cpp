#include "PageFonts.h"

#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <string>

void preferPageFonts()
{
    // Built from the families the header names, so that the rules and what
    // the program says they resolve to cannot drift apart.
    const std::string rules = std::string(R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <alias binding="strong">
    <family>Courier New</family>
    <prefer><family>)")
        + PageArabicFamily + R"(</family></prefer>
  </alias>
  <alias binding="strong">
    <family>Verdana</family>
    <prefer><family>)"
        + PageLatinFamily + R"(</family></prefer>
  </alias>
  <alias binding="strong">
    <family>Tahoma</family>
    <prefer><family>)"
        + PageLatinFamily + R"(</family></prefer>
  </alias>
</fontconfig>
)";
    FcInit();
    if (!FcConfigParseAndLoadFromMemory(FcConfigGetCurrent(), reinterpret_cast<const FcChar8 *>(rules.c_str()), FcTrue))
        std::fputs("velmora: the page font preferences were not accepted\n", stderr);
}
