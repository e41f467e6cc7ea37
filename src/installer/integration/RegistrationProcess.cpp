#include "installer/integration/RegistrationProcess.h"

#include "installer/core/FormatText.h"
#include "installer/core/ShortenPath.h"
#include "installer/core/StringTable.h"
#include "installer/core/TemporaryCopies.h"
#include "installer/integration/ProcessStatus.h"
#include "installer/integration/RegistrationEditor.h"
#include "platform/DriveMap.h"
#include "platform/ProgramStarter.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace installer {
namespace {

const QString Section = QStringLiteral("RegistrationFiles");

bool isUtf8(const QByteArray& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(bytes);
    return !decoder.hasError();
}

} // namespace

QByteArray expandRegistrationText(const QByteArray& bytes, const ScriptConventions& script) {
    const bool utf8 = isUtf8(bytes);
    QByteArray out;
    qsizetype start = 0;
    while (start < bytes.size() && script.state().continueFlag.isSet()) {
        const qsizetype end = bytes.indexOf('\n', start);
        QByteArray line = bytes.mid(start, end < 0 ? -1 : end - start);
        if (end >= 0 && line.endsWith('\r'))
            line.chop(1);
        QString text = utf8 ? QString::fromUtf8(line) : QString::fromLatin1(line);
        const QString original = text;
        // A line that grows past 400 characters is reported (427) and written unexpanded.
        if (!script.ExpandTokens(text))
            text = original;
        out += utf8 ? text.toUtf8() : text.toLatin1();
        if (end < 0)
            break;
        out += "\r\n";
        start = end + 1;
    }
    return out;
}

RegistrationProcess::RegistrationProcess(InstallerEnvironment& environment, const ScriptConventions& script,
                                         InstallerUi& ui, MessagePump& pump, const platform::DriveMap& drives,
                                         TemporaryCopies& copies, platform::ProgramStarter& starter,
                                         RegistrationEditor& standIn)
    : m_environment(environment), m_script(script), m_ui(ui), m_pump(pump), m_drives(drives),
      m_copies(copies), m_starter(starter), m_standIn(standIn) {}

bool RegistrationProcess::rewrite(const QString& file) {
    const std::optional<QString> copy = m_copies.CopyToTemporaryFile(file, QStringLiteral("tmp"));
    if (!copy)
        return false;
    QFile source(*copy);
    if (!source.open(QIODevice::ReadOnly)) {
        m_ui.showErrorBox(formatMessage(409, {*copy}), DialogOwner::StatusDialog);
        m_copies.remove(*copy);
        return false;
    }
    const QByteArray bytes = source.readAll();
    source.close();
    const QString host = m_drives.toHostPath(file);
    const QDateTime date = QFileInfo(host).lastModified();
    QFile target(host);
    if (!target.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        m_ui.showErrorBox(formatMessage(409, {file}), DialogOwner::StatusDialog);
        m_copies.remove(*copy);
        return false;
    }
    target.write(expandRegistrationText(bytes, m_script));
    target.flush(); // before the date: a later flush would change it again
    target.setFileTime(date, QFileDevice::FileModificationTime);
    target.close();
    m_copies.remove(*copy);
    return true;
}

void RegistrationProcess::mergeFile(const QString& file) {
    const QString regload = QStringLiteral("REGLOAD.EXE /S %1").arg(file);
    const QString regedit = QStringLiteral("REGEDIT.EXE /S %1").arg(file);
    if (m_starter.start(regload).program || m_starter.start(regedit).program)
        return;
    // Neither merge program exists on this host: the stand-in merges the file itself.
    if (m_standIn.merge(file))
        return;
    m_ui.showErrorBox(formatMessage(410, {regedit}), DialogOwner::StatusDialog);
    m_environment.state.continueFlag.clear();
}

void RegistrationProcess::run() {
    ContinueFlag& flag = m_environment.state.continueFlag;
    if (!flag.isSet() || m_script.CountEntries(Section) == 0)
        return;
    showProcessStatus(m_ui, 606, m_environment.debugMode);
    for (int i = 1; i <= MaxNumberedEntries; ++i) {
        m_pump.PumpMessages();
        QString value = m_script.script().readString(Section, QString::number(i));
        QStringList fields;
        // Both always run: the split fills every field, also after a failed expansion.
        const bool expanded = m_script.ExpandTokens(value);
        if (!m_script.SplitArguments(1, value, fields) || !expanded)
            flag.clear();
        const QString file = fields[0];
        if (file.isEmpty() || !flag.isSet())
            return;
        if (!m_script.OptionMaskPasses(value))
            continue;
        if (m_environment.debugMode) {
            QString shown = file;
            ShortenPath(shown, 28, flag);
            m_ui.setStatusText(StatusLine::Label1, tableText(636));
            m_ui.setStatusText(StatusLine::Value1, shown);
            m_pump.Pause(DebugPauseMs);
            continue;
        }
        if (!rewrite(file)) {
            flag.clear();
            continue;
        }
        if (flag.isSet())
            mergeFile(file);
    }
}

} // namespace installer
