// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The run log's line: up to eight TAB-terminated columns chosen by the settings' flags, then
// the comment item and CR LF. Searches split these lines on TAB and read the columns back, so
// the bytes written here are the log's file format.

#include "settings/LogSettings.h"

#include <QByteArray>
#include <QDate>
#include <QString>

namespace logformat {

inline const QString CommentPlaceholder = QStringLiteral("Edit this line and add your own comments here!");

// "20-Dec-95": two-digit day, English month abbreviation, two-digit year, whatever the locale.
QString FormatLogDate(const QDate& date);

// The line for a run of T0 seconds over D0 km (both > 0) on the given date, CR LF included.
QByteArray FormatLogLine(const settings::LogSettings& log, double T0, double D0, const QDate& date);

} // namespace logformat
