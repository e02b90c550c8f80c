#pragma once

// Creates the program's six windows, once each, in the order the program
// relies on: the main window first (it becomes the application's main
// window, and its creation asks for the home page), then the information,
// search, about, verse and goto dialogs, hidden until a command shows them.
// Each is reachable through the variable named like it; the dialogs belong to
// the main window and live as long as it does.
void createWindows();
