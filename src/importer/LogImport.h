#pragma once
// Many activities into the run log at once: in date order, each line written by the log's own
// line writer with the activity's date, and none that the log (or this batch) already holds.
// An activity is the same as a line of the log when the line's columns before the comment
// (date, time, distance and what follows from them) are the ones its own line would carry.

#include "importer/Activity.h"
#include "platform/UiServices.h"
#include "settings/LogSettings.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <functional>
#include <optional>

namespace importer {

struct LogImportPlan {
    QByteArray lines; // to append, CR LF after each
    int added = 0;
    int alreadyInLog = 0;
    int undated = 0; // activities without a date of their own, left out
};

// existingLog: the log's bytes as they are now (empty when it does not exist yet).
LogImportPlan PlanLogImport(const settings::LogSettings& log, const QByteArray& existingLog,
                            QList<Activity> activities);

// The activity's own date: its start in the local time zone.
QDate ActivityDate(const Activity& activity);

inline const QString ImportLogTitle = QStringLiteral("Import Runs into Log");

// Called before each file is read with the number read so far; false stops the import.
using ImportProgress = std::function<bool(int filesRead)>;

// Sessions of other sports than running (a ride, a swim) go into the log only when asked for.
enum class OtherSports { Skip, Import };
inline const QString ImportOtherSportsOption = QStringLiteral("Also import &other sports than running");

struct LogImportOutcome {
    LogImportPlan plan;
    QStringList unreadable;  // "NAME: reason", one per file that gave no run
    QStringList otherSports; // "NAME: cycling, 2024-07-01", one per session left out
    bool cancelled = false;  // stopped before the end: nothing was appended
    std::optional<QString> appendFailure;
};

// Reads the files (host paths), plans the lines against the log at logHostPath and appends
// them in one write, so that a failure or a Cancel leaves the log as it was.
LogImportOutcome ImportRunsIntoLog(const settings::LogSettings& log, const QString& logHostPath,
                                   const QStringList& files, const ImportProgress& progress,
                                   OtherSports otherSports = OtherSports::Skip);

// What the user is told afterwards; logDosPath names the log the way the user knows it.
platform::Message ImportSummaryMessage(const LogImportOutcome& outcome, const QString& logDosPath);

} // namespace importer
