// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/FontConfigWarmup.h"

#include <fontconfig/fontconfig.h>

namespace platform {

// Fontconfig is thread-safe; the configuration loaded here becomes the one Qt uses. A failure
// is no concern of ours: Qt's own first use tries again and reports it.
FontConfigWarmup::FontConfigWarmup() : m_thread([] { FcInit(); }) {}

FontConfigWarmup::~FontConfigWarmup() {
    wait();
}

void FontConfigWarmup::wait() {
    if (m_thread.joinable())
        m_thread.join();
}

} // namespace platform
