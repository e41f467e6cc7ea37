// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>

namespace installer {

// The installer's program icon, drawn at 16 and 32 pixels: a diskette.
QIcon programIcon();

} // namespace installer
