// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/integration/InitializationProcess.h"

#include "installer/core/FormatText.h"
#include "installer/core/ShortenPath.h"
#include "installer/core/StringTable.h"
#include "installer/integration/ProcessContext.h"
#include "platform/DriveMap.h"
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

InitializationProcess::InitializationProcess(const ProcessContext& context, const platform::DriveMap& drives)
    : m_context(context), m_drives(drives) {}

IniChange InitializationProcess::changeOf(const QStringList& fields,
                                          const platform::ProfileFile& profile) const {
    IniChange change{iniDosPath(fields[0], m_drives), fields[1], fields[2], fields[3]};
    if (!QFileInfo::exists(profile.path())) {
        change.before = IniChange::Before::NoFile;
    } else if (const std::optional<QString> previous = profile.document()->value(fields[1], fields[2])) {
        change.before = IniChange::Before::Value;
        change.previous = *previous;
    } else if (profile.document()->hasSection(fields[1])) {
        change.before = IniChange::Before::SectionOnly;
    }
    return change;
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

void InitializationProcess::run() {
    ContinueFlag& flag = m_context.flag();
    if (!flag.isSet() || m_context.script.CountEntries(Section) == 0)
        return;
    showProcessStatus(m_context, 625);
    for (int i = 1; i <= MaxNumberedEntries; ++i) {
        m_context.pump.PumpMessages();
        const ScriptEntry entry = readEntry(m_context, Section, i, 4);
        const QStringList& fields = entry.fields;
        if (fields[0].isEmpty() || fields[1].isEmpty() || !flag.isSet())
            return;
        if (!m_context.script.OptionMaskPasses(entry.value))
            continue;
        const QString host = iniHostPath(fields[0], m_drives);
        const platform::ProfileFile profile(host);
        if (m_context.debugMode()) {
            showEntry(fields);
            m_context.recorder().iniValueChanged(changeOf(fields, profile));
            continue;
        }
        IniChange change = changeOf(fields, profile);
        if (host.isEmpty() || profile.writeString(fields[1], fields[2], fields[3])) {
            m_context.ui.showErrorBox(formatMessage(422, {fields[0]}), DialogOwner::StatusDialog);
            flag.clear();
            return;
        }
        // As it reads back: what an uninstall compares with.
        change.value = profile.document()->value(fields[1], fields[2]).value_or(fields[3]);
        m_context.recorder().iniValueChanged(change);
    }
}

} // namespace installer
