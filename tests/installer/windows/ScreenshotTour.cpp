// SPDX-License-Identifier: GPL-3.0-or-later
// Shows one installer window at a time so it can be captured under Xvfb:
//   installer_windows_tour <scene>   (main3, main0, main120, msg0 … msg4, msgsource, err427,
//   status<percent>, wait, browse, desktop<mode>, pictures)
// browse opens the directory browser on the drives of $DOSDRIVES; desktop2 and desktop7 show a
// drawn backdrop with a caption; pictures shows the status dialog with a picture above it.
// Prints "READY" once the window is up and runs until it is killed. Built for the screenshot
// check only; not a test and not part of the product.

#include "BitmapBytes.h"

#include "installer/core/FormatText.h"
#include "installer/core/InstallerEnvironment.h"
#include "installer/core/StringTable.h"
#include "installer/script/ContinueFlag.h"
#include "installer/windows/DesktopWindow.h"
#include "installer/windows/DirectoryBrowser.h"
#include "installer/windows/InstallerMainWindow.h"
#include "installer/windows/QtInstallerUi.h"
#include "installer/windows/QtPictureShow.h"
#include "installer/windows/StatusDialog.h"
#include "installer/windows/WaitWindow.h"
#include "installer/windows/WindowResources.h"
#include "platform/DriveMap.h"
#include "platform/VolumeService.h"
#include "platform/widgets/QtUiServices.h"
#include "support/RecordingHelpService.h"
#include "support/ScriptedUiServices.h"
#include "support/TempDriveRoot.h"

#include <QApplication>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

using namespace installer;

namespace {

// Builds real installer windows on fixed sample data, with FixedFigures answering the main
// window's commands so that nothing is computed or installed. The scene name picks one branch of
// main(), by exact name or by a prefix whose rest may carry a parameter. Scenes with lasting
// windows arm the ready() timer and enter the application's event loop. Scenes with a blocking
// dialog arm the timer before the call, since control returns only when the dialog closes.
class FixedFigures : public MainWindowCommands {
public:
    // A destination counts as valid from three characters on, the length of "C:\". 19531250000
    // units of 1024 bytes are 20,000,000,000,000 bytes, a figure too large for 32 bits, so the
    // window has to show it from a wider type.
    SpaceFigures recomputeDiskSpace(const QString& destination, const QString&) override {
        return {destination.size() >= 3, 1375, 19531250000}; // a 20 TB drive
    }
    // Refuses every request, so pressing Install in a captured window copies nothing.
    InstallOutcome install(const std::optional<QString>&, const QString&, const QString&) override {
        return InstallOutcome::Refused;
    }
    std::optional<QString> chooseDirectory(DirectoryChoice) override { return std::nullopt; }
};

// A picture of a running track under a sky, written as a 24-bit bitmap file.
QString drawnPicture(const QTemporaryDir& dir, const QString& name, QSize size) {
    // All positions are fractions of the size in whole numbers. For 480 x 300 the ground starts at
    // y = 200, the track covers 25 rows from y = 240, and the sun has its centre at (360, 75) and
    // a radius of 37. The track is painted after the ground, which would otherwise cover it.
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(image.rect(), QColor(90, 150, 230));
    painter.fillRect(0, size.height() * 2 / 3, size.width(), size.height() / 3, QColor(50, 140, 60));
    painter.fillRect(0, size.height() * 4 / 5, size.width(), size.height() / 12, QColor(190, 80, 50));
    painter.setBrush(QColor(255, 210, 70));
    painter.drawEllipse(QPoint(size.width() * 3 / 4, size.height() / 4), size.height() / 8,
                        size.height() / 8);
    // Painting must be finished before the image is turned into file bytes.
    painter.end();
    // The file lives only as long as the directory, so the caller has to keep dir while the
    // picture may still be read.
    const QString path = dir.filePath(name);
    testsupport::writeAll(path, windowstest::rgbBitmap(image).bytes());
    return path;
}

// Output to a pipe is buffered, and this program is normally killed rather than ended. Without the
// flush the waiting script might never see the line.
void ready() {
    std::printf("READY\n");
    std::fflush(stdout);
}

// Without options the count, list and masks keep their defaults, which gives the main0 scene.
MainWindowSettings mainSettings(bool withOptions) {
    MainWindowSettings settings;
    settings.windowText =
        QStringLiteral("This program installs Kalvora 3.0, the running log and pace calculator.\n"
                       "Choose the parts to install and the destination directory, then press Install.");
    settings.startDestDir = QStringLiteral("C:\\KALVORA");
    if (withOptions) {
        // The count has to agree with the number of entries in the list below.
        settings.optionCount = 3;
        settings.options = {{QStringLiteral("Program files"), true},
                            {QStringLiteral("Help and sample run log"), true},
                            {QStringLiteral("Program Manager group"), false}};
        // Each mask has one digit per option, in list order: 110 agrees with the true, true, false
        // above, and 100 has only the first one set.
        settings.normalMask = QStringLiteral("{110}");
        settings.minimumMask = QStringLiteral("{100}");
    }
    return settings;
}

} // namespace

