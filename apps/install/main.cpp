// The installer: start-up, then the main window in its loop, or, with --silent, one
// installation without a person at the screen. Only wiring: the logic lives in installer/.
#include "installer/copy/HostCopyProcess.h"
#include "installer/core/CommandLine.h"
#include "installer/core/InstallerSession.h"
#include "installer/core/InstallerStartup.h"
#include "installer/core/SilentInstall.h"
#include "installer/core/SilentInstallerUi.h"
#include "installer/core/TemporaryCopies.h"
#include "installer/integration/SystemIntegration.h"
#include "installer/record/DryRunListing.h"
#include "installer/record/SessionRecord.h"
#include "installer/record/Uninstaller.h"
#include "installer/windows/DesktopWindow.h"
#include "installer/windows/DirectoryBrowser.h"
#include "installer/windows/DisplayCheck.h"
#include "installer/windows/InstallerMainWindow.h"
#include "installer/windows/MainWindowCommands.h"
#include "installer/windows/QtInstallerUi.h"
#include "installer/windows/QtPictureShow.h"
#include "installer/windows/WindowResources.h"
#include "platform/DesktopMenuServer.h"
#include "platform/DriveMap.h"
#include "platform/FreeSpaceService.h"
#include "platform/InstanceLock.h"
#include "platform/LzService.h"
#include "platform/ProgramStarter.h"
#include "platform/TempFileService.h"
#include "platform/TerminationCleanup.h"
#include "platform/VolumeService.h"
#include "platform/widgets/HtmlHelpService.h"
#include "platform/widgets/QtUiServices.h"

#include <QApplication>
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
    QString programPath() const { return drives.toDosPath(QCoreApplication::applicationFilePath()); }

    installer::IntegrationServices integration(installer::TemporaryCopies& copies, bool desktopWindow,
                                               platform::ShellServer& recordedShell) {
        return {drives, copies, starter, recordedShell, folders, desktopWindow};
    }
};

// Standard error and, with --log, the log file: where the unattended modes write.
class ConsoleLog {
public:
    // False (after saying so) when the log cannot be written.
    bool open(const QString& path) {
        if (path.isEmpty())
            return true;
        m_file = std::make_unique<QFile>(path);
        if (!m_file->open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
            QTextStream(stderr) << "install: cannot write the log " << path << ": " << m_file->errorString()
                                << '\n';
            return false;
        }
        platform::termination::setLogDescriptor(m_file->handle());
        return true;
    }
    void write(const QString& line) {
        m_err << line << '\n';
        m_err.flush();
        if (m_file) {
            m_file->write(line.toUtf8() + '\n');
            m_file->flush();
        }
    }

private:
    QTextStream m_err{stderr};
    std::unique_ptr<QFile> m_file;
};

// The instance check comes first: a second installer must neither touch the running one's log
// nor change what its record says. Empty when the run may go on, else its exit code.
std::optional<int> claimInstanceAndOpenLog(HostServices& host, ConsoleLog& log, const QString& logPath) {
    installer::SilentInstallerUi refusal([](const QString& line) { QTextStream(stderr) << line << '\n'; });
    if (!installer::claimInstance(host.lock, refusal))
        return ExitNotCompleted;
    if (!log.open(logPath))
        return ExitUsage;
    return std::nullopt;
}

int runUninstall(const installer::InstallerArguments& arguments) {
    HostServices host;
    ConsoleLog log;
    if (const std::optional<int> refused = claimInstanceAndOpenLog(host, log, arguments.log))
        return *refused;
    installer::TemporaryCopies::removeAbandoned(host.temp);
    const bool undone = installer::uninstallFrom(host.drives, arguments.uninstall,
                                                 [&log](const QString& line) { log.write(line); });
    return undone ? ExitCompleted : ExitNotCompleted;
}

