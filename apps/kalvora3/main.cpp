// Kalvora 3.0: wires the host services into the main window.
#include "mainwin/AppContext.h"
#include "mainwin/MainForm.h"
#include "platform/Clock.h"
#include "platform/DesktopTextEditor.h"
#include "platform/DriveMap.h"
#include "platform/HelpKeyFilter.h"
#include "platform/HtmlHelpService.h"
#include "platform/QtUiServices.h"

#include <QApplication>
#include <QDir>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KALVORA3"));
    QApplication::setApplicationDisplayName(QStringLiteral("Kalvora 3.0"));
    QApplication::setFont(mainwin::MainForm::programFont());

    platform::DriveMap drives = platform::DriveMap::fromEnvironment();
    drives.hostWindowsDirectory();
    platform::QtUiServices ui(drives);
    platform::HtmlHelpService help(
        {QCoreApplication::applicationDirPath() + QStringLiteral("/help"), QStringLiteral(KALVORA_HELP_DIR)});
    const platform::SystemClock clock;
    platform::DesktopTextEditor textEditor = platform::DesktopTextEditor::fromEnvironment();
    const QString helpFile =
        drives.toDosPath(QCoreApplication::applicationDirPath()) + QStringLiteral("\\KALVORA3.HLP");

    mainwin::AppContext context{
        ui,
        help,
        drives,
        clock,
        settings::SettingsFile(drives.toHostPath(QStringLiteral("C:\\WINDOWS\\KALVORA3.INI"))),
        helpFile,
        textEditor};
    platform::HelpKeyFilter helpKeys(help, helpFile);
    app.installEventFilter(&helpKeys);

    mainwin::MainForm mainForm(context);
    mainForm.show();
    return app.exec();
}
