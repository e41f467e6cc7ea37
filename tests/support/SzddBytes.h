// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// SZDD-compressed bytes made by hand, for the expander and the installer's copies.

#include <QByteArray>

namespace testsupport {

// SZDD bytes for data stored as literals only: each control byte 0xFF announces eight literal
// bytes. The real tool also emits back references; SzddWithMatch covers those.
QByteArray szddLiterals(const QByteArray& data, char missing, qint32 declaredLength = -1);
// The SZDD header alone.
QByteArray szddHeader(char missing, qint32 length);

} // namespace testsupport
