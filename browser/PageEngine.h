#pragma once

// Settings the page engine takes only before the application object exists:
// the res: scheme, and its sandbox, which Chromium refuses to run as root.
// Call once, first thing in main().
void preparePageEngine();