int main(int argc, char** argv) {
    // Qt needs the application object before any widget is made, so it comes ahead of everything
    // else.
    QApplication app(argc, argv);
    const QString scene = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("main3");

    InstallerEnvironment environment;
    // The help fields are filled before forScreen() receives the environment.
    environment.helpAvailable = true;
    environment.helpCopy = QStringLiteral("/tmp/install.hlp");
    platform::RecordingHelpService help;
    const WindowResources resources = WindowResources::forScreen(environment, help);
    ContinueFlag flag;
    platform::ScriptedUiServices boxes;
    QtInstallerUi ui(resources, flag, boxes);
    FixedFigures figures;

    // The number after "main" is not parsed: only main0 and main120 are treated specially, and
    // other names beginning with "main" show the three options.
    if (scene.startsWith(QStringLiteral("main"))) {
        MainWindowSettings settings = mainSettings(scene != QStringLiteral("main0"));
        if (scene == QStringLiteral("main120")) { // a text longer than the screen
            QStringList lines;
            for (int i = 1; i <= 120; ++i)
                lines << QString::number(i);
            settings.windowText = lines.join(QLatin1Char('\n'));
        }
        auto* window = new InstallerMainWindow(resources, settings, QStringLiteral("Kalvora 3.0 Install"),
                                               QStringLiteral("A:\\"), figures, ui);
        window->show();
        // The timer can fire only once the event loop runs, which leaves 300 ms for the window to
        // appear and be painted before the capture.
        QTimer::singleShot(300, ready);
        return app.exec();
    }
    if (scene.startsWith(QStringLiteral("msg"))) {
        // The rest of the name picks the sample. An unknown rest keeps the defaults set here: text
        // 612, title 611 and style 0.
        const QString which = scene.mid(3);
        QString text = installer::tableText(612);
        unsigned style = 0;
        QString title = installer::tableText(611);
        QString source = QStringLiteral("B:\\DISK2");
        if (which == QStringLiteral("0")) {
            text = installer::tableText(412);
        } else if (which == QStringLiteral("1")) {
            style = 1;
            text = installer::tableText(614);
        } else if (which == QStringLiteral("2")) {
            style = 0x102;
            text = QStringLiteral("Unable to open source file.\n\n\rB:\\KALVORA.EX_\n\n\rFile not found.");
        } else if (which == QStringLiteral("3")) {
            style = 3;
            title = installer::tableText(602);
            text = QStringLiteral("Directory does not exist.\n\n\rC:\\KALVORA\n\n\rCreate directory.");
        } else if (which == QStringLiteral("4")) {
            style = 0x104;
            title = installer::tableText(602);
            text = installer::tableText(624);
        } else if (which == QStringLiteral("source")) {
            style = 0x2001;
            text = QStringLiteral(
                "Please insert Disk labeled :\n\n\rKalvora disk 2\n\n\rIf the files on this disk can\n\r"
                "be found at a different location,\n\renter a new path below.");
        }
        // Armed before the call, because no event loop follows it: READY can appear only while the
        // dialog itself is processing events.
        QTimer::singleShot(300, ready);
        // All message scenes pass the source path, though only the text of msgsource asks for one.
        ui.showMessageDialog(text, title, style, 900, DialogOwner::None, &source);
        return 0;
    }
    if (scene == QStringLiteral("err427")) { // the platform's box, with a long value
        platform::DriveMap drives = platform::DriveMap::fromEnvironment();
        // The ui made above works on scripted services, so this scene builds a second one on the
        // Qt services to get a real box on the screen.
        platform::QtUiServices realBoxes(drives);
        QtInstallerUi boxUi(resources, flag, realBoxes);
        QTimer::singleShot(300, ready);
        // The value is 11 + 380 = 391 characters without a space, so the box has to break it in
        // the middle of the path.
        boxUi.showErrorBox(formatMessage(427, {QStringLiteral("C:\\KALVORA\\") + QString(380, u'X')}),
                           DialogOwner::None);
        return 0;
    }
    if (scene.startsWith(QStringLiteral("status"))) { // "status40": the bar at 40 %
        // The dialog comes first; the calls below fill it in.
        ui.createStatusDialog();
        ui.setStatusTitle(installer::tableText(623));
        ui.setStatusText(StatusLine::Label1, installer::tableText(618));
        ui.setStatusText(StatusLine::Label2, installer::tableText(619));
        ui.setStatusText(StatusLine::Label4, installer::tableText(620));
        ui.setStatusText(StatusLine::Label3, installer::tableText(633));
        // The sample paths are already shortened with dots, so the scene does no shortening of its
        // own.
        ui.setStatusText(StatusLine::Value1, QStringLiteral("a:\\...\\system\\drivers\\file.drv"));
        ui.setStatusText(StatusLine::Value2, QStringLiteral("c:\\...\\system\\drivers\\file.drv"));
        ui.setStatusText(StatusLine::Value4, QStringLiteral("4 / 10"));
        // The ampersand is there because Qt can take one as a shortcut mark instead of showing it.
        ui.setStatusText(StatusLine::Value3, QStringLiteral("Kalvora 3.0 & help"));
        // "status40" gives 40 * 10 = 400 of 1000, which is 40 %. A rest that is not a number
        // becomes 0.
        ui.drawProgressBar(scene.mid(6).toUInt() * 10, 1000, true);
        QTimer::singleShot(300, ready);
        return app.exec();
    }
    if (scene == QStringLiteral("wait")) {
        // The wait must be started before it is advanced; the capture then shows it two steps on.
        ui.startWait();
        ui.advanceWait();
        ui.advanceWait();
        QTimer::singleShot(300, ready);
        return app.exec();
    }
    if (scene == QStringLiteral("browse")) {
        platform::DriveMap drives = platform::DriveMap::fromEnvironment();
        platform::HostVolumeService volumes;
        QString path;
        // Armed first for the same reason as in the message scenes: the browser holds control
        // until it is closed.
        QTimer::singleShot(300, ready);
        BrowseDirectory(nullptr, installer::tableText(648), installer::tableText(646), path, 1500,
                        {resources, drives, volumes});
        return 0;
    }
    // Declared outside the two branches that draw pictures, so the files stay until main()
    // returns.
    QTemporaryDir dir;
    if (scene.startsWith(QStringLiteral("desktop"))) { // "desktop2": mode 2
        DesktopSettings settings;
        // The digit after "desktop" is used twice, in the settings and in the call to prepare().
        settings.style = scene.mid(7).toInt();
        settings.caption = QStringLiteral("Kalvora 3.0\tSetup & run");
        settings.fontFace = QStringLiteral("Arial");
        settings.fontPoints = 24;
        settings.bold = true;
        settings.hasFont = true;
        // Only mode 2 sets this, so desktop2 and desktop7 cover both values.
        settings.centred = settings.style == 2;
        DesktopWindow desktop(settings, QStringLiteral("Install"), resources.fonts.system,
                              resources.scale.dpiY());
        const QString bitmap = drawnPicture(dir, QStringLiteral("install.bmp"), {480, 300});
        // Prepared before it is shown, so the window already has its picture and size. The
        // temporary path also serves as the name for messages.
        desktop.prepare(settings.style, bitmap, bitmap, ui);
        desktop.show();
        QTimer::singleShot(300, ready);
        return app.exec();
    }
    if (scene == QStringLiteral("pictures")) {
        // The status dialog is made first, as the picture window follows it when it is minimized.
        ui.createStatusDialog();
        ui.setStatusTitle(installer::tableText(623));
        ui.drawProgressBar(400, 1000, true);
        QtPictureShow pictures(
            {{drawnPicture(dir, QStringLiteral("bmp1.tmp"), {320, 120}), QStringLiteral("A:\\1.BMP")}}, ui);
        pictures.create();
        // The request is only posted here; the picture appears once the event loop below runs.
        pictures.showPicture(1);
        QTimer::singleShot(300, ready);
        return app.exec();
    }
    // Reached only when no scene matched. READY is not printed and the exit code is 2, so a script
    // can tell this from a window that is up.
    std::fprintf(stderr, "unknown scene\n");
    return 2;
}
