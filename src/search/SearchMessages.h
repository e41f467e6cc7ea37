// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The messages a search run ends with when it is refused or cannot use a file, all titled
// "Search Running Log". Line breaks are LF CR.

#include "platform/UiServices.h"

#include <cstdint>

namespace search {

platform::Message InvalidFileMessage(const QString& logPath);
platform::Message NoMatchMessage(const QString& logPath, const QString& searchString);
platform::Message TooManyMatchesMessage(std::int64_t matchCount);
platform::Message ReadFailureMessage(const QString& path, const QString& reason);
platform::Message WriteFailureMessage(const QString& path, const QString& reason);
platform::Message TempFileFailure(const QString& folder);
platform::Message ListingIsLogMessage(const QString& logPath);

} // namespace search
