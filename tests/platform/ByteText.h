// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Bytes as readable text for failure messages: printable ASCII as is, the rest as \xHH.

#include <QByteArray>

#include <cstdio>
#include <string>

namespace platformtest {

inline std::string escaped(const QByteArray& bytes) {
    std::string text;
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\r') {
            text += "\\r";
        } else if (c == '\n') {
            text += "\\n";
        } else if (byte >= 0x20 && byte < 0x7F && c != '\\') {
            text += c;
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", byte);
            text += hex;
        }
    }
    return text;
}

} // namespace platformtest
