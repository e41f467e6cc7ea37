// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What one uninstall run has done so far, shared by its steps: each line goes to the log as the
// step is taken and into the report, entries outside the installation's reach are refused, and
// what a later uninstall must still do is kept in the order the run met it (newest first).

#include "installer/record/InstallRecord.h"
#include "installer/record/UninstallReach.h"
#include "installer/record/UninstallReport.h"

#include <QList>
#include <QString>

#include <functional>

namespace installer {

class UndoJournal {
public:
    UndoJournal(std::function<void(const QString&)> log, UninstallReach reach);

    void log(const QString& line) const { m_log(line); }
    UninstallReport& report() { return m_report; }
    const QList<RecordEntry>& left() const { return m_left; }

    // Whether the installation could have written the entry's host path; a refusal is logged
    // and reported.
    bool withinReach(const RecordEntry& entry, const QString& host);
    // Logs and reports a value or file that is no longer what the installation wrote.
    void keptChanged(const QString& name);
    // Keeps the entry in the record for the next uninstall.
    void leftToDo(const RecordEntry& entry);

private:
    std::function<void(const QString&)> m_log;
    UninstallReach m_reach;
    UninstallReport m_report;
    QList<RecordEntry> m_left;
};

} // namespace installer
