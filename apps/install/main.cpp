// SPDX-License-Identifier: GPL-3.0-or-later
// The installer: start-up, then the main window in its loop, or, with --silent, one
// installation without a person at the screen. Only wiring: the logic lives in installer/.
#include "installer/check/ScriptCheck.h"
#include "installer/copy/HostCopyProcess.h"
#include "installer/core/CommandLine.h"
#include "installer/core/ConsoleLog.h"
#include "installer/core/InstallerSession.h"
#include "installer/core/InstallerStartup.h"
#include "installer/core/SilentInstall.h"
#include "installer/core/SilentInstallerUi.h"
#include "installer/core/SourceDirectory.h"
#include "installer/core/TemporaryCopies.h"
#include "installer/integration/SystemIntegration.h"
#include "installer/record/DryRunListing.h"
#include "installer/record/SessionRecord.h"
#include "installer/record/UninstallCommand.h"
#include "installer/windows/BitmapFile.h"
#include "installer/windows/DesktopWindow.h"
#include "installer/windows/DirectoryBrowser.h"
#include "installer/windows/FileInUseQuestion.h"
#include "installer/windows/InstallerMainWindow.h"
#include "installer/windows/MainWindowCommands.h"
#include "installer/windows/QtInstallerUi.h"
#include "installer/windows/QtPictureShow.h"
#include "installer/windows/WindowResources.h"
#include "platform/CommandLine.h"
#include "platform/DesktopMenuServer.h"
#include "platform/DisplayCheck.h"
#include "platform/DriveMap.h"
#include "platform/FileService.h"
#include "platform/FreeSpaceService.h"
#include "platform/HostInfo.h"
#include "platform/InUseProbe.h"
#include "platform/InstanceLock.h"
#include "platform/LzService.h"
#include "platform/ProgramStarter.h"
#include "platform/TempFileService.h"
#include "platform/TerminationCleanup.h"
#include "platform/VolumeService.h"
#include "platform/widgets/HtmlHelpService.h"
#include "platform/widgets/QtUiServices.h"

#include <QApplication>
#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QTextStream>

#include <memory>
#include <optional>

namespace {

using installer::ExitCompleted;
using installer::ExitNotCompleted;
using installer::ExitUsage;

// The host services both modes share.
struct HostServices {
    platform::DriveMap drives = platform::DriveMap::fromEnvironment();
    platform::FileInstanceLock lock{QStringLiteral("ostrel-install")};
    platform::HostTempFileService temp;
    platform::HostLzService lz;
    platform::HostFreeSpaceService freeSpace;
    platform::HostProgramStarter starter{drives, QCoreApplication::applicationDirPath(),
                                         qEnvironmentVariable("PATH")};
    platform::DesktopFolders folders = platform::DesktopFolders::fromEnvironment();
    platform::DesktopMenuServer shell{drives, folders};
    platform::ProcInUseProbe inUse;
    QString programPath() const { return drives.toDosPath(QCoreApplication::applicationFilePath()); }

    installer::IntegrationServices integration(installer::TemporaryCopies& copies, bool desktopWindow,
                                               platform::ShellServer& recordedShell) {
        return {drives, copies, starter, recordedShell, folders, desktopWindow, &inUse};
    }
};

// The session and what plugs into it, built alike for both modes: the record (or the dry
// run's listing in its place), the system integration and the copy engine.
struct Installation {
    Installation(HostServices& host, installer::InstallerEnvironment& environment, installer::InstallerUi& ui,
                 installer::TemporaryCopies& copies, installer::Waiting waiting, bool desktopWindow,
                 installer::InstallRecorder* listing = nullptr)
        : session(environment, host.drives, host.freeSpace, ui, waiting),
          record(session, host.drives, host.shell, ui, listing),
          integration(session, ui, host.integration(copies, desktopWindow, record.shell())),
          copy(session, host.drives, ui) {}

