#include "installer/integration/InitializationProcess.h"

#include "installer/core/FormatText.h"
#include "installer/core/ShortenPath.h"
#include "installer/core/StringTable.h"
#include "installer/integration/ProcessStatus.h"
#include "platform/DriveMap.h"
#include "platform/ProfileFile.h"

namespace installer {
namespace {

const QString Section = QStringLiteral("IniModifications");

} // namespace

QString iniHostPath(const QString& file, const platform::DriveMap& drives) {
    const bool bareName = !file.contains(QLatin1Char('\\')) && !file.contains(QLatin1Char(':'));
    return drives.toHostPath(bareName ? drives.windowsDirectory() + QLatin1Char('\\') + file : file);
}

InitializationProcess::InitializationProcess(InstallerEnvironment& environment,
                                             const ScriptConventions& script, InstallerUi& ui,
                                             MessagePump& pump, const platform::DriveMap& drives)
    : m_environment(environment), m_script(script), m_ui(ui), m_pump(pump), m_drives(drives) {}

void InitializationProcess::showEntry(const QStringList& fields) {
    QString file = fields[0];
    ShortenPath(file, 28, m_environment.state.continueFlag);
    const StatusLine labels[] = {StatusLine::Label1, StatusLine::Label2, StatusLine::Label3,
                                 StatusLine::Label4};
    const StatusLine values[] = {StatusLine::Value1, StatusLine::Value2, StatusLine::Value3,
                                 StatusLine::Value4};
    for (int i = 0; i < 4; ++i) {
        m_ui.setStatusText(labels[i], tableText(636 + i));
        m_ui.setStatusText(values[i], i == 0 ? file : fields[i]);
    }
    m_pump.Pause(DebugPauseMs);
}

void InitializationProcess::run() {
    ContinueFlag& flag = m_environment.state.continueFlag;
    if (!flag.isSet() || m_script.CountEntries(Section) == 0)
        return;
    showProcessStatus(m_ui, 625, m_environment.debugMode);
    for (int i = 1; i <= MaxNumberedEntries; ++i) {
        m_pump.PumpMessages();
        QString value = m_script.script().readString(Section, QString::number(i));
        QStringList fields;
        // Both always run: the split fills every field, also after a failed expansion.
        const bool expanded = m_script.ExpandTokens(value);
        if (!m_script.SplitArguments(4, value, fields) || !expanded)
            flag.clear();
        if (fields[0].isEmpty() || fields[1].isEmpty() || !flag.isSet())
            return;
        if (!m_script.OptionMaskPasses(value))
            continue;
        if (m_environment.debugMode) {
            showEntry(fields);
            continue;
        }
        const QString host = iniHostPath(fields[0], m_drives);
        if (host.isEmpty() || platform::ProfileFile(host).writeString(fields[1], fields[2], fields[3])) {
            m_ui.showErrorBox(formatMessage(422, {fields[0]}), DialogOwner::StatusDialog);
            flag.clear();
            return;
        }
    }
}

} // namespace installer
