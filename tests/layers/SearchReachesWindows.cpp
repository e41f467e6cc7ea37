// SPDX-License-Identifier: GPL-3.0-or-later
// Must not compile: the search engine (and the command-line search on it) links no windows.
#include "search/windows/SrchAddFrm.h"