    installer::InstallerSession session;
    installer::SessionRecord record;
    const installer::SystemIntegration integration;
    installer::HostCopyProcess copy;
};

// Standard error as a device the console log writes to.
struct StandardError {
    QFile device;
    StandardError() { device.open(stderr, QIODevice::WriteOnly | QIODevice::Unbuffered); }
};

// The instance check comes first: a second installer must neither touch the running one's log
// nor change what its record says. Empty when the run may go on, else its exit code.
std::optional<int> claimInstanceAndOpenLog(HostServices& host, installer::ConsoleLog& log,
                                           const QString& logPath) {
    installer::SilentInstallerUi refusal([&log](const QString& line) { log.error(line); });
    if (!installer::claimInstance(host.lock, refusal))
        return ExitNotCompleted;
    if (!log.open(logPath))
        return ExitUsage;
    return std::nullopt;
}

// A run whose log could not be written does not end as a success.
int exitCode(bool done, const installer::ConsoleLog& log) {
    return done && !log.failed() ? ExitCompleted : ExitNotCompleted;
}

// asking: a file in use is asked about in a window (Retry / Skip); else it is kept.
int runUninstall(const installer::InstallerArguments& arguments, bool asking) {
    HostServices host;
    StandardError err;
    installer::ConsoleLog log(err.device);
    if (const std::optional<int> refused = claimInstanceAndOpenLog(host, log, arguments.log))
        return *refused;
    installer::TemporaryCopies::removeAbandoned(host.temp);
    platform::ProcInUseProbe probe;
    installer::InUseCheck inUse{&probe, {}};
    if (asking)
        inUse.ask = [](const QString& path, const QString& holder) {
            return installer::askToRetryFileInUse(path, holder) ? installer::InUseChoice::Retry
                                                                : installer::InUseChoice::Skip;
        };
    // DEST is a DOS path or a host path, as SOURCE is.
    const bool undone = installer::uninstallFrom(
        host.drives, installer::commandLineToDosPath(arguments.uninstall, host.drives),
        [&log](const QString& line) { log.write(line); }, platform::hostInspector(), inUse);
    return exitCode(undone, log);
}

// The disks' folders --disk names, as DOS paths.
QList<installer::DiskFolder> diskFoldersOf(const installer::InstallerArguments& arguments,
                                           const platform::DriveMap& drives) {
    QList<installer::DiskFolder> disks;
    for (const installer::DiskFolder& disk : arguments.disks)
        disks.append({disk.label, installer::commandLineToDosPath(disk.folder, drives)});
    return disks;
}

// The unattended run's own settings: the disks' folders, and whether RunProgram may start.
void applyUnattendedArguments(installer::InstallerEnvironment& environment,
                              const installer::InstallerArguments& arguments,
                              const platform::DriveMap& drives) {
    environment.unattended = true;
    environment.diskFolders = diskFoldersOf(arguments, drives);
    environment.notStartedBecause =
        installer::unattendedStartRefusal(arguments.runAfter, platform::displayNamed());
    // A dry run is the debug mode's walk through the installation, which writes nothing, told
    // to its listing on standard output.
    environment.debugMode = environment.debugMode || arguments.dryRun;
}

// The set's script faults on standard output, one line each; nothing is written. Without a
// SOURCE the set is the one an installation would read: the installer's own folder's.
int runCheck(const installer::InstallerArguments& arguments) {
    HostServices host;
    const QString sourceDirectory = installer::sourceDirectoryOf(
        arguments.source.isEmpty() ? host.programPath()
                                   : installer::commandLineToDosPath(arguments.source, host.drives));
    if (arguments.source.isEmpty())
        QTextStream(stderr) << QStringLiteral("install: checking %1install.inf, the installer's own set "
                                              "(SOURCE names another)\n")
                                   .arg(sourceDirectory);
    const installer::check::CheckServices services{
        host.drives, host.lz, diskFoldersOf(arguments, host.drives), [](const QByteArray& bitmap) {
            QBuffer buffer;
            buffer.setData(bitmap);
            buffer.open(QIODevice::ReadOnly);
            const installer::BitmapRead read = installer::ReadBitmap(buffer);
            if (read.ok())
                return QString();
            const QString reason = installer::bitmapErrorText(read);
            return reason.isEmpty() ? QStringLiteral("it cannot be read") : reason;
        }};
    const std::vector<installer::check::Finding> findings = installer::check::checkInstallationSet(sourceDirectory, services);
    const QString script = arguments.gccFormat
                               ? host.drives.toHostPath(sourceDirectory + QStringLiteral("install.inf"))
                               : sourceDirectory + QStringLiteral("install.inf");
    QTextStream out(stdout);
    for (const installer::check::Finding& finding : findings)
        out << installer::check::reportLine(finding, script,
                                            arguments.gccFormat ? installer::check::ReportFormat::Gcc
                                                                : installer::check::ReportFormat::Plain)
            << '\n';
    out.flush();
    return findings.empty() ? ExitCompleted : ExitNotCompleted;
}

int runSilent(const installer::InstallerArguments& arguments) {
    HostServices host;
    StandardError err;
    installer::ConsoleLog log(err.device);
    if (const std::optional<int> refused = claimInstanceAndOpenLog(host, log, arguments.log))
        return *refused;
    const auto write = [&log](const QString& line) { log.write(line); };

    installer::SilentInstallerUi ui(write);
    installer::TemporaryCopies copies(host.drives, host.temp, host.lz, ui);
    installer::InstallerEnvironment environment;
    environment.dryRun = arguments.dryRun;
    installer::InstallerStartup startup(host.lock, host.drives, copies, ui);
    if (!startup.run(environment, arguments.source, host.programPath())) {
        write(installer::failedStartLine());
        return ExitNotCompleted;
    }
    applyUnattendedArguments(environment, arguments, host.drives);
    QTextStream out(stdout);
    installer::DryRunListing listing([&out](const QString& line) { out << line << '\n'; });
    Installation installation(host, environment, ui, copies, installer::Waiting::DoNotWait, false,
                              arguments.dryRun ? &listing : nullptr);
    installer::SpaceFigures figures;
    const installer::SilentOutcome outcome = installer::runSilentInstall(
        installation.session,
        {arguments.destination, arguments.options, QDateTime::currentDateTime(), &figures}, write);
    if (arguments.dryRun) {
        out << installer::dryRunSpaceLine(figures) << '\n' << listing.summary() << '\n';
        out.flush();
    }
    return exitCode(outcome.complete(), log);
}

int runWindowed(QApplication& app, const installer::InstallerArguments& arguments) {
    HostServices host;
    platform::QtUiServices messageBoxes(host.drives);
    // The installer's only help is the script's own HTML file (install.hlp): no help folders.
    platform::HtmlHelpService help({});
    installer::InstallerEnvironment environment;
    installer::WindowResources resources = installer::WindowResources::forScreen(environment, help);
    installer::QtInstallerUi ui(resources, environment.state.continueFlag, messageBoxes);
    installer::TemporaryCopies copies(host.drives, host.temp, host.lz, ui);
    installer::InstallerStartup startup(host.lock, host.drives, copies, ui);
    // A failed start has shown its message; the installer still ends normally.
    if (!startup.run(environment, arguments.source, host.programPath())) {
        ui.stopWait();
        return 0;
    }
    // Help, pictures and the button width are known now.
    resources = installer::WindowResources::forScreen(environment, help);
    // The backdrop is read straight from the source directory: it is never stored compressed.
    std::unique_ptr<installer::DesktopWindow> desktop;
    if (environment.desktop.style != 0) {
        desktop = std::make_unique<installer::DesktopWindow>(environment.desktop, environment.windowTitle,
                                                             resources.fonts.system, resources.scale.dpiY());
        const QString bitmap = environment.state.sourceDirectory + QStringLiteral("install.bmp");
        // A large picture keeps the wait window turning while it loads.
        desktop->prepare(environment.desktop.style, host.drives.toHostPath(bitmap), bitmap, ui, [&ui] {
            ui.advanceWait();
            QCoreApplication::processEvents();
        });
        ui.setDesktopWindow(desktop.get());
    }

    Installation installation(host, environment, ui, copies, installer::Waiting::Wait, desktop != nullptr);
    installer::QtPictureShow pictures(environment.pictureCopies, ui);
    installation.copy.engine().setPictureWindow(pictures);
    const installer::MainWindowSettings settings = installation.session.createMainWindow();
    platform::HostVolumeService volumes;
    installer::BrowserDirectoryChooser browser({resources, host.drives, volumes});
    installer::FlowCommands commands(installation.session.flow(), browser);
    installer::InstallerMainWindow window(resources, settings, environment.windowTitle,
                                          environment.state.sourceDirectory, commands, ui);
    browser.setOwner(&window);
    ui.setMainWindow(&window);
    QObject::connect(&window, &installer::InstallerMainWindow::quitRequested, &app, &QCoreApplication::quit);
    if (desktop)
        desktop->show();
    window.show();
    // The keys start in the installer's window, also where no window manager hands them out.
    window.activateWindow();
    ui.stopWait();
    app.exec();
    return 0;
}

// A SOURCE that is not there would be read as a file of its folder: the set beside it would be
// installed. Refused as any other mistake of the command line; its exit code when refused.
std::optional<int> refusedSource(const installer::InstallerArguments& arguments) {
    if (arguments.source.isEmpty() || !arguments.uninstall.isEmpty())
        return std::nullopt;
    const std::optional<QString> missing =
        installer::missingSource(arguments.source, platform::DriveMap::fromEnvironment());
    if (!missing)
        return std::nullopt;
    QTextStream(stderr) << installer::usageErrorLine(*missing) << '\n';
    return ExitUsage;
}

} // namespace

