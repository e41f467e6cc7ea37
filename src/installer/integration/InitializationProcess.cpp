// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/integration/InitializationProcess.h"

#include "installer/core/FormatText.h"
#include "installer/core/ShortenPath.h"
#include "installer/core/StringTable.h"
#include "installer/integration/ProcessContext.h"
#include "platform/DriveMap.h"
#include "platform/InUseProbe.h"
#include "platform/PathSafety.h"
#include "platform/ProfileFile.h"

#include <QFileInfo>

namespace installer {
namespace {

const QString Section = QStringLiteral("IniModifications");

} // namespace

QString iniDosPath(const QString& file, const platform::DriveMap& drives) {
    const bool bareName = !file.contains(QLatin1Char('\\')) && !file.contains(QLatin1Char(':'));
    return bareName ? drives.windowsDirectory() + QLatin1Char('\\') + file : file;
}

QString iniHostPath(const QString& file, const platform::DriveMap& drives) {
    const QString dosPath = iniDosPath(file, drives);
    // A name whose ".." parts climb above its drive's root names no file of that drive: it is
    // refused (422) rather than written at the root; so is a file on a drive that is not ready,
    // and one whose way below the root passes a symbolic link that another user made.
    if (drives.climbsAboveRoot(dosPath) || !drives.isReadyFor(dosPath))
        return {};
    const QString host = drives.toHostPath(dosPath);
    if (!platform::untrustedLinkBelow(drives.driveFolderOf(dosPath), host, true).isEmpty())
        return {};
    return host;
}

InitializationProcess::InitializationProcess(const ProcessContext& context, const platform::DriveMap& drives,
                                             platform::InUseProbe* inUse)
    : m_context(context), m_drives(drives), m_inUse(inUse) {}

IniChange InitializationProcess::changeOf(const QStringList& fields,
                                          const platform::ProfileFile& profile) const {
    return iniChangeInto(*profile.document(), QFileInfo::exists(profile.path()), iniDosPath(fields[0], m_drives),
                         fields[1], fields[2], fields[3]);
}

void InitializationProcess::showEntry(const QStringList& fields) {
    QString file = fields[0];
    ShortenPath(file, 28, m_context.flag());
    const StatusLine labels[] = {StatusLine::Label1, StatusLine::Label2, StatusLine::Label3,
                                 StatusLine::Label4};
    const StatusLine values[] = {StatusLine::Value1, StatusLine::Value2, StatusLine::Value3,
                                 StatusLine::Value4};
    for (int i = 0; i < 4; ++i) {
        m_context.ui.setStatusText(labels[i], tableText(636 + i));
        m_context.ui.setStatusText(values[i], i == 0 ? file : fields[i]);
    }
    m_context.pump.Pause(DebugPauseMs);
}

QString InitializationProcess::writtenOrWhyNot(const IniWriteRun& run) const {
    if (m_inUse && m_inUse->inUse(run.hostPath())) {
        const QString holder = m_inUse->holder(run.hostPath());
        return QStringLiteral("The file is being written by %1; end that program and install again.")
            .arg(holder.isEmpty() ? QStringLiteral("another program") : holder);
    }
    if (const std::optional<platform::ProfileError> error = run.write())
        return error->reason + QLatin1Char('.');
    return {};
}

bool InitializationProcess::writeRun(std::optional<IniWriteRun>& run, const QString& scriptName) {
    if (!run || run->isEmpty())
        return true;
    if (const QString failure = writtenOrWhyNot(*run); !failure.isEmpty()) {
        m_context.ui.showErrorBox(formatMessage(422, {scriptName}) + QStringLiteral("\n\n\r") + failure,
                                  DialogOwner::StatusDialog);
        m_context.flag().clear();
        return false;
    }
    for (const IniChange& change : run->changes())
        m_context.recorder().iniValueChanged(change);
    run.reset();
    return true;
}

void InitializationProcess::run() {
    ContinueFlag& flag = m_context.flag();
    if (!flag.isSet() || m_context.script.CountEntries(Section) == 0)
        return;
    showProcessStatus(m_context, 625);
    // Entries that follow one another into one file are written together, when the next entry
    // names another file or the list ends: earlier entries land before a later one fails.
    std::optional<IniWriteRun> run;
    QString runName;                            // the file as the run's first entry names it
    std::optional<platform::ProfileFile> shown; // debug mode: the file as it is on disk
    for (int i = 1; i <= MaxNumberedEntries; ++i) {
        m_context.pump.PumpMessages();
        const ScriptEntry entry = readEntry(m_context, Section, i, 4);
        const QStringList& fields = entry.fields;
        if (fields[0].isEmpty() || fields[1].isEmpty() || !flag.isSet())
            break;
        if (!m_context.script.OptionMaskPasses(entry.value))
            continue;
        const QString host = iniHostPath(fields[0], m_drives);
        if (m_context.debugMode()) {
            if (!shown || shown->path() != host)
                shown.emplace(host);
            showEntry(fields);
            m_context.recorder().iniValueChanged(changeOf(fields, *shown));
            continue;
        }
        // A file the run makes is not there yet to be found without regard to case: another
        // spelling of its DOS path is the same file.
        const QString dosPath = iniDosPath(fields[0], m_drives);
        const bool sameFile =
            run && (run->hostPath() == host || run->dosPath().compare(dosPath, Qt::CaseInsensitive) == 0);
        if (run && !sameFile && !writeRun(run, runName))
            return;
        if (host.isEmpty() || !platform::ProfileDocument::storageProblem(fields[1], fields[2]).isEmpty()) {
            if (writeRun(run, runName)) {
                m_context.ui.showErrorBox(formatMessage(422, {fields[0]}), DialogOwner::StatusDialog);
                flag.clear();
            }
            return;
        }
        if (!run) {
            run.emplace(host, dosPath);
            runName = fields[0];
        }
        run->add(dosPath, fields[1], fields[2], fields[3]);
    }
    writeRun(run, runName);
}

} // namespace installer
