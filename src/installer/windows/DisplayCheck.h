#pragma once
// The windowed installer needs a display. Without one it says so in one line (and that the
// unattended run needs none) instead of the platform plugin's abort.

#include <QString>

#include <optional>

namespace installer {

// The line to print when no window can open: no Qt platform chosen and neither an X nor a
// Wayland display named in the environment. Nothing when a window may open.
std::optional<QString> missingDisplayLine();

// While it lives, a fatal failure of the windowing system's start (a display that is named
// but cannot be reached) prints missingDisplay's kind of line and exits with exitCode instead
// of aborting; the platform's own warnings meanwhile are held back and passed on afterwards.
class DisplayStartGuard {
public:
    explicit DisplayStartGuard(int exitCode);
    ~DisplayStartGuard();
    DisplayStartGuard(const DisplayStartGuard&) = delete;
    DisplayStartGuard& operator=(const DisplayStartGuard&) = delete;
};

} // namespace installer
