#pragma once

// Settings the page engine takes only before the application object exists:
// the res: scheme, its sandbox (which Chromium refuses to run as root), its
// accessibility and its switches.
// Call once, first thing in main().
void preparePageEngine();

// Every switch the program gives the page engine. The engine takes none from
// the environment (QTWEBENGINE_CHROMIUM_FLAGS and QTWEBENGINE_REMOTE_DEBUGGING
// are replaced and removed) nor from the command line.
inline constexpr const char *PageEngineSwitches = "--disable-background-networking --disable-component-update";
