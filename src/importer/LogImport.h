// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Many activities into the run log at once: in date order, each line written by the log's own
// line writer with the activity's date, and none that the log (or this batch) already holds.
// An activity is the same as a line of the log when the line's columns before the comment
// (date, time, distance and what follows from them) are the ones its own line would carry.

#include "importer/Activity.h"
#include "logformat/LineScanner.h"
#include "platform/UiServices.h"
#include "settings/LogSettings.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <functional>
#include <optional>

namespace importer {

// What became of one activity: its line goes in, the log holds it already, an earlier activity
// of the batch gave the same line, or it has no date (or no time or distance) and stays out.
enum class ActivityFate { Added, AlreadyInLog, Repeated, Undated };

struct LogImportPlan {
    QByteArray lines; // to append, CR LF after each
    int added = 0;
    int alreadyInLog = 0;               // in the log, or twice among the activities
    int undated = 0;                    // activities without a date of their own, left out
    QList<ActivityFate> fates;          // one per activity, in the order they were given
    std::optional<QString> readFailure; // the log could not be read: nothing is planned
};

// Hands every line of the log as it is now to onLine (none when it does not exist yet); the
// reason as a sentence when it cannot be read.
using LogReader = std::function<std::optional<QString>(const logformat::LineHandler& onLine)>;

// The log is read once, through readLog, and only whether each activity's own line is among
// its lines is kept: memory follows the batch, not the log.
LogImportPlan PlanLogImport(const settings::LogSettings& log, const LogReader& readLog,
                            QList<Activity> activities);

// The activity's own date: its start in the local time zone.
QDate ActivityDate(const Activity& activity);

inline const QString ImportLogTitle = QStringLiteral("Import Runs into Log");

// Called before each file is read with the number read so far; false stops the import.
using ImportProgress = std::function<bool(int filesRead)>;

// Sessions of other sports than running (a ride, a swim) go into the log only when asked for.
enum class OtherSports { Skip, Import };
inline const QString ImportOtherSportsOption = QStringLiteral("Also import &other sports than running");

// What one file gave.
struct FileImport {
    QString hostPath;
    QString error;             // why it gave no run; empty when it was read
    QList<ActivityFate> fates; // its sessions that were taken, in the file's order
    QStringList otherSports;   // "cycling, 2024-07-01", one per session left out
};

struct LogImportOutcome {
    LogImportPlan plan;
    QList<FileImport> files; // one per file read, in the order given
    bool cancelled = false;  // stopped before the end: nothing was appended
    std::optional<QString> appendFailure;

    QStringList unreadable() const;  // "NAME: reason", one per file that gave no run
    QStringList otherSports() const; // "NAME: cycling, 2024-07-01", one per session left out
};

// Reads the files (host paths) and plans the lines against the log at logHostPath; writes
// nothing.
LogImportOutcome PlanImportOfFiles(const settings::LogSettings& log, const QString& logHostPath,
                                   const QStringList& files, const ImportProgress& progress,
                                   OtherSports otherSports = OtherSports::Skip);

// PlanImportOfFiles, then the lines in one append, so that a failure or a Cancel leaves the
// log as it was. The log is held locked (flock) throughout: another import waits for this one
// and then finds its runs.
LogImportOutcome ImportRunsIntoLog(const settings::LogSettings& log, const QString& logHostPath,
                                   const QStringList& files, const ImportProgress& progress,
                                   OtherSports otherSports = OtherSports::Skip);

// What the user is told afterwards; logDosPath names the log the way the user knows it.
platform::Message ImportSummaryMessage(const LogImportOutcome& outcome, const QString& logDosPath);

} // namespace importer
