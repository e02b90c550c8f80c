#include "PageFonts.h"

#include <fontconfig/fontconfig.h>

#include <cstdio>

void preferPageFonts()
{
    static const FcChar8 rules[] = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <alias binding="strong">
    <family>Courier New</family>
    <prefer><family>Scheherazade</family></prefer>
  </alias>
  <alias binding="strong">
    <family>Verdana</family>
    <prefer><family>DejaVu Sans</family></prefer>
  </alias>
  <alias binding="strong">
    <family>Tahoma</family>
    <prefer><family>DejaVu Sans</family></prefer>
  </alias>
</fontconfig>
)";
    FcInit();
    if (!FcConfigParseAndLoadFromMemory(FcConfigGetCurrent(), rules, FcTrue))
        std::fputs("velmora: the page font preferences were not accepted\n", stderr);
}
