// The installer: start-up, then the main window in its loop, or, with --silent, one
// installation without a person at the screen. Only wiring: the logic lives in installer/.
#include "installer/core/InstallerSession.h"
#include "installer/core/InstallerStartup.h"
#include "installer/core/SilentInstall.h"
#include "installer/core/SilentInstallerUi.h"
#include "installer/core/TemporaryCopies.h"
#include "installer/windows/DirectoryBrowser.h"
#include "installer/windows/InstallerMainWindow.h"
#include "installer/windows/MainWindowCommands.h"
#include "installer/windows/QtInstallerUi.h"
#include "installer/windows/WindowResources.h"
#include "platform/DriveMap.h"
#include "platform/FreeSpaceService.h"
#include "platform/HtmlHelpService.h"
#include "platform/InstanceLock.h"
#include "platform/LzExpander.h"
#include "platform/QtUiServices.h"
#include "platform/TempFileService.h"
#include "platform/VolumeService.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFile>
#include <QTextStream>

#include <cstring>
#include <memory>

namespace {

// Exit codes of an unattended run; the windowed installer always ends with 0.
constexpr int ExitCompleted = 0;
constexpr int ExitNotCompleted = 1;
constexpr int ExitUsage = 2;

struct Arguments {
    bool silent = false;
    QString log;
    std::optional<QString> destination;
    QString options;
    QString source;
};

// The host services both modes share.
struct HostServices {
    platform::DriveMap drives = platform::DriveMap::fromEnvironment();
    platform::FileInstanceLock lock{QStringLiteral("ostrel-install")};
    platform::HostTempFileService temp;
    platform::HostLzService lz;
    platform::HostFreeSpaceService freeSpace;
    QString programPath() const { return drives.toDosPath(QCoreApplication::applicationFilePath()); }
};

bool wantsSilent(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        for (const char* flag : {"--silent", "--help", "-h", "--help-all"}) {
            if (std::strcmp(argv[i], flag) == 0)
                return true;
        }
    }
    return false;
}

// Parses the command line; on a usage error writes it and returns nothing.
std::optional<Arguments> parseArguments(const QCoreApplication& app) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Installs the files an installation script (install.inf) lists.\n\n"
                       "With --silent no window opens: every question takes its default answer, every "
                       "message goes to standard error (and the log), and the exit code is 0 for a "
                       "completed installation, 1 for one that did not complete, 2 for a bad command line."));
    parser.addHelpOption();
    const QCommandLineOption silent(QStringLiteral("silent"), QStringLiteral("Install without windows."));
    const QCommandLineOption log(QStringLiteral("log"), QStringLiteral("Also write every message to FILE."),
                                 QStringLiteral("FILE"));
    const QCommandLineOption dest(QStringLiteral("dest"),
                                  QStringLiteral("Destination directory, as typed in the destination field "
                                                 "(a DOS path such as C:\\PROG)."),
                                  QStringLiteral("DIR"));
    const QCommandLineOption options(
        QStringLiteral("options"),
        QStringLiteral("States of the install options in order, 1 selected and 0 "
                       "not (e.g. 0101); options not given keep their initial state."),
        QStringLiteral("STATES"));
    parser.addOptions({silent, log, dest, options});
    parser.addPositionalArgument(
        QStringLiteral("SOURCE"),
        QStringLiteral("Source directory or a file in it (a DOS path such as A:\\ or a "
                       "host path); default: the program's own directory."),
        QStringLiteral("[SOURCE]"));
    parser.process(app);

    Arguments arguments;
    arguments.silent = parser.isSet(silent);
    arguments.log = parser.value(log);
    if (parser.isSet(dest))
        arguments.destination = parser.value(dest);
    arguments.options = parser.value(options);
    const QStringList positional = parser.positionalArguments();
    QTextStream err(stderr);
    if (positional.size() > 1) {
        err << "install: only one SOURCE may be given\n";
        return std::nullopt;
    }
    if (!installer::validOptionStates(arguments.options)) {
        err << "install: --options takes only the digits 0 and 1\n";
        return std::nullopt;
    }
    // The destination field would not take more; cutting it here would install elsewhere.
    if (arguments.destination && arguments.destination->size() > installer::MaxDirectoryLength) {
        err << "install: --dest takes at most " << installer::MaxDirectoryLength << " characters\n";
        return std::nullopt;
    }
    if (!arguments.silent && (parser.isSet(log) || parser.isSet(dest) || parser.isSet(options))) {
        err << "install: --log, --dest and --options need --silent\n";
        return std::nullopt;
    }
    if (!positional.isEmpty())
        arguments.source = positional.first();
    return arguments;
}

int runSilent(const Arguments& arguments) {
    std::unique_ptr<QFile> logFile;
    if (!arguments.log.isEmpty()) {
        logFile = std::make_unique<QFile>(arguments.log);
        if (!logFile->open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
            QTextStream(stderr) << "install: cannot write the log " << arguments.log << ": "
                                << logFile->errorString() << '\n';
            return ExitUsage;
        }
    }
    QTextStream err(stderr);
    const auto write = [&](const QString& line) {
        err << line << '\n';
        err.flush();
        if (logFile) {
            logFile->write(line.toUtf8() + '\n');
            logFile->flush();
        }
    };

    HostServices host;
    installer::SilentInstallerUi ui(write);
    installer::TemporaryCopies copies(host.drives, host.temp, host.lz, ui);
    installer::InstallerEnvironment environment;
    installer::InstallerStartup startup(host.lock, host.drives, copies, ui);
    if (!startup.run(environment, arguments.source, host.programPath()))
        return ExitNotCompleted;
    installer::InstallerSession session(environment, host.drives, host.freeSpace, ui,
                                        installer::Waiting::DoNotWait);
    const installer::InstallOutcome outcome =
        installer::runSilentInstall(session, {arguments.destination, arguments.options}, write);
    return outcome == installer::InstallOutcome::Completed ? ExitCompleted : ExitNotCompleted;
}

int runWindowed(QApplication& app, const Arguments& arguments) {
    HostServices host;
    platform::QtUiServices messageBoxes(host.drives);
    platform::HtmlHelpService help(
        {QCoreApplication::applicationDirPath() + QStringLiteral("/help"), QStringLiteral(INSTALL_HELP_DIR)});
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

    installer::InstallerSession session(environment, host.drives, host.freeSpace, ui,
                                        installer::Waiting::Wait);
    const installer::MainWindowSettings settings = session.createMainWindow();
    platform::HostVolumeService volumes;
    installer::BrowserDirectoryChooser browser({resources, host.drives, volumes});
    installer::FlowCommands commands(session.flow(), browser);
    installer::InstallerMainWindow window(resources, settings, environment.windowTitle,
                                          environment.state.sourceDirectory, commands, ui);
    browser.setOwner(&window);
    ui.setMainWindow(&window);
    QObject::connect(&window, &installer::InstallerMainWindow::quitRequested, &app, &QCoreApplication::quit);
    window.show();
    ui.stopWait();
    app.exec();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // An unattended run (and --help) must work without a display, so it gets no GUI application.
    if (wantsSilent(argc, argv)) {
        QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("install"));
        const std::optional<Arguments> arguments = parseArguments(app);
        if (!arguments)
            return ExitUsage;
        return runSilent(*arguments);
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("install"));
    const std::optional<Arguments> arguments = parseArguments(app);
    if (!arguments)
        return ExitUsage;
    return runWindowed(app, *arguments);
}
