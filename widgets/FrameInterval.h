#pragma once

// How often work that goes on across many events shows its progress: once
// per frame of a 60 Hz display. Drawing more often costs more than the work
// itself and shows nothing more.
inline constexpr int FrameMilliseconds = 16;