int main(int argc, char** argv) {
    // Qt's own options are not taken: the installer's command line is the one --help shows.
    const QStringList arguments = platform::ArgumentList(argc, argv);
    const installer::CommandLine commandLine = installer::parseCommandLine(arguments);
    // The wrapper's name is for this program's usage lines, not for the programs it starts.
    const QString invokedAs =
        installer::invokedName(arguments.value(0), qEnvironmentVariable("KALVORA_INSTALL_NAME"));
    qunsetenv("KALVORA_INSTALL_NAME");
    platform::readLocalZoneOnce();
    // Uninstalling needs no window: only with a display and without --silent does it ask about
    // files in use in one.
    const bool uninstalling = !commandLine.arguments.uninstall.isEmpty();
    // A stopped uninstall is finished by running it again: its record still lists what is left.
    platform::termination::installHandlers(
        uninstalling ? "install: stopped by %s; uninstallation not complete (run it again to finish it)"
                     : "install: stopped by %s; temporary copies removed, installation not complete");
    const platform::DisplayAdvice advice{QStringLiteral("install"),
                                         QStringLiteral("; kalvora-install --silent needs no display")};
    const bool askingUninstall =
        uninstalling && !commandLine.arguments.silent && !platform::missingDisplayLine(advice);
    // The unattended run, --help and every mistake must work without a display: no GUI application.
    if (commandLine.action != installer::CommandLine::Action::Run || commandLine.arguments.silent ||
        commandLine.arguments.check || (uninstalling && !askingUninstall)) {
        QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("install"));
        switch (commandLine.action) {
        case installer::CommandLine::Action::Help:
            QTextStream(stdout) << installer::commandLineHelp(invokedAs);
            return ExitCompleted;
        case installer::CommandLine::Action::Version:
            QTextStream(stdout) << installer::versionText();
            return ExitCompleted;
        case installer::CommandLine::Action::UsageError:
            QTextStream(stderr) << commandLine.error << '\n';
            return ExitUsage;
        case installer::CommandLine::Action::Run:
            break;
        }
        if (const std::optional<int> refused = refusedSource(commandLine.arguments))
            return *refused;
        if (commandLine.arguments.check)
            return runCheck(commandLine.arguments);
        if (uninstalling)
            return runUninstall(commandLine.arguments, false);
        return runSilent(commandLine.arguments);
    }
    if (const std::optional<int> refused = refusedSource(commandLine.arguments))
        return *refused;
    if (const std::optional<QString> line = platform::missingDisplayLine(advice)) {
        QTextStream(stderr) << *line << '\n';
        return ExitNotCompleted;
    }
    std::optional<platform::DisplayStartGuard> guard(std::in_place, advice, ExitNotCompleted);
    int qtArgc = 1; // the installer's arguments are not Qt's
    QApplication app(qtArgc, argv);
    guard.reset();
    QApplication::setApplicationName(QStringLiteral("install"));
    if (uninstalling)
        return runUninstall(commandLine.arguments, true);
    return runWindowed(app, commandLine.arguments);
}
