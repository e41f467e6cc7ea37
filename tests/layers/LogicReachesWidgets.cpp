// SPDX-License-Identifier: GPL-3.0-or-later
// Must not compile: a logic library links the Qt Core host layer at most, never its Widgets part.
#include "platform/widgets/Twips.h"
