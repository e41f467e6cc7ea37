// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/integration/ShellProcess.h"

#include "installer/core/FormatText.h"
#include "installer/core/ShortenPath.h"
#include "installer/core/StringTable.h"
#include "installer/integration/ProcessContext.h"
#include "platform/ShellServer.h"

namespace installer {
namespace {

// Turns the script's numbered menu entries into one command text and hands it to the shell server.
// run() asks the user, opens the conversation, lets shellCommandText() build the text and then
// sends it or, in debug mode, passes it to the recorder. A failure to open, build or send clears
// the shared continue flag. Whether the shell runs has to be asked before the conversation is
// opened, as the text depends on the state found before it.
const QString Section = QStringLiteral("PMOptions");

// From the value's first "(" to its first ")" (included), or to its end when that ")" comes
// before the "(" or there is none. Nothing without "(".
std::optional<QString> itemText(const QString& value) {
    const qsizetype open = value.indexOf(QLatin1Char('('));
    if (open < 0)
        return std::nullopt;
    // Both searches start at the beginning of the value and a missing ")" gives -1, so one
    // comparison covers both odd cases. "1(a,b)c" has open 1 and close 5 and yields "(a,b)";
    // ")x(a" has open 2 and close 0 and yields "(a".
    const qsizetype close = value.indexOf(QLatin1Char(')'));
    return close < open ? value.mid(open) : value.mid(open, close - open + 1);
}

} // namespace

std::optional<QString> shellCommandText(const ScriptConventions& script, InstallerUi& ui, bool shellRunning,
                                        const std::function<void(const QString&)>& onItem) {
    QString group = script.script().readString(Section, QStringLiteral("PMGroup"));
    if (group.isEmpty()) {
        ui.showErrorBox(formatMessage(608, {Section}), DialogOwner::StatusDialog);
        script.state().continueFlag.clear();
        return std::nullopt;
    }
    // An over-long expansion is reported and the text stays unexpanded; the commands still go.
    script.ExpandTokens(group);
    QString commands = QStringLiteral("[CreateGroup") + group + QLatin1Char(']');
    for (int i = 1; i <= MaxNumberedEntries; ++i) {
        const QString value = script.script().readString(Section, QString::number(i));
        // The numbers must run without a gap: with entries 1, 2 and 4 the loop ends at 3, and 4 is
        // not read.
        if (value.isEmpty())
            break;
        std::optional<QString> item = itemText(value);
        if (!item)
            continue;
        script.ExpandTokens(*item);
        // The mask is tested on the value as the script gives it, not on the expanded item, so
        // text brought in by a token cannot change the choice.
        if (!script.OptionMaskPasses(value))
            continue;
        commands += QStringLiteral("[AddItem") + *item + QLatin1Char(']');
        if (onItem)
            onItem(*item);
    }
    if (!shellRunning)
        commands += QStringLiteral("[ExitProgman(1)]");
    return commands;
}

ShellProcess::ShellProcess(const ProcessContext& context, platform::ShellServer& server)
    : m_context(context), m_server(server) {}

void ShellProcess::showItem(const QString& item) {
    if (!m_context.debugMode())
        return;
    QStringList fields;
    m_context.script.SplitArguments(1, item, fields);
    QString program = fields[0];
    ShortenPath(program, 28, m_context.flag());
    m_context.ui.setStatusText(StatusLine::Label1, tableText(636));
    m_context.ui.setStatusText(StatusLine::Value1, program);
    m_context.pump.Pause(DebugPauseMs);
}

void ShellProcess::run() {
    ContinueFlag& flag = m_context.flag();
    if (!flag.isSet() || m_context.script.CountEntries(Section) == 0)
        return;
    if (m_context.ui.showMessageDialog(tableText(601), tableText(602), MessageStyle::YesNo, 600,
                                       DialogOwner::StatusDialog) != ResultYes)
        return;
    const bool debug = m_context.debugMode();
    showProcessStatus(m_context, 605);
    const bool shellRunning = m_server.shellRunning();
    // Debug mode opens no conversation: answered stays false without counting as an error.
    const bool answered = !debug && m_server.initiate();
    if (!answered && !debug) {
        m_context.ui.showErrorBox(tableText(411), DialogOwner::StatusDialog);
        flag.clear();
    }
    // Whatever happens in this block, the closing step after it depends on answered alone, so an
    // opened conversation is also ended when the group is missing or the commands fail.
    if (flag.isSet()) {
        const std::optional<QString> commands = shellCommandText(
            m_context.script, m_context.ui, shellRunning, [this](const QString& item) { showItem(item); });
        // For the real run the flag is tested once more, since it may have been cleared while the
        // text was built; the commands are then not sent.
        if (commands && debug)
            m_context.recorder().menuCommands(*commands);
        else if (commands && flag.isSet() && !m_server.execute(*commands))
            flag.clear();
    }
    // The server's end of the conversation; the debug mode started none.
    if (answered)
        m_server.terminate(TerminateWaitMs);
}

} // namespace installer
