// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The reader of a compressed (SZDD) file: the decompressor runs on a thread of its own and hands
// its output through a bounded ring, so the caller reads blocks as they expand. Used by the LZ
// service alone.

#include "platform/LzReader.h"
#include "platform/MspackBridge.h"

#include <memory>

namespace platform::lz {

// Takes over input, szdd and the header szdd opened from input.
std::unique_ptr<LzReader> makeSzddReader(std::unique_ptr<Input> input, msszdd_decompressor* szdd,
                                         msszddd_header* header);

} // namespace platform::lz
