// SPDX-License-Identifier: GPL-3.0-or-later
#include "importer/LogImport.h"

#include "importer/ActivityFile.h"
#include "logformat/LogFile.h"
#include "logformat/LogLine.h"
#include "platform/RegularFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <numeric>

namespace importer {
namespace {

const QString LineBreak = QStringLiteral("\n\r");

// How many of the columns before the comment a line of these settings carries.
int keyColumnCount(const settings::LogSettings& log) {
    int count = 0;
    for (int i = 0; i < settings::LogColumnCount - 1; ++i)
        count += log.writes(settings::LogColumn(i)) ? 1 : 0;
    return count;
}

// The first `count` TAB-separated fields of a line, without its line break.
QByteArray lineKey(QByteArray line, int count) {
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    qsizetype end = -1;
    for (int i = 0; i < count; ++i) {
        end = line.indexOf('\t', end + 1);
        if (end < 0)
            return QByteArray(); // fewer fields: not a line these settings wrote
    }
    return line.left(end);
}

// A heading with the count, then the entries; a whole folder of strange files must not make a
// box taller than the screen.
void appendList(QString& text, const QString& heading, const QStringList& entries) {
    if (entries.isEmpty())
        return;
    constexpr qsizetype shown = 10;
    text += LineBreak + heading.arg(entries.size()) + LineBreak + entries.mid(0, shown).join(LineBreak);
    if (entries.size() > shown)
        text += LineBreak + QStringLiteral("... and %1 more.").arg(entries.size() - shown);
}

// The log's bytes, none when it does not exist yet. A FIFO or a device in its place is refused
// at once rather than waited on or read without end.
std::optional<QString> readExistingLog(const QString& hostPath, QByteArray& bytes) {
    if (!QFileInfo::exists(hostPath))
        return std::nullopt;
    platform::RegularFile opened(hostPath, platform::RegularFile::Access::Read);
    QFile file;
    if (!opened.isOpen() || !opened.handTo(file))
        return opened.sentence();
    bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return QStringLiteral("It cannot be read: %1.").arg(file.errorString());
    return std::nullopt;
}

} // namespace

QDate ActivityDate(const Activity& activity) {
    return activity.start.isValid() ? activity.start.toLocalTime().date() : QDate();
}

LogImportPlan PlanLogImport(const settings::LogSettings& log, const QByteArray& existingLog,
                            QList<Activity> activities) {
    // The lines go in date order; the fates stay in the order given.
    QList<qsizetype> order(activities.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](qsizetype a, qsizetype b) { return activities[a].start < activities[b].start; });
    const int keyColumns = keyColumnCount(log);
    QSet<QByteArray> inLog;
    if (keyColumns > 0) {
        for (const QByteArray& line : existingLog.split('\n')) {
            const QByteArray key = lineKey(line, keyColumns);
            if (!key.isEmpty())
                inLog.insert(key);
        }
    }
    QSet<QByteArray> added;
    LogImportPlan plan;
    plan.fates.resize(activities.size());
    for (const qsizetype index : order) {
        const Activity& activity = activities[index];
        const QDate date = ActivityDate(activity);
        ActivityFate& fate = plan.fates[index];
        if (!date.isValid() || !IsUsable(activity)) {
            fate = ActivityFate::Undated;
            ++plan.undated;
            continue;
        }
        const QByteArray line = logformat::FormatLogLine(log, activity.seconds, activity.kilometres, date);
        // Without any column before the comment no line can be told from another: all go in.
        const QByteArray key = lineKey(line, keyColumns);
        if (keyColumns > 0 && (inLog.contains(key) || added.contains(key))) {
            fate = inLog.contains(key) ? ActivityFate::AlreadyInLog : ActivityFate::Repeated;
            ++plan.alreadyInLog;
            continue;
        }
        added.insert(key);
        fate = ActivityFate::Added;
        plan.lines += line;
        ++plan.added;
    }
    return plan;
}

