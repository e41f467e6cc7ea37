// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/record/UninstallReport.h"

namespace installer {

// Turns the lists an uninstall has filled into the text it ends with, reading the report without
// changing it. The counts come first, then a headed block for each list of things kept, merged,
// failed or refused, then the outcome. With three files removed and those lists empty, the result
// is just two lines.
QStringList summaryLines(const UninstallReport& report) {
    QStringList lines;
    lines << QStringLiteral("Removed %1 files and %2 directories; put back %3 settings")
                 .arg(report.removed.size())
                 .arg(report.directories.size())
                 .arg(report.restored.size());
    const auto list = [&lines](const QString& heading, const QStringList& items) {
        // Leaves before the heading is added, so no heading stands without items.
        if (items.isEmpty())
            return;
        lines << heading;
        for (const QString& item : items)
            lines << QStringLiteral("  ") + item;
    };
    list(QStringLiteral("Kept because they changed since the installation:"), report.changed);
    list(QStringLiteral(
             "Kept because they replaced earlier files, which cannot come back (there is no backup):"),
         report.replaced);
    list(QStringLiteral("Kept because a running program uses them; uninstall again once it has ended:"),
         report.inUse);
    list(QStringLiteral("Registration files merged, which an uninstall does not take back:"),
         report.registrations);
    list(QStringLiteral("Could not be undone:"), report.failures);
    list(QStringLiteral("Refused, where this installation cannot have written:"), report.refused);
    // Changed or replaced files may be listed above and the outcome still be complete.
    lines << (report.complete() ? QStringLiteral("Outcome: uninstallation complete")
                                : QStringLiteral("Outcome: uninstallation not complete"));
    return lines;
}

} // namespace installer
