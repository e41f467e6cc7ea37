// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/core/SilentInstall.h"

#include "installer/core/InstallerSession.h"
#include "installer/core/StringTable.h"

#include <QRegularExpression>

namespace installer {

// Performs an installation without windows and words its result for the log. The run takes the
// settings the main window would start with, lays the request's destination and option states over
// them, logs the choices and the disk-space figures, and then hands the same values to the install
// flow. The small functions around it check option states, flatten captions and phrase outcomes.
bool validOptionStates(const QString& states) {
    for (QChar c : states) {
        if (c != QLatin1Char('0') && c != QLatin1Char('1'))
            return false;
    }
    // An empty string passes as well; it leaves the options in their initial states.
    return true;
}

QString plainOptionText(const QString& caption) {
    QString plain;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&')) {
            plain += caption[i];
        } else if (i + 1 < caption.size() && caption[i + 1] == QLatin1Char('&')) {
            // Skipping the second "&" keeps it from being read as the start of another pair: "A &&
            // &B" becomes "A & B".
            plain += QLatin1Char('&');
            ++i;
        }
    }
    // A run of line-break characters is one blank.
    static const QRegularExpression breaks(QStringLiteral("[\\r\\n]+"));
    return plain.replace(breaks, QStringLiteral(" "));
}

QString unattendedStartRefusal(bool runAfter, bool display) {
    // Tested first, so the missing display is mentioned only when the program was asked for.
    if (!runAfter)
        return QStringLiteral("unattended; --run-after starts it");
    if (!display)
        return QStringLiteral("no display: neither DISPLAY nor WAYLAND_DISPLAY is set");
    return {};
}

QString outcomeLine(const SilentOutcome& outcome) {
    switch (outcome.flow) {
    case InstallOutcome::Completed:
        // A completed flow can still have left files out. The count is filled in before the names,
        // so a "%1" inside a file name is not taken for a placeholder.
        if (!outcome.leftOut.isEmpty())
            return QStringLiteral(
                       "Outcome: installation not complete, %1 of the selected files not in place: %2")
                .arg(outcome.leftOut.size())
                .arg(outcome.leftOut.join(QStringLiteral(", ")));
        return QStringLiteral("Outcome: installation complete");
    case InstallOutcome::Aborted:
        return QStringLiteral("Outcome: installation aborted, not complete");
    // A refusal shares the final return with the value no case handles.
    case InstallOutcome::Refused:
        break;
    }
    return QStringLiteral("Outcome: installation not started");
}

QString failedStartLine() {
    return QStringLiteral("Outcome: start-up failed, nothing installed");
}

SilentOutcome runSilentInstall(InstallerSession& session, const SilentRequest& request,
                               const std::function<void(const QString&)>& log) {
    const MainWindowSettings settings = session.createMainWindow();
    QList<bool> states;
    for (const InstallOption& option : settings.options)
        states.append(option.initiallySelected);
    // Stops at the shorter of the two: request "01" over initial states 1, 1, 0 gives 0, 1, 0, and
    // surplus characters are ignored.
    for (qsizetype i = 0; i < states.size() && i < request.optionStates.size(); ++i)
        states[i] = request.optionStates[i] == QLatin1Char('1');
    // What the destination field would hold, typed or from StartDestDir alike.
    const QString destination =
        directoryFieldText(request.destination ? *request.destination : settings.startDestDir);
    // The flow receives this string twice, for the space figures and for the installation, so both
    // work on the same selection.
    const QString options = optionStringOf(states);

    log(QStringLiteral("Started: %1").arg(request.startedAt.toString(Qt::ISODate)));
    log(QStringLiteral("Source: %1").arg(session.environment().state.sourceDirectory));
    log(QStringLiteral("Destination: %1").arg(destination));
    log(QStringLiteral("Options: %1").arg(options.isEmpty() ? QStringLiteral("(none)") : options));
    // The states were built from these options one for one, so the index fits both lists.
    for (qsizetype i = 0; i < settings.options.size(); ++i)
        log(QStringLiteral("%1 %2").arg(states[i] ? QStringLiteral("[x]") : QStringLiteral("[ ]"),
                                        plainOptionText(settings.options[i].text)));

    // The figures are logged and handed to the requester; this function does not decide on them
    // whether to install.
    const SpaceFigures figures =
        session.flow().recomputeDiskSpace(destination, options, UnknownFreeSpace::LeftToInstall);
    if (request.figures)
        *request.figures = figures;
    // The unit text %3 serves both figures. Passing all arguments in one call keeps a "%" in one
    // text from being replaced by another.
    log(QStringLiteral("%1 %2 %3; %4 %5 %3")
            .arg(tableText(640), figureText(figures, &SpaceFigures::requiredKb), tableText(642),
                 tableText(641), figureText(figures, &SpaceFigures::freeKb)));
    // The source directory is passed only when the script shows the source field; otherwise the
    // flow gets no value for it.
    const std::optional<QString> source =
        settings.showSourceDir ? std::optional<QString>(session.environment().state.sourceDirectory)
                               : std::nullopt;
    const InstallOutcome flow = session.flow().install(source, destination, options);
    // The list of files left out is taken only from a completed flow; for other endings it stays
    // empty and the outcome line does not mention files.
    const SilentOutcome outcome{flow, flow == InstallOutcome::Completed ? session.counters().leftOut
                                                                        : QStringList()};
    log(outcomeLine(outcome));
    return outcome;
}

} // namespace installer
