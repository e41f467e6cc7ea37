// SPDX-License-Identifier: GPL-3.0-or-later
// Must not compile: the script conventions lie below the installer core and cannot see it.
#include "installer/core/InstallerUi.h"
