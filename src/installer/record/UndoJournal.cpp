// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/record/UndoJournal.h"

namespace installer {

UndoJournal::UndoJournal(std::function<void(const QString&)> log, UninstallReach reach)
    : m_log(std::move(log)), m_reach(std::move(reach)) {}

bool UndoJournal::withinReach(const RecordEntry& entry, const QString& host) {
    const std::optional<QString> where = m_reach.refusal(entry, host);
    if (where) {
        m_log(QStringLiteral("Refused, this installation cannot have written it (%1): %2")
                  .arg(*where, entry.path));
        m_report.refused << QStringLiteral("%1 (%2)").arg(entry.path, *where);
    }
    return !where;
}

void UndoJournal::keptChanged(const QString& name) {
    m_log(QStringLiteral("Kept, changed since the installation: %1").arg(name));
    m_report.changed << name;
}

// Only the installation's own files get here: the record kept says so on its own.
void UndoJournal::leftToDo(const RecordEntry& entry) {
    RecordEntry kept = entry;
    kept.replaced = false;
    m_left << kept;
}

} // namespace installer
