// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How an uninstall learns that a running program uses a file, and asks what to do about it.

#include <QString>

#include <functional>

namespace platform {
class InUseProbe;
}

namespace installer {

// Files a running program uses: how an uninstall finds them, and what it does with each.
enum class InUseChoice { Retry, Skip };
struct InUseCheck {
    platform::InUseProbe* probe = nullptr; // none: no file counts as in use
    // Asked for each file in use, with its path as the record names it and the program that uses
    // it (empty when not known); none: the file is kept, as unattended.
    std::function<InUseChoice(const QString& path, const QString& holder)> ask;
};

} // namespace installer
