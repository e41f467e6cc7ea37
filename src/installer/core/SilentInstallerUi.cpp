// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/core/SilentInstallerUi.h"

#include "installer/core/StringTable.h"
#include "platform/UiServices.h"

#include <QStringList>

#include <algorithm>
#include <utility>

namespace installer {

namespace {

// The title, then the text with each of its line breaks ("\n\r", or a lone CR or LF) starting
// an indented line, so that a log reads like the message box looked.
QString logLines(const QString& title, const QString& text) {
    QStringList lines = platform::displayText(text).split(QLatin1Char('\n'));
    // Starts at 1 because the first line follows the title; blank lines stay without trailing
    // blanks.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (!lines[i].isEmpty())
            lines[i].prepend(QStringLiteral("    "));
    }
    return title + QStringLiteral(": ") + lines.join(QLatin1Char('\n'));
}

// The table is indexed by the dialog result, whose order differs from that of the string numbers:
// Abort is 3 and maps to 910, Yes is 6 and maps to 905.
QString buttonName(int result) {
    static const int ids[] = {0, 903, 904, 910, 911, 912, 905, 906};
    // Keeps the index inside the table, since a queued answer may be a number that belongs to no
    // button.
    if (result <= 0 || result > 7)
        return QStringLiteral("(closed)");
    return tableText(ids[result]).remove(QLatin1Char('&'));
}

} // namespace

// Picks the answer that pressing Enter would give. Style 0x102 has button set 2 and the
// second-default bit, so it yields Retry; 0x002 yields Abort.
int defaultButton(unsigned style) {
    // The row is the button set's number and the columns follow the button order; 0 fills places
    // without a button.
    static const int sets[5][3] = {{ResultOk, 0, 0},
                                   {ResultOk, ResultCancel, 0},
                                   {ResultAbort, ResultRetry, ResultIgnore},
                                   {ResultYes, ResultNo, ResultCancel},
                                   {ResultYes, ResultNo, 0}};
    const unsigned set = style & MessageStyle::ButtonSetMask;
    // Sets 5 to 15 have no row and count as a plain OK.
    if (set > MessageStyle::YesNo)
        return ResultOk;
    // The OK set has no second button, so the bit is ignored there; otherwise the result would be
    // 0, meaning closed.
    const bool second = (style & MessageStyle::SecondDefault) != 0 && set >= MessageStyle::OkCancel;
    return sets[set][second ? 1 : 0];
}

SilentInstallerUi::SilentInstallerUi(std::function<void(const QString&)> write) : m_write(std::move(write)) {}

int SilentInstallerUi::showMessageDialog(const QString& text, const QString& title, unsigned style,
                                         std::uint32_t helpContext, DialogOwner, QString* sourceDirectory) {
    int result = defaultButton(style);
    // Queued answers are used up in order, one per dialog; once they run out the style's default
    // decides.
    if (!m_answers.empty()) {
        result = m_answers.front();
        m_answers.pop_front();
    }
    // The dialog shows the source with a trailing backslash and stores it back without one.
    if ((style & MessageStyle::SourceField) && sourceDirectory) {
        if (!sourceDirectory->endsWith(QLatin1Char('\\')))
            sourceDirectory->append(QLatin1Char('\\'));
        // The step above made sure of a trailing backslash, so exactly that one character goes:
        // "C:\SRC" comes back unchanged, and "C:\" becomes "C:".
        if (result == ResultOk)
            sourceDirectory->chop(1);
    }
    ShownMessage shown{title, text, style, helpContext, false, result};
    // Recorded and logged before the answer line and the callback, so both find the message
    // already in place.
    record(shown);
    if (m_write)
        m_write(QStringLiteral("    -> ") + buttonName(result));
    if (m_afterDialog)
        m_afterDialog(shown);
    return result;
}

void SilentInstallerUi::showErrorBox(const QString& text, DialogOwner, const QString& title) {
    // An error box has one possible answer, so it takes none from the queue.
    record(ShownMessage{title.isEmpty() ? installer::tableText(406) : title, text, 0, 0, true, ResultOk});
}

void SilentInstallerUi::record(const ShownMessage& message) {
    m_messages.append(message);
    if (m_write)
        m_write(logLines(message.title, message.text));
}

void SilentInstallerUi::note(const QString& line) {
    m_notes.append(line);
    if (m_write)
        m_write(line);
}

bool SilentInstallerUi::createStatusDialog() {
    m_statusShown = true;
    // A second installation starts with an empty dialog and does not show lines from the one
    // before.
    m_statusTitle.clear();
    m_statusLines.clear();
    m_copyStatus.reset();
    return true;
}

void SilentInstallerUi::setStatusTitle(const QString& title) {
    m_statusTitle = title;
}

void SilentInstallerUi::setStatusText(StatusLine line, const QString& text) {
    // The pending copy status is older than this text, so it has to be stored first; otherwise it
    // would later overwrite the newer line.
    settleCopyStatus();
    storeStatusText(line, text);
}

void SilentInstallerUi::setCopyStatus(const CopyStatus& status) {
    // Each file replaces the pending status, and its texts are made only when someone reads them
    // or another line is set.
    m_copyStatus = status;
}

void SilentInstallerUi::settleCopyStatus() {
    if (!m_copyStatus)
        return;
    // Taking the value out empties the pending slot, so it is settled once.
    const CopyStatus status = *std::exchange(m_copyStatus, std::nullopt);
    for (const StatusLine line : CopyStatus::Lines)
        storeStatusText(line, status.text(line));
}

void SilentInstallerUi::storeStatusText(StatusLine line, const QString& text) {
    // Overwriting an existing entry keeps one per line number, which lets the lookup stop at its
    // first match.
    for (auto& entry : m_statusLines) {
        if (entry.first == line) {
            entry.second = text;
            return;
        }
    }
    m_statusLines.append({line, text});
}

QString SilentInstallerUi::statusText(StatusLine line) const {
    // A const read cannot settle the pending status, so its lines are answered from it directly;
    // they are newer than the stored ones.
    if (m_copyStatus && std::find(std::begin(CopyStatus::Lines), std::end(CopyStatus::Lines), line) !=
                            std::end(CopyStatus::Lines))
        return m_copyStatus->text(line);
    for (const auto& entry : m_statusLines) {
        if (entry.first == line)
            return entry.second;
    }
    return {};
}

int SilentInstallerUi::drawProgressBar(std::uint32_t, std::uint32_t, bool) {
    // Reports the bar as drawn, although an unattended run has nothing to draw on.
    return 1;
}

} // namespace installer
