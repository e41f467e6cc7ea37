// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A program with windows needs a display. Without one it says so in one line, with what to do
// instead, rather than ending in the platform plugin's abort.

#include <QString>

#include <optional>

namespace platform {

// Who says it and what to do about it: "install" and "; kalvora-install --silent needs no display"
// make "install: no display to open the window on (...); kalvora-install --silent needs no display".
struct DisplayAdvice {
    QString program;
    QString hint;
};

// The line to print when no window can open: no Qt platform chosen and neither an X nor a
// Wayland display named in the environment. Nothing when a window may open.
std::optional<QString> missingDisplayLine(const DisplayAdvice& advice);

// While it lives, a fatal failure of the windowing system's start (a display that is named
// but cannot be reached) prints the same kind of line and exits with exitCode instead of
// aborting; the platform's own warnings meanwhile are held back and passed on afterwards.
class DisplayStartGuard {
public:
    DisplayStartGuard(DisplayAdvice advice, int exitCode);
    ~DisplayStartGuard();
    DisplayStartGuard(const DisplayStartGuard&) = delete;
    DisplayStartGuard& operator=(const DisplayStartGuard&) = delete;
};

} // namespace platform
