// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the about window reports: the host's equivalents of the processor mode,
// the free memory and the floating-point unit; and whether a display is there.

#include <QString>
#include <cstdint>

namespace platform {

struct HostInfo {
    bool enhancedMode = true; // a protected-mode, 32-bit or wider host
    std::uint64_t freeMemoryBytes = 0;
    bool coprocessor = true; // hardware floating point
};

// Reads /proc/meminfo (MemAvailable) for the free memory; the mode and FPU are always present
// on the hosts Qt 6 supports.
HostInfo readHostInfo();

// True when windows have somewhere to go: an X or Wayland display named in the environment, or
// a Qt platform chosen (QT_QPA_PLATFORM, such as offscreen).
bool displayNamed();

} // namespace platform
