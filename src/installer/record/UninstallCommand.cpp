// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/record/UninstallCommand.h"

#include "installer/record/InstallRecord.h"
#include "installer/record/RecordDisposal.h"
#include "installer/record/RecordTrust.h"
#include "installer/record/Uninstaller.h"
#include "platform/DriveMap.h"
#include "platform/ProgramStarter.h"

#include <QFile>
#include <QFileInfo>

namespace installer {

namespace {

// Finds the record for a destination, checks it, and runs the uninstaller on its entries. The
// destination may be the record file itself or the installation's folder, as a DOS path or, where
// no host path results from that, as given. The record has to open, pass the trust check and
// parse, in that order, before anything is undone; each failure logs its reason and returns false.
QString hostPathOf(const platform::DriveMap& drives, const QString& path) {
    const QString host = drives.toHostPath(path);
    return host.isEmpty() ? path : host;
}

} // namespace

bool uninstallFrom(const platform::DriveMap& drives, const QString& destination,
                   const std::function<void(const QString&)>& log, const platform::PathInspector& inspector,
                   const InUseCheck& inUse) {
    QString record = hostPathOf(drives, destination);
    if (!QFileInfo(record).isFile()) {
        const QString folder = destination.endsWith(QLatin1Char('\\')) ? destination.chopped(1) : destination;
        const QString inside = hostPathOf(drives, folder + QLatin1Char('\\') + DefaultRecordName);
        const std::optional<QString> parked = parkedRecord(inside);
        // A parked record is used only while none stands in the usual place. It is looked for even
        // when the folder is gone, since a stopped uninstall may already have removed it.
        if (parked && !QFileInfo(inside).exists())
            record = *parked;
        else if (QFileInfo(record).isDir() || !QFileInfo(record).exists())
            record = inside;
    }
    QFile file(record);
    if (!file.open(QIODevice::ReadOnly)) {
        log(QStringLiteral("No installation record to uninstall from: %1 (%2)")
                .arg(record, file.errorString()));
        log(QStringLiteral("Outcome: nothing uninstalled"));
        return false;
    }
    if (const std::optional<QString> distrust = recordDistrust(record, inspector)) {
        log(QStringLiteral("The installation record %1 is not trusted: %2; another user could have "
                           "written what it lists")
                .arg(record, *distrust));
        log(QStringLiteral("Outcome: nothing uninstalled"));
        return false;
    }
    const ParsedRecord parsed = parseRecord(file.readAll());
    file.close();
    // A record with a parse error is refused whole; the entries read before the error are not
    // undone.
    if (!parsed.error.isEmpty()) {
        log(QStringLiteral("The installation record %1 cannot be read, %2").arg(record, parsed.error));
        log(QStringLiteral("Outcome: nothing uninstalled"));
        return false;
    }
    log(QStringLiteral("Uninstalling what %1 lists").arg(record));
    platform::HostProgramStarter starter(drives, QString(), qEnvironmentVariable("PATH"));
    const UninstallReport report =
        Uninstaller(drives, log, platform::DesktopFolders::fromEnvironment(), &starter, inUse)
            .run(record, parsed.entries);
    for (const QString& line : summaryLines(report))
        log(line);
    // False can also mean that the uninstall ran but its report is not complete.
    return report.complete();
}

} // namespace installer
