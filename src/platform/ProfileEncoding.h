// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two encodings a profile file may be in: UTF-8, taken only where the bytes are strict
// UTF-8, and Windows-1252 otherwise, in which every byte decodes and encodes back.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

namespace platform {

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool isValidUtf8(QByteArrayView bytes);
bool isAscii(QByteArrayView bytes);
QString decode1252(QByteArrayView bytes);
// Empty when the text holds a character Windows-1252 has not.
std::optional<QByteArray> encode1252(const QString& text);

} // namespace platform
