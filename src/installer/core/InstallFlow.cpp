// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/core/InstallFlow.h"

#include "installer/core/FormatText.h"
#include "installer/core/StringTable.h"

namespace installer {

namespace {

// Carries an Install command from the typed directories to its outcome, and works out the space
// figures shown while the destination is edited. The shared continue flag steers it: install sets
// it, a failed check or process clears it, and each later stage tests it before going on.
// Destination text is checked as typed, then rewritten to DOS folder names, so that space check,
// folder creation and processes all see one path. The recomputation keeps the free space of the
// last folder asked about, and a cleared flag makes it ask again.
void removeTrailingBackslash(QString& path) {
    if (path.endsWith(QLatin1Char('\\')))
        path.chop(1);
}

} // namespace

// The member pointer picks which figure to show, so both share the dashes for an invalid
// destination instead of showing the default 0.
QString figureText(const SpaceFigures& figures, std::int64_t SpaceFigures::*which) {
    return figures.valid ? QString::number(figures.*which) : QStringLiteral("- - - - -");
}

// The length test comes first because it guards the three index reads. "C:" fails and "C:\"
// passes.
bool hasDriveAndRoot(const QString& path) {
    return path.size() >= 3 && path[0].isLetter() && path[1] == QLatin1Char(':') &&
           path[2] == QLatin1Char('\\');
}

std::optional<QChar> unusableCharacter(const QString& path) {
    static const QString forbidden = QStringLiteral("<>\"/|?*");
    // In "C:\A:B" the colon at index 1 passes and the one at index 4 is returned. Backslashes and
    // blanks pass.
    for (qsizetype i = 0; i < path.size(); ++i) {
        const QChar c = path[i];
        if (c.unicode() < 0x20 || forbidden.contains(c) || (c == QLatin1Char(':') && i != 1))
            return c;
    }
    return std::nullopt;
}

// Splits at the backslashes and rebuilds the list name by name. "C:\A\..\B." gives C: and A, drops
// A at "..", trims "B." to B and returns "C:\B".
QString dosFolderNames(const QString& path) {
    const QStringList given = path.split(QLatin1Char('\\'));
    QStringList names{given.first()};
    for (qsizetype i = 1; i < given.size(); ++i) {
        QString name = given[i];
        if (name == QLatin1String("..")) {
            // The first entry is the drive, which ".." must not remove.
            if (names.size() > 1)
                names.removeLast();
            continue;
        }
        while (name.endsWith(QLatin1Char(' ')) || name.endsWith(QLatin1Char('.')))
            name.chop(1);
        // A name of blanks and dots alone, "." among them, is no folder of its own.
        if (!name.isEmpty())
            names.append(name);
    }
    // The root keeps its backslash, as does a path given with one at its end.
    if (names.size() == 1 || given.last().isEmpty())
        names.append(QString());
    return names.join(QLatin1Char('\\'));
}

QString directoryFieldText(const QString& text) {
    return text.left(MaxDirectoryLength).toUpper();
}

QString characterName(QChar c) {
    if (!c.isPrint())
        return QStringLiteral("character %1").arg(c.unicode());
    return QString(c);
}

// The processes are copied as a struct of references, so they must outlive the flow, and a process
// plugged into a slot later is still the one run.
InstallFlow::InstallFlow(InstallerEnvironment& environment, DiskSpace& space, DirectoryCreator& directories,
                         InstallerUi& ui, const InstallProcesses& processes)
    : m_env(environment), m_space(space), m_directories(directories), m_ui(ui), m_processes(processes) {}

SpaceFigures InstallFlow::recomputeDiskSpace(const QString& destinationText, const QString& optionString,
                                             UnknownFreeSpace unknown) {
    InstallState& state = m_env.state;
    const QString text = destinationText.left(MaxDirectoryLength);
    // An incomplete path is recorded too. After "C:", typing "C:\" finds no root in the record and
    // so asks for the free space anew.
    if (!hasDriveAndRoot(text)) {
        state.destinationDirectory = text;
        return {};
    }
    state.optionString = optionString;
    const QString& recorded = state.destinationDirectory;
    // The free space is asked for again only when the drive changes, or the folder it is asked
    // of (a folder on the drive may hold another file system): the figure shown is then the
    // one Install checks.
    const QString folders = dosFolderNames(text);
    const QString freeFolder = m_space.freeSpaceFolder(folders);
    // The empty test must precede recorded[0]. The record is a reference to the state, so it has
    // to be compared before it is overwritten below.
    if (recorded.isEmpty() || text[0] != recorded[0] || !hasDriveAndRoot(recorded) ||
        !state.continueFlag.isSet() || freeFolder != m_freeFolder) {
        state.destinationDirectory = text;
        m_freeFolder = freeFolder;
        const std::optional<std::int64_t> free =
            unknown == UnknownFreeSpace::Reported ? m_space.DriveFreeSpace(DialogOwner::MainWindow, folders)
                                                  : m_space.freeSpaceOf(folders);
        m_freeKb = kilobytes(free.value_or(UnknownFreeSpaceShown));
    }
    // With the flag set, the next call may reuse the free figure. The required size is computed on
    // every valid call.
    state.continueFlag.set();
    return {true, kilobytes(m_space.ComputeRequiredSpace(text[0])), m_freeKb};
}

// The drive test runs first, so the character test can take the colon at index 1 for the drive's.
bool InstallFlow::validDestination(const QString& destination) {
    int message = 0;
    QStringList args;
    if (!hasDriveAndRoot(destination)) {
        message = 412;
    } else if (const std::optional<QChar> bad = unusableCharacter(destination)) {
        message = 430;
        args = {characterName(*bad), destination};
    } else {
        return true;
    }
    m_ui.showMessageDialog(formatMessage(message, args), tableText(611), MessageStyle::Ok, 1300,
                           DialogOwner::MainWindow);
    return false;
}

// Needs a non-empty destination, which validDestination ensures. With 5000 KB required and 4200 KB
// free, 800 KB are missing and the user is asked; any answer but Yes refuses.
bool InstallFlow::enoughSpace(const QString& destination) {
    const QChar drive = destination[0].toUpper();
    const std::int64_t required = kilobytes(m_space.ComputeRequiredSpace(drive));
    const std::optional<std::int64_t> available = m_space.DriveFreeSpace(DialogOwner::MainWindow, destination);
    // An unknown free space does not stop the installation.
    if (!available)
        return true;
    const std::int64_t missing = required - kilobytes(*available);
    if (missing <= 0)
        return true;
    return m_ui.showMessageDialog(formatMessage(621, {QString(drive), QString::number(missing)}),
                                  tableText(611), MessageStyle::YesNo | MessageStyle::SecondDefault, 700,
                                  DialogOwner::MainWindow) == ResultYes;
}

InstallOutcome InstallFlow::install(const std::optional<QString>& sourceText, const QString& destinationText,
                                    const QString& optionString) {
    InstallState& state = m_env.state;
    ContinueFlag& flag = state.continueFlag;
    // An earlier attempt may have left the flag cleared.
    flag.set();
    if (sourceText)
        state.sourceDirectory = *sourceText;
    removeTrailingBackslash(state.sourceDirectory);
    state.destinationDirectory = destinationText;
    if (!validDestination(state.destinationDirectory))
        flag.clear();
    state.optionString = optionString;
    if (flag.isSet()) {
        // The folder made, the record and every [T] of the script name the same folder.
        state.destinationDirectory = dosFolderNames(state.destinationDirectory);
        // "C:\MY APP \" has become "C:\MY APP\" and now loses its last backslash; the root "C:\"
        // is left as "C:".
        removeTrailingBackslash(state.destinationDirectory);
        if (!enoughSpace(state.destinationDirectory))
            flag.clear();
    }
    if (flag.isSet())
        flag.assign(m_directories.EnsureDirectory(state.destinationDirectory, AskFirst::Yes));
    if (!flag.isSet())
        return InstallOutcome::Refused;
    if (!m_ui.createStatusDialog()) {
        flag.clear();
        return InstallOutcome::Refused;
    }
    m_ui.hideMainWindow();
    runProcesses();
    m_ui.setStatusTitle(tableText(609));
    // Label2 is left out because the ending writes it, here on an abort or in the completion
    // notice.
    for (StatusLine line : {StatusLine::Value1, StatusLine::Value2, StatusLine::Value4, StatusLine::Label1,
                            StatusLine::Label4, StatusLine::Label3, StatusLine::Value3})
        m_ui.setStatusText(line, {});
    InstallOutcome outcome = InstallOutcome::Completed;
    if (flag.isSet()) {
        m_ui.beep(BeepKind::Exclamation);
        m_processes.completion.run();
    } else {
        m_ui.beep(BeepKind::Hand);
        m_ui.setStatusText(StatusLine::Label2, tableText(613));
        m_ui.showMessageDialog(tableText(614), tableText(611), MessageStyle::Ok, 500,
                               DialogOwner::StatusDialog);
        // Only an abort brings the main window back; after a completion it stays hidden.
        m_ui.showMainWindow();
        outcome = InstallOutcome::Aborted;
    }
    m_ui.destroyStatusDialog();
    return outcome;
}

void InstallFlow::runProcesses() {
    for (InstallProcess* process :
         {&m_processes.copy, &m_processes.registration, &m_processes.initialization, &m_processes.shell}) {
        // Tested before each process, so one that clears the flag keeps the rest from running.
        if (!m_env.state.continueFlag.isSet())
            break;
        process->run();
    }
}

void CompletionNotice::run() {
    m_ui.setStatusText(StatusLine::Label2, tableText(610));
    // Owned by the status dialog, which install destroys only after this returns.
    m_ui.showMessageDialog(tableText(612), tableText(611), MessageStyle::Ok, 300, DialogOwner::StatusDialog);
}

} // namespace installer
