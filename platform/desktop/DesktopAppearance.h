#pragma once

// Whether the desktop asks programs for a dark look: the freedesktop
// appearance setting ("org.freedesktop.appearance" "color-scheme"), read
// from the desktop portal over the session bus.

#include <functional>
#include <optional>

class QObject;

// Asks the portal without waiting for it. answer is called once, on the
// calling thread, with true for "prefer dark", false for "prefer light",
// and nothing when the desktop states no preference, has no portal or
// does not answer within half a second. It is not called once context is
// gone.
void askDesktopPrefersDark(QObject *context, std::function<void(std::optional<bool> prefersDark)> answer);
