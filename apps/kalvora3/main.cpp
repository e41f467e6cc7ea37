// SPDX-License-Identifier: GPL-3.0-or-later
// Kalvora 3.0: wires the host services into the main window.
#include "mainwin/MainForm.h"
#include "platform/Clock.h"
#include "platform/CommandLine.h"
#include "platform/DisplayCheck.h"
#include "platform/DriveMap.h"
#include "platform/TempFileService.h"
#include "platform/widgets/DeferredIconStyle.h"
#include "platform/widgets/DesktopIdentity.h"
#include "platform/widgets/DesktopTextEditor.h"
#include "platform/widgets/FontConfigWarmup.h"
#include "platform/widgets/HelpKeyFilter.h"
#include "platform/widgets/HtmlHelpService.h"
#include "platform/widgets/QtPrintService.h"
#include "platform/widgets/QtUiServices.h"
#include "settings/StarterSettings.h"
#include "state/AppContext.h"
#include "state/ProgramState.h"

#include <QApplication>
#include <QDir>
#include <QTextStream>

#include <optional>

namespace {

// Converted with QString::fromLatin1 in main, so text added here must stay within Latin-1.
const char* const HelpText =
    "Usage: KALVORA3 [-h | --help | --version]\n"
    "Opens Kalvora 3.0: pace, speed and time predictions for runners, with a run log.\n"
    "\n"
    "Options:\n"
    "  -h, --help  Show this help.\n"
    "  --version   Show the program's version.\n"
    "\n"
    "Kalvora needs a graphical display. Its settings are C:\\WINDOWS\\KALVORA3.INI and its run log\n"
    "C:\\KALVORA\\RUNLOG.TXT, drive C: being the folder c under $DOSDRIVES, or under\n"
    "${XDG_DATA_HOME:-~/.local/share}/dosdrives when that is not set. See KALVORA3(1).\n";

} // namespace

// Help and version requests are answered first, then a missing display ends the run, and only
// after that are the application, the services and the main window built. The services are locals
// declared ahead of the context and the window that use them, so they are destroyed after both.
int main(int argc, char** argv) {
    // Asked for help or the version in a terminal, answer there: no display needed, no window.
    if (const std::optional<QString> answer = platform::HelpOrVersionAnswer(
            platform::ArgumentList(argc, argv), QStringLiteral("KALVORA3"), QString::fromLatin1(HelpText))) {
        // The temporary stream flushes when the statement ends, so the text is out before main
        // returns.
        QTextStream(stdout) << *answer;
        return 0;
    }
    // Nothing of Kalvora works without windows: say so, and how to get a display.
    const platform::DisplayAdvice advice{
        QStringLiteral("KALVORA3"),
        QStringLiteral("; Kalvora needs a graphical display: start it in a desktop session, over ssh -X, "
                       "or under xvfb-run")};
    // One code for both ways of failing: the check just below and the guard around QApplication's
    // constructor.
    constexpr int ExitNoDisplay = 1;
    if (const std::optional<QString> line = platform::missingDisplayLine(advice)) {
        QTextStream(stderr) << *line << '\n';
        return ExitNoDisplay;
    }
    // The fonts' configuration is read while the application connects to the display.
    platform::FontConfigWarmup fonts;
    // Held in an optional so that reset() can end the guard right after QApplication is
    // constructed, not at the end of main.
    std::optional<platform::DisplayStartGuard> guard(std::in_place, advice, ExitNoDisplay);
    // QApplication removes the options it knows from argc and argv, so the help check above had to
    // read them first.
    QApplication app(argc, argv);
    guard.reset();
    fonts.wait();
    QApplication::setApplicationName(QStringLiteral("KALVORA3"));
    QApplication::setApplicationDisplayName(QStringLiteral("Kalvora 3.0"));
    platform::UseDesktopIdentity(QStringLiteral("org.ostrel.Kalvora3"));
    QApplication::setFont(mainwin::MainForm::programFont());
    // The application takes ownership of the style, so nothing here deletes it.
    QApplication::setStyle(new platform::DeferredIconStyle);

    platform::DriveMap drives = platform::DriveMap::fromEnvironment();
    drives.hostWindowsDirectory();
    platform::QtUiServices ui(drives);
    platform::HtmlHelpService help(platform::HelpRootsBeside(QCoreApplication::applicationDirPath(),
                                                             QStringLiteral(KALVORA_INSTALLED_HELP)));
    const platform::SystemClock clock;
    platform::DesktopTextEditor textEditor = platform::DesktopTextEditor::fromEnvironment();
    platform::HostTempFileService tempFiles;
    platform::QtPrintService print;
    // Stays a DOS path, hence the backslash: a program folder mapped to C:\KALVORA gives
    // C:\KALVORA\KALVORA3.HLP.
    const QString helpFile =
        drives.toDosPath(QCoreApplication::applicationDirPath()) + QStringLiteral("\\KALVORA3.HLP");

    state::AppContext context{
        ui,
        help,
        drives,
        clock,
        settings::SettingsFile(drives.toHostPath(QStringLiteral("C:\\WINDOWS\\KALVORA3.INI")),
                               settings::starterSettings()),
        helpFile,
        textEditor,
        tempFiles,
        print};
    platform::HelpKeyFilter helpKeys(help, helpFile);
    // Installed on the application, the filter sees events before the objects they are meant for,
    // whichever window has the focus.
    app.installEventFilter(&helpKeys);

    // Reads from the settings inside the context, so it has to follow the context and precede the
    // form.
    state::ProgramState programState(context.settings);
    mainwin::MainForm mainForm(context, programState);
    mainForm.show();
    // By Qt's default the loop ends when the last window closes.
    return app.exec();
}
