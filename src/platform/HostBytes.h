// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// File names and command-line arguments of this host are bytes, and Qt takes them as UTF-8: a
// byte of another encoding (a name in Latin-1, "lauf\xe4.gpx", written by an older system)
// would become U+FFFD and the file could not be opened again. Text read here keeps each such
// byte as one of the code points U+DC80..U+DCFF, which no valid UTF-8 gives, and turns back into
// the very same bytes when the file is opened. Valid UTF-8 reads and writes as it always does.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace platform {

QString StringFromHostBytes(QByteArrayView bytes);
// The bytes to hand to open() and stat(): the inverse of StringFromHostBytes.
QByteArray HostBytes(const QString& text);
// The text for a message: each kept byte shown as "\xe4", everything else as it is.
QString PrintableHostString(const QString& text);

// What QFileInfo's exists() and isFile() tell, for any name (links followed).
bool HostEntryExists(const QString& hostPath);
bool IsHostRegularFile(const QString& hostPath);
// True when both names lead to one file that exists (a link, another spelling or a hard link).
bool IsSameHostFile(const QString& hostPath, const QString& otherHostPath);

} // namespace platform
