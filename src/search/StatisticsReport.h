// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The statistics report: the current run (time, distance, pace, date) and both prediction
// grids as a text file, each line ended by CR LF.

#include "platform/UiServices.h"

#include <QDate>
#include <QList>
#include <QStringList>

#include <array>
#include <optional>

namespace search {

using ReportRow = std::array<QString, 3>; // a grid row's three cell texts, as the grid shows them

struct ReportContents {
    double T0 = 0; // seconds
    double D0 = 0; // kilometres
    QString dateText;
    QList<ReportRow> distanceRows; // entries of the grid headed by distances, no header row
    QList<ReportRow> timeRows;
};

// Today in the system's long date form.
QString LongDateText(const QDate& date);

// The report's lines, without their line breaks.
QStringList StatisticsReportLines(const ReportContents& contents);

// Creates (or replaces) the file, keeping its permissions; a read-only file is refused. Empty on
// success, else the reason.
std::optional<QString> WriteStatisticsReportFile(const QString& hostPath, const ReportContents& contents);

inline const QString StatisticsReportTitle = QStringLiteral("Send Statistics to File");
platform::SaveFileRequest StatisticsReportRequest(const QString& directory, const QString& fileName);
platform::Message ReportFailureMessage(const QString& path, const QString& reason);
// The statistics folder is gone and could not be made again.
platform::Message ReportFolderMessage(const QString& folder, const QString& reason);

} // namespace search
