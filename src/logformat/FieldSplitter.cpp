// SPDX-License-Identifier: GPL-3.0-or-later
#include "logformat/FieldSplitter.h"

namespace logformat {

// Finds a field by walking the separators from the line's start, so the cost grows with n; a
// negative n gives an empty view.
std::string_view FieldSplitter::field(int n) const {
    if (n == 0)
        return m_line;
    if (n < 0)
        return {};
    std::size_t start = 0;
    for (int i = 1; i < n; ++i) {
        const std::size_t next = m_line.find(m_separator, start);
        if (next == std::string_view::npos)
            return {};
        // At most the line's length, so substr() below cannot throw; a trailing separator yields
        // an empty last field.
        start = next + 1;
    }
    const std::size_t end = m_line.find(m_separator, start);
    return m_line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

} // namespace logformat