int runSilent(const installer::InstallerArguments& arguments) {
    HostServices host;
    ConsoleLog log;
    if (const std::optional<int> refused = claimInstanceAndOpenLog(host, log, arguments.log))
        return *refused;
    const auto write = [&log](const QString& line) { log.write(line); };

    installer::SilentInstallerUi ui(write);
    installer::TemporaryCopies copies(host.drives, host.temp, host.lz, ui);
    installer::InstallerEnvironment environment;
    installer::InstallerStartup startup(host.lock, host.drives, copies, ui);
    if (!startup.run(environment, arguments.source, host.programPath())) {
        write(installer::failedStartLine());
        return ExitNotCompleted;
    }
    environment.unattended = true;
    // A dry run is the debug mode's walk through the installation, which writes nothing, told
    // to its listing on standard output.
    environment.debugMode = environment.debugMode || arguments.dryRun;
    QTextStream out(stdout);
    installer::DryRunListing listing([&out](const QString& line) { out << line << '\n'; });
    installer::InstallerSession session(environment, host.drives, host.freeSpace, ui,
                                        installer::Waiting::DoNotWait);
    installer::SessionRecord record(session, host.drives, host.shell, ui,
                                    arguments.dryRun ? &listing : nullptr);
    const installer::SystemIntegration integration(session, ui,
                                                   host.integration(copies, false, record.shell()));
    installer::HostCopyProcess copy(session, host.drives, ui);
    installer::SpaceFigures figures;
    const installer::InstallOutcome outcome = installer::runSilentInstall(
        session, {arguments.destination, arguments.options, QDateTime::currentDateTime(), &figures}, write);
    if (arguments.dryRun) {
        out << installer::dryRunSpaceLine(figures) << '\n' << listing.summary() << '\n';
        out.flush();
    }
    return outcome == installer::InstallOutcome::Completed ? ExitCompleted : ExitNotCompleted;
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

    installer::InstallerSession session(environment, host.drives, host.freeSpace, ui,
                                        installer::Waiting::Wait);
    installer::SessionRecord record(session, host.drives, host.shell, ui);
    const installer::SystemIntegration integration(
        session, ui, host.integration(copies, desktop != nullptr, record.shell()));
    installer::HostCopyProcess copy(session, host.drives, ui);
    installer::QtPictureShow pictures(environment.pictureCopies, ui);
    copy.engine().setPictureWindow(pictures);
    const installer::MainWindowSettings settings = session.createMainWindow();
    platform::HostVolumeService volumes;
    installer::BrowserDirectoryChooser browser({resources, host.drives, volumes});
    installer::FlowCommands commands(session.flow(), browser);
    installer::InstallerMainWindow window(resources, settings, environment.windowTitle,
                                          environment.state.sourceDirectory, commands, ui);
    browser.setOwner(&window);
    ui.setMainWindow(&window);
    QObject::connect(&window, &installer::InstallerMainWindow::quitRequested, &app, &QCoreApplication::quit);
    if (desktop)
        desktop->show();
    window.show();
    ui.stopWait();
    app.exec();
    return 0;
}

// The arguments as the program got them; Qt's own options are not taken: the installer's
// command line is the one --help shows.
QStringList argumentList(int argc, char** argv) {
    QStringList list;
    for (int i = 0; i < argc; ++i)
        list << QString::fromLocal8Bit(argv[i]);
    return list;
}

} // namespace

int main(int argc, char** argv) {
    const installer::CommandLine commandLine = installer::parseCommandLine(argumentList(argc, argv));
    platform::termination::installHandlers(
        "install: stopped by %s; temporary copies removed, installation not complete");
    // The unattended run, --help and every mistake must work without a display: no GUI application.
    // Uninstalling needs no window either.
    if (commandLine.action != installer::CommandLine::Action::Run || commandLine.arguments.silent ||
        !commandLine.arguments.uninstall.isEmpty()) {
        QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("install"));
        switch (commandLine.action) {
        case installer::CommandLine::Action::Help:
            QTextStream(stdout) << installer::commandLineHelp();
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
        if (!commandLine.arguments.uninstall.isEmpty())
            return runUninstall(commandLine.arguments);
        return runSilent(commandLine.arguments);
    }
    if (const std::optional<QString> line = installer::missingDisplayLine()) {
        QTextStream(stderr) << *line << '\n';
        return ExitNotCompleted;
    }
    std::optional<installer::DisplayStartGuard> guard(std::in_place, ExitNotCompleted);
    int qtArgc = 1; // the installer's arguments are not Qt's
    QApplication app(qtArgc, argv);
    guard.reset();
    QApplication::setApplicationName(QStringLiteral("install"));
    return runWindowed(app, commandLine.arguments);
}
