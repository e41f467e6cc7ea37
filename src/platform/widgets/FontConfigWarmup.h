// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Fontconfig reads its configuration (some sixty files) and font caches on first use, which is
// the first window's first text. Started before the application connects to the display, that
// work runs beside the connection instead of after it; wait() before the first widget.

#include <thread>

namespace platform {

class FontConfigWarmup {
public:
    FontConfigWarmup();
    ~FontConfigWarmup();
    FontConfigWarmup(const FontConfigWarmup&) = delete;
    FontConfigWarmup& operator=(const FontConfigWarmup&) = delete;

    void wait();

private:
    std::thread m_thread;
};

} // namespace platform
