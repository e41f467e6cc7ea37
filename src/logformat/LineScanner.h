// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reads a text file once, in blocks, and hands over its lines without their line breaks (CR LF,
// LF or a lone CR end a line; a last line without a break is a line too; a UTF-8 BOM that an
// editor put before the first line is not part of it). With a filter, the filter's literals
// are looked for over the whole block first and only the lines around their occurrences are
// split and tested, so lines that cannot match cost nothing but the byte search. Memory is one
// block plus the longest line; the file is only read.

#include "logformat/LineFilter.h"

#include <QString>

#include <functional>
#include <optional>
#include <string_view>

namespace logformat {

using LineHandler = std::function<void(std::string_view line)>;

// Calls onLine for every line the filter accepts (every line when filter is null), in file
// order. Empty on success, else the reason the file could not be opened or read. Only a regular
// file is read: a FIFO, a device or a folder is refused at once.
std::optional<QString> ScanLines(const QString& hostPath, const LineFilter* filter,
                                 const LineHandler& onLine);

} // namespace logformat