QStringList LogImportOutcome::unreadable() const {
    QStringList entries;
    for (const FileImport& file : files)
        if (!file.error.isEmpty())
            entries << QFileInfo(file.hostPath).fileName() + QStringLiteral(": ") + file.error;
    return entries;
}

QStringList LogImportOutcome::otherSports() const {
    QStringList entries;
    for (const FileImport& file : files)
        for (const QString& session : file.otherSports)
            entries << QFileInfo(file.hostPath).fileName() + QStringLiteral(": ") + session;
    return entries;
}

LogImportOutcome PlanImportOfFiles(const settings::LogSettings& log, const QString& logHostPath,
                                   const QStringList& files, const ImportProgress& progress,
                                   OtherSports otherSports) {
    LogImportOutcome outcome;
    QList<Activity> activities;
    QList<qsizetype> fileOfActivity;
    for (int i = 0; i < files.size(); ++i) {
        if (progress && !progress(i)) {
            outcome.cancelled = true;
            return outcome;
        }
        ReadResult read = ReadActivityFile(files[i]);
        FileImport& file = outcome.files.emplaceBack(FileImport{files[i], read.error, {}, {}});
        for (const Activity& activity : read.activities) {
            if (otherSports == OtherSports::Import || IsRun(activity)) {
                activities << activity;
                fileOfActivity << i;
            } else {
                file.otherSports << QStringLiteral("%1, %2").arg(
                    activity.sport, ActivityDate(activity).toString(Qt::ISODate));
            }
        }
    }
    if (progress && !progress(int(files.size()))) {
        outcome.cancelled = true;
        return outcome;
    }
    QByteArray logBytes;
    if (const std::optional<QString> failure = readExistingLog(logHostPath, logBytes)) {
        outcome.appendFailure = failure;
        return outcome;
    }
    outcome.plan = PlanLogImport(log, logBytes, activities);
    for (qsizetype a = 0; a < activities.size(); ++a)
        outcome.files[fileOfActivity[a]].fates << outcome.plan.fates[a];
    return outcome;
}

LogImportOutcome ImportRunsIntoLog(const settings::LogSettings& log, const QString& logHostPath,
                                   const QStringList& files, const ImportProgress& progress,
                                   OtherSports otherSports) {
    LogImportOutcome outcome = PlanImportOfFiles(log, logHostPath, files, progress, otherSports);
    if (!outcome.cancelled && !outcome.appendFailure && !outcome.plan.lines.isEmpty())
        outcome.appendFailure = logformat::AppendToFile(logHostPath, outcome.plan.lines);
    return outcome;
}

platform::Message ImportSummaryMessage(const LogImportOutcome& outcome, const QString& logDosPath) {
    QString text;
    if (outcome.cancelled) {
        text = QStringLiteral("The import was cancelled; nothing was added to %1.").arg(logDosPath);
    } else if (outcome.appendFailure) {
        text =
            QStringLiteral("Nothing was added to %1:").arg(logDosPath) + LineBreak + *outcome.appendFailure;
    } else {
        text = QStringLiteral("%1 run(s) added to %2.").arg(outcome.plan.added).arg(logDosPath);
        if (outcome.plan.alreadyInLog > 0)
            text += LineBreak + QStringLiteral("%1 run(s) already in the log (or twice among the files).")
                                    .arg(outcome.plan.alreadyInLog);
        if (outcome.plan.undated > 0)
            text +=
                LineBreak + QStringLiteral("%1 run(s) without a date left out.").arg(outcome.plan.undated);
    }
    if (!outcome.cancelled) {
        appendList(text, QStringLiteral("%1 session(s) of other sports left out:"), outcome.otherSports());
        appendList(text, QStringLiteral("%1 file(s) gave no run:"), outcome.unreadable());
    }
    const bool trouble = outcome.appendFailure || !outcome.unreadable().isEmpty();
    return {ImportLogTitle, text,
            trouble ? platform::MessageIcon::Exclamation : platform::MessageIcon::Information,
            platform::MessageButtons::Ok};
}

} // namespace importer
