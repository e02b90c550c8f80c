#pragma once

// Makes assistive technology read the program's own controls through their
// interfaces (ExplorerButtonAccessible, MenuTitleAccessible) instead of Qt's
// generic ones. Call once the application object exists; calling it again
// does nothing. Costs nothing until a screen reader or another assistive
// technology asks.
void installAccessibleFactory();
