// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Splits one line into fields at a separator character, the way the log's readers expect:
// field 0 is the whole line, fields 1, 2, ... the pieces between separators, and a field past
// the last one is empty. Views into the line; nothing is copied.

#include <string_view>

namespace logformat {

class FieldSplitter {
public:
    explicit FieldSplitter(char separator = '\t') : m_separator(separator) {}

    void setLine(std::string_view line) { m_line = line; }
    std::string_view field(int n) const;

private:
    char m_separator;
    std::string_view m_line;
};

} // namespace logformat
