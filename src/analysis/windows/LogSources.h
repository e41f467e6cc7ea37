// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the analyses read, for their windows: the run log and the stored searches' listings,
// each failure shown to the user in the reading window's name.

#include "analysis/LoggedRuns.h"
#include "logformat/LineScanner.h"
#include "state/AppContext.h"
#include "state/ProgramState.h"

#include <QStringList>

#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace analysis {

class LogSources {
public:
    LogSources(state::AppContext& context, state::ProgramState& state) : m_context(context), m_state(state) {}

    // Each line of the log to onLine as it is read, none kept; false with a message shown over
    // owner when the log cannot be read.
    bool scanLog(const QString& title, QWidget* owner, const logformat::LineHandler& onLine) const;
    // Each run of the log to onRun, as scanLog.
    bool scanLogRuns(const QString& title, QWidget* owner, const RunHandler& onRun) const;
    // The listing of a stored search (index 0-based); empty with its message shown when the
    // search is refused or fails.
    std::optional<std::vector<std::string>> searchListing(int index, QWidget* owner) const;
    QStringList searchNames() const;
    void warn(const QString& title, const QString& text, QWidget* owner) const;

private:
    bool readLog(const QString& title, QWidget* owner,
                 const std::function<std::optional<QString>(const QString& hostPath)>& read) const;

    state::AppContext& m_context;
    state::ProgramState& m_state;
};

// "C:\KALVORA\RUNLOG.TXT: 12 run(s)"
QString RunCountText(const QString& source, std::size_t runs);

} // namespace analysis
