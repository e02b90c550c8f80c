#pragma once

// Settings the page engine takes only before the application object exists:
// the res: scheme, its sandbox (which Chromium refuses to run as root) and
// its accessibility.
// Call once, first thing in main().
void preparePageEngine();
