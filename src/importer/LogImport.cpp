// SPDX-License-Identifier: GPL-3.0-or-later
#include "importer/LogImport.h"

#include "importer/ActivityFile.h"
#include "logformat/LogFile.h"
#include "logformat/LogLine.h"
#include "platform/HostBytes.h"
#include "platform/RegularFile.h"

#include <QFileInfo>

#include <algorithm>
#include <numeric>
#include <set>
#include <string_view>
#include <vector>

#include <sys/file.h>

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

// The first `count` TAB-separated fields of a line without its line break; empty when it has
// fewer fields (not a line these settings wrote).
std::string_view lineKey(std::string_view line, int count) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.remove_suffix(1);
    std::size_t end = 0;
    for (int i = 0; i < count; ++i) {
        end = line.find('\t', i == 0 ? 0 : end + 1);
        if (end == std::string_view::npos)
            return {};
    }
    return line.substr(0, end);
}

std::string_view viewOf(const QByteArray& bytes) {
    return {bytes.constData(), std::size_t(bytes.size())};
}

// The keys of the lines a batch would add, and which of them the log holds: the log's lines
// stream past and are compared, never kept.
class KeysInLog {
public:
    KeysInLog(std::vector<std::string_view> wanted, int columns)
        : m_keys(std::move(wanted)), m_columns(columns) {
        std::sort(m_keys.begin(), m_keys.end());
        m_keys.erase(std::unique(m_keys.begin(), m_keys.end()), m_keys.end());
        m_found.assign(m_keys.size(), false);
    }

    void see(std::string_view line) {
        const std::string_view key = lineKey(line, m_columns);
        if (const std::size_t at = indexOf(key); !key.empty() && at < m_keys.size())
            m_found[at] = true;
    }

    bool holds(std::string_view key) const {
        const std::size_t at = indexOf(key);
        return at < m_keys.size() && m_found[at];
    }

private:
    std::size_t indexOf(std::string_view key) const {
        const auto it = std::lower_bound(m_keys.begin(), m_keys.end(), key);
        return it != m_keys.end() && *it == key ? std::size_t(it - m_keys.begin()) : m_keys.size();
    }

    std::vector<std::string_view> m_keys; // sorted, each once
    std::vector<bool> m_found;
    int m_columns;
};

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

// The log's lines, none when it does not exist yet. A FIFO or a device in its place is refused
// at once rather than waited on or read without end.
std::optional<QString> scanExistingLog(const QString& hostPath, const logformat::LineHandler& onLine) {
    if (!platform::HostEntryExists(hostPath))
        return std::nullopt;
    if (const platform::RegularFile opened(hostPath, platform::RegularFile::Access::Read); !opened.isOpen())
        return opened.sentence();
    if (const std::optional<QString> reason = logformat::ScanLines(hostPath, nullptr, onLine))
        return QStringLiteral("It cannot be read: %1.").arg(*reason);
    return std::nullopt;
}

} // namespace

QDate ActivityDate(const Activity& activity) {
    return activity.start.isValid() ? activity.start.toLocalTime().date() : QDate();
}

LogImportPlan PlanLogImport(const settings::LogSettings& log, const LogReader& readLog,
                            QList<Activity> activities) {
    // The lines go in date order; the fates stay in the order given.
    QList<qsizetype> order(activities.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](qsizetype a, qsizetype b) { return activities[a].start < activities[b].start; });
    LogImportPlan plan;
    plan.fates.resize(activities.size());
    // Each usable activity's own line, in date order.
    QList<std::pair<qsizetype, QByteArray>> candidates;
    for (const qsizetype index : order) {
        const Activity& activity = activities[index];
        const QDate date = ActivityDate(activity);
        if (date.isValid() && IsUsable(activity)) {
            candidates.emplaceBack(
                index, logformat::FormatLogLine(log, activity.seconds, activity.kilometres, date));
        } else {
            plan.fates[index] = ActivityFate::Undated;
            ++plan.undated;
        }
    }
    // Without any column before the comment no line can be told from another: all go in.
    const int keyColumns = keyColumnCount(log);
    std::vector<std::string_view> wanted;
    for (const auto& candidate : std::as_const(candidates))
        wanted.push_back(lineKey(viewOf(candidate.second), keyColumns));
    KeysInLog inLog(wanted, keyColumns);
    if (std::optional<QString> failure = readLog([&inLog, keyColumns](std::string_view line) {
            if (keyColumns > 0)
                inLog.see(line);
        })) {
        LogImportPlan refused;
        refused.readFailure = std::move(failure);
        return refused;
    }

    std::set<std::string_view> added;
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        const auto& [index, line] = candidates.at(qsizetype(i));
        const std::string_view key = wanted[i];
        ActivityFate& fate = plan.fates[index];
        const bool logged = keyColumns > 0 && inLog.holds(key);
        if (keyColumns > 0 && (logged || added.count(key))) {
            fate = logged ? ActivityFate::AlreadyInLog : ActivityFate::Repeated;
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
    LogImportPlan plan = PlanLogImport(
        log,
        [&logHostPath](const logformat::LineHandler& onLine) { return scanExistingLog(logHostPath, onLine); },
        activities);
    if (plan.readFailure) {
        outcome.appendFailure = std::move(plan.readFailure);
        return outcome;
    }
    outcome.plan = std::move(plan);
    for (qsizetype a = 0; a < activities.size(); ++a)
        outcome.files[fileOfActivity[a]].fates << outcome.plan.fates[a];
    return outcome;
}

LogImportOutcome ImportRunsIntoLog(const settings::LogSettings& log, const QString& logHostPath,
                                   const QStringList& files, const ImportProgress& progress,
                                   OtherSports otherSports) {
    // Two imports at once (a timer's and the window's) would both find a run missing and both
    // append it: each holds the log locked from its reading to its append. A log that does not
    // exist yet has nothing to hold; one that is no regular file is refused by the reading.
    const platform::RegularFile held(logHostPath, platform::RegularFile::Access::Read);
    if (held.isOpen())
        ::flock(held.descriptor(), LOCK_EX);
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
