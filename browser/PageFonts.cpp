#include "PageFonts.h"

#include <fontconfig/fontconfig.h>

#include <cstdio>

void preferArabicFontForPages()
{
    static const FcChar8 rules[] = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <alias binding="strong">
    <family>Courier New</family>
    <prefer>
      <family>Amiri Quran</family>
      <family>Amiri</family>
    </prefer>
  </alias>
</fontconfig>
)";
    FcInit();
    if (!FcConfigParseAndLoadFromMemory(FcConfigGetCurrent(), rules, FcTrue))
        std::fputs("velmora: the Arabic font preference was not accepted\n", stderr);
}
