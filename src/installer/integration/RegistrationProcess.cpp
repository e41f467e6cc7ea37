// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/integration/RegistrationProcess.h"

#include "installer/core/FormatText.h"
#include "installer/core/ShortenPath.h"
#include "installer/core/StringTable.h"
#include "installer/core/TemporaryCopies.h"
#include "installer/integration/ProcessContext.h"
#include "installer/integration/RegistrationEditor.h"
#include "platform/AtomicSave.h"
#include "platform/DriveMap.h"
#include "platform/ProgramStarter.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace installer {
namespace {

const QString Section = QStringLiteral("RegistrationFiles");

// Plain ASCII passes as UTF-8 too. The conversion to QString is what runs the decoder, so
// hasError() means something only after it. Stateless makes a sequence cut off at the end of the
// bytes count as an error instead of being held for more input.
bool isUtf8(const QByteArray& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(bytes);
    return !decoder.hasError();
}

} // namespace

QByteArray expandRegistrationText(const QByteArray& bytes, const ScriptConventions& script) {
    // Decided once for the whole file, so reading and writing use the same encoding on every line.
    const bool utf8 = isUtf8(bytes);
    QByteArray out;
    qsizetype start = 0;
    while (start < bytes.size() && script.state().continueFlag.isSet()) {
        // For "a\r\nb" the first pass finds the line feed at 2, drops the carriage return and
        // writes "a" with CR LF; the second finds none and writes "b" alone. When the text ends in
        // a line feed, start reaches the size and no extra empty line is added.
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

RegistrationProcess::RegistrationProcess(const ProcessContext& context, const platform::DriveMap& drives,
                                         TemporaryCopies& copies, platform::ProgramStarter& starter,
                                         RegistrationEditor& standIn)
    : m_context(context), m_drives(drives), m_copies(copies), m_starter(starter), m_standIn(standIn) {}

bool RegistrationProcess::rewrite(const QString& file) {
    const std::optional<QString> copy = m_copies.CopyToTemporaryFile(file, CopyPrefix::Registration);
    if (!copy)
        return false;
    QFile source(*copy);
    if (!source.open(QIODevice::ReadOnly)) {
        m_context.ui.showErrorBox(formatMessage(409, {*copy}), DialogOwner::StatusDialog);
        m_copies.remove(*copy);
        return false;
    }
    const QByteArray bytes = source.readAll();
    source.close();
    // The bytes are in memory now, so the temporary copy goes before anything that can fail later.
    m_copies.remove(*copy);
    const QString host = m_drives.toHostPath(file);
    // Read before the save, which puts a new file with a new date in this place.
    const QDateTime date = QFileInfo(host).lastModified();
    // Written as every installed file is: whole under a temporary name, then renamed over
    // whatever is at its name (a link too), so a failure leaves the file as it was and is never
    // taken for a merge.
    if (const std::optional<QString> failure = platform::saveAtomically(
            host, expandRegistrationText(bytes, m_context.script), platform::LinkAtName::Replace)) {
        m_context.ui.showErrorBox(formatMessage(409, {file}) + QStringLiteral("\n\n\r") + *failure,
                                  DialogOwner::StatusDialog);
        return false;
    }
    QFile target(host);
    // ReadWrite opens the file without emptying it, and setting the time needs an open file. If it
    // cannot be opened, the new date simply stays and the rewrite still counts as done.
    if (target.open(QIODevice::ReadWrite))
        target.setFileTime(date, QFileDevice::FileModificationTime);
    target.close();
    m_context.recorder().fileRewritten(file, host);
    return true;
}

void RegistrationProcess::mergeFile(const QString& file) {
    const QString regload = QStringLiteral("REGLOAD.EXE /S %1").arg(file);
    const QString regedit = QStringLiteral("REGEDIT.EXE /S %1").arg(file);
    // A merge program's changes are out of sight: the record can only name the file.
    if (m_starter.start(regload).program || m_starter.start(regedit).program) {
        m_context.recorder().registrationMerged(file);
        return;
    }
    // Neither merge program exists on this host: the stand-in merges the file itself, and
    // records what it writes as it writes it.
    if (m_standIn.merge(file))
        return;
    m_context.ui.showErrorBox(formatMessage(410, {regedit}), DialogOwner::StatusDialog);
    m_context.flag().clear();
}

void RegistrationProcess::showFile(const QString& file) {
    // Only this copy is shortened for the dialog; run() still records the full name.
    QString shown = file;
    ShortenPath(shown, 28, m_context.flag());
    m_context.ui.setStatusText(StatusLine::Label1, tableText(636));
    m_context.ui.setStatusText(StatusLine::Value1, shown);
    m_context.pump.Pause(DebugPauseMs);
}

void RegistrationProcess::run() {
    ContinueFlag& flag = m_context.flag();
    if (!flag.isSet() || m_context.script.CountEntries(Section) == 0)
        return;
    showProcessStatus(m_context, 606);
    for (int i = 1; i <= MaxNumberedEntries; ++i) {
        m_context.pump.PumpMessages();
        const ScriptEntry entry = readEntry(m_context, Section, i, 1);
        const QString& file = entry.fields[0];
        // An empty entry ends the list, so with entries 1, 2 and 4 the fourth is not reached. The
        // flag is tested after the pump and the read because readEntry clears it on failure.
        if (file.isEmpty() || !flag.isSet())
            return;
        if (!m_context.script.OptionMaskPasses(entry.value))
            continue;
        if (m_context.debugMode()) {
            // Debug mode records the merge but neither rewrites the file nor starts a program.
            showFile(file);
            m_context.recorder().registrationMerged(file);
            continue;
        }
        if (!rewrite(file)) {
            // The next pass returns at its flag test, so no later entry is handled.
            flag.clear();
            continue;
        }
        // The flag is tested again because it may have been cleared while the file's lines were
        // expanded.
        if (flag.isSet())
            mergeFile(file);
    }
}

} // namespace installer
