// SPDX-License-Identifier: GPL-3.0-or-later
// Kalvora 3.0: wires the host services into the main window.
#include "mainwin/MainForm.h"
#include "platform/Clock.h"
#include "platform/DisplayCheck.h"
#include "platform/DriveMap.h"
#include "platform/TempFileService.h"
#include "platform/widgets/DeferredIconStyle.h"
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

int main(int argc, char** argv) {
    // Nothing of Kalvora works without windows: say so, and how to get a display.
    const platform::DisplayAdvice advice{
        QStringLiteral("KALVORA3"),
        QStringLiteral("; Kalvora needs a graphical display: start it in a desktop session, over ssh -X, "
                       "or under xvfb-run")};
    constexpr int ExitNoDisplay = 1;
    if (const std::optional<QString> line = platform::missingDisplayLine(advice)) {
        QTextStream(stderr) << *line << '\n';
        return ExitNoDisplay;
    }
    // The fonts' configuration is read while the application connects to the display.
    platform::FontConfigWarmup fonts;
    std::optional<platform::DisplayStartGuard> guard(std::in_place, advice, ExitNoDisplay);
    QApplication app(argc, argv);
    guard.reset();
    fonts.wait();
    QApplication::setApplicationName(QStringLiteral("KALVORA3"));
    QApplication::setApplicationDisplayName(QStringLiteral("Kalvora 3.0"));
    QApplication::setFont(mainwin::MainForm::programFont());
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
    app.installEventFilter(&helpKeys);

    state::ProgramState programState(context.settings);
    mainwin::MainForm mainForm(context, programState);
    mainForm.show();
    return app.exec();
}
