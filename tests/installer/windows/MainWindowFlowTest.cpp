// SPDX-License-Identifier: GPL-3.0-or-later
// The main window with the real install flow behind it, on a private drive root: a refused
// destination, a directory to create, and a completed installation that ends the installer.
#include "BitmapBytes.h"
#include "DialogDriver.h"

#include "installer/copy/HostCopyProcess.h"
#include "installer/core/InstallerEnvironment.h"
#include "installer/core/InstallerSession.h"
#include "installer/windows/DirectoryBrowser.h"
#include "installer/windows/InstallerMainWindow.h"
#include "installer/windows/QtInstallerUi.h"
#include "installer/windows/QtPictureShow.h"
#include "installer/windows/StatusDialog.h"
#include "installer/windows/WindowResources.h"
#include "platform/DriveMap.h"
#include "platform/FreeSpaceService.h"
#include "platform/widgets/QtUiServices.h"
#include "support/FixedVolumeService.h"
#include "support/RecordingHelpService.h"
#include "support/ScriptedUiServices.h"
#include "support/TempDriveRoot.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using namespace installer;
using windowstest::SeenDialog;

// Runs the main window, the install flow and its dialogs together on a temporary drive root, with
// free space faked so that the disk is never too small. The base fixture writes a script, gets the
// window's settings from the session and joins window, flow and browser; the picture fixture adds
// files to copy and pictures to show. A mouse press on Install blocks while a dialog is open, so a
// test hands over the code that answers the dialog before it presses. That code runs inside the
// dialog's event loop, and the expectations are checked once the press has returned.
class PlentyOfSpace : public platform::FreeSpaceService {
public:
    // The same 104,857,600 bytes for whatever path is asked about, far above the 3,000 bytes of
    // the two files that the picture script copies.
    std::optional<std::uint64_t> freeBytes(const QString&) override { return 100u * 1024 * 1024; }
};

// The order of the members matters. The temporary root exists before the drive map is built from
// the environment, and resources, boxes and environment exist before the ui that is given them.
// Destruction runs backwards, so the window goes before the commands, the session, the browser and
// the ui it was handed.
class MainWindowFlowFixture : public ::testing::Test {
protected:
    testsupport::TempDriveRoot root;
    platform::DriveMap drives = platform::DriveMap::fromEnvironment();
    PlentyOfSpace freeSpace;
    platform::RecordingHelpService help;
    platform::ScriptedUiServices boxes;
    InstallerEnvironment environment;
    WindowResources resources = WindowResources::forScreen(environment, help);
    QtInstallerUi ui{resources, environment.state.continueFlag, boxes};
    testsupport::FixedVolumeService volumes;
    BrowserDirectoryChooser browser{{resources, drives, volumes}};
    std::unique_ptr<InstallerSession> session;
    std::unique_ptr<FlowCommands> commands;
    std::unique_ptr<InstallerMainWindow> window;

    // The [FileCopy] section of the script, if any.
    virtual QByteArray copyList() const { return {}; }

    // The steps build on each other: the script is on disk before the session is asked for the
    // window's settings, the commands need the session's flow, and the window needs both settings
    // and commands. The ui and the browser are told of the window last, as it does not exist
    // earlier.
    void SetUp() override {
        const QString script = root.tempDir() + QStringLiteral("/ini0001.tmp");
        // Option 1 starts selected and option 2 does not, which is where the option string "10" of
        // a completed installation comes from. copyList is virtual, so a derived fixture adds its
        // section here.
        testsupport::writeAll(script, "[MainWindow]\r\nWindowText=Test installation\r\n"
                                      "1=(Program,1)\r\n2=(Samples,0)\r\n" +
                                          copyList());
        environment.scriptCopy = script;
        environment.state.sourceDirectory = QStringLiteral("C:\\SETUP\\");
        environment.state.windowsDirectory = drives.windowsDirectory();
        environment.state.systemDirectory = drives.systemDirectory();
        session = std::make_unique<InstallerSession>(environment, drives, freeSpace, ui, Waiting::DoNotWait);
        const MainWindowSettings settings = session->createMainWindow();
        commands = std::make_unique<FlowCommands>(session->flow(), browser);
        window = std::make_unique<InstallerMainWindow>(resources, settings, QStringLiteral("Install"),
                                                       environment.state.sourceDirectory, *commands, ui);
        ui.setMainWindow(window.get());
        browser.setOwner(window.get());
        window->show();
        QApplication::processEvents();
    }
    // Sends key events instead of setting the text, so the field treats it as typed input:
    // "c:\kalvora" arrives as "C:\KALVORA".
    void typeDestination(const QString& text) {
        auto* edit = window->findChild<QLineEdit*>(QStringLiteral("DestinationEdit"));
        edit->clear();
        QTest::keyClicks(edit, text);
    }
    // The click is handled before this returns, with every dialog it leads to. Whatever answers
    // those dialogs must be set up beforehand, or the press waits.
    void pressInstall() {
        QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("InstallButton")), Qt::LeftButton);
    }
};

TEST_F(MainWindowFlowFixture, DestinationWithoutDriveIsRefusedWith412) {
    typeDestination(QStringLiteral("prog"));
    SeenDialog seen;
    // The window is passed along so that seen.ownerEnabled can record whether it was disabled
    // while the notice was up.
    windowstest::onNextDialog([](QDialog& d) { windowstest::clickButton(d, ResultOk); }, &seen, window.get());
    pressInstall();
    ASSERT_TRUE(seen.opened);
    EXPECT_EQ(seen.title, QStringLiteral("Install Notice"));
    EXPECT_TRUE(seen.text.startsWith(QStringLiteral("Path must include drive letter.")));
    EXPECT_FALSE(seen.ownerEnabled);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->isEnabled());
    // The refusal comes before the copy stage, so the status dialog was never left standing.
    EXPECT_EQ(ui.statusDialog(), nullptr);
}

TEST_F(MainWindowFlowFixture, DecliningToCreateTheDirectoryKeepsTheWindow) {
    typeDestination(QStringLiteral("c:\\kalvora"));
    SeenDialog seen;
    windowstest::onNextDialog([](QDialog& d) { windowstest::clickButton(d, ResultNo); }, &seen);
    pressInstall();
    EXPECT_EQ(seen.title, QStringLiteral("Install Option"));
    EXPECT_TRUE(seen.text.contains(QStringLiteral("C:\\KALVORA")));
    EXPECT_TRUE(window->isVisible());
    // Answering No must leave the disk as it was; the directory is looked for under the temporary
    // root that stands for drive C.
    EXPECT_FALSE(QFileInfo(root.driveC() + QStringLiteral("/KALVORA")).exists());
}

TEST_F(MainWindowFlowFixture, CompletedInstallationEndsTheInstaller) {
    QSignalSpy quit(window.get(), &InstallerMainWindow::quitRequested);
    typeDestination(QStringLiteral("c:\\kalvora\\"));
    SeenDialog created, completed;
    bool mainHidden = false;
    bool statusShown = false;
    // The answer to the second dialog is set up inside the answer to the first, and before Yes is
    // clicked, because Yes lets the flow run on to the completion notice within the same press.
    windowstest::onNextDialog(
        [&](QDialog& d) {
            // The completion notice comes while the status dialog stands in for the hidden window.
            windowstest::onNextDialog(
                [&](QDialog& notice) {
                    // Read while the notice is still open. After the press the status dialog is
                    // gone, so neither state could be checked from the test body.
                    mainHidden = !window->isVisible();
                    statusShown = ui.statusDialog() && ui.statusDialog()->isVisible();
                    windowstest::clickButton(notice, ResultOk);
                },
                &completed);
            windowstest::clickButton(d, ResultYes);
        },
        &created);
    pressInstall();
    EXPECT_TRUE(created.text.startsWith(QStringLiteral("Directory does not exist.")));
    EXPECT_EQ(completed.text, QStringLiteral("Installation complete."));
    EXPECT_TRUE(mainHidden);
    EXPECT_TRUE(statusShown);
    EXPECT_EQ(ui.statusDialog(), nullptr);
    EXPECT_EQ(quit.count(), 1);
    EXPECT_TRUE(QFileInfo(root.driveC() + QStringLiteral("/KALVORA")).isDir());
    // The typed "c:\kalvora\" is kept in upper case and without its closing backslash.
    EXPECT_EQ(environment.state.destinationDirectory, QStringLiteral("C:\\KALVORA"));
    EXPECT_EQ(environment.state.optionString, QStringLiteral("10"));
}

// An error box of the host's (413 while the destination is typed) gives the keys back to the
// field typed in: with no window manager they went nowhere, and Alt+I typed an "I".
TEST_F(MainWindowFlowFixture, AnErrorBoxGivesTheKeysBackToTheControlThatHadThem) {
    // The fixture's own ui answers through scripted boxes, which open no window and so take no
    // focus. A second ui with real message boxes is put on the same window for this test.
    platform::QtUiServices hostBoxes(drives);
    QtInstallerUi shown{resources, environment.state.continueFlag, hostBoxes};
    shown.setMainWindow(window.get());
    window->activateWindow();
    // QApplication::focusWidget reports focus only within the active window, so the window must be
    // active before the field is given the keys.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    auto* destination = window->findChild<QLineEdit*>(QStringLiteral("DestinationEdit"));
    destination->setFocus();
    // Fires inside the event loop of the error box opened below and accepts whichever message box
    // is visible; without it showErrorBox would not return.
    QTimer::singleShot(0, [] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible())
                box->accept();
    });
    shown.showErrorBox(QStringLiteral("Unable to calculate free space on drive Q:"), DialogOwner::MainWindow);
    EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    EXPECT_EQ(QApplication::focusWidget(), destination);
}

// The Browse button opens the browser over the disabled main window; OK fills the field.
TEST_F(MainWindowFlowFixture, BrowseChoosesTheDestinationWithTheBrowser) {
    QDir(root.driveC()).mkpath(QStringLiteral("GAMES"));
    // Nothing is picked in the browser. It is confirmed as it opened, so the expected C:\GAMES
    // comes from this current directory of drive C.
    drives.setCurrentDirectory(u'C', QStringLiteral("\\GAMES"));
    QString title, text;
    // Starts as true, so the check for false below can pass only if the timer's code found the
    // browser and read the window's state.
    bool ownerEnabled = true;
    QTimer::singleShot(0, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() != QLatin1String("OstrelBrowse") || !widget->isVisible())
                continue;
            title = widget->windowTitle();
            text = widget->findChild<QLabel*>(QStringLiteral("BrowseText"))->text();
            ownerEnabled = window->isEnabled();
            widget->findChild<QPushButton*>(QStringLiteral("Button1"))->click();
            return;
        }
        ADD_FAILURE() << "no browser is open";
    });
    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("DestinationBrowse")), Qt::LeftButton);
    EXPECT_EQ(title, QStringLiteral("Select Directory"));
    EXPECT_TRUE(text.startsWith(QStringLiteral("Specify the target directory")));
    EXPECT_FALSE(ownerEnabled);
    EXPECT_TRUE(window->isEnabled());
    EXPECT_EQ(window->findChild<QLineEdit*>(QStringLiteral("DestinationEdit"))->text(),
              QStringLiteral("C:\\GAMES"));
}

// Two files on two disks with two pictures: the first picture is up by the time the second
// disk is asked for, and the window goes with the copy.
class PictureCopyFixture : public MainWindowFlowFixture {
protected:
    // Both are made after the base SetUp, since they need the session and the ui, and as members
    // of the derived class they are destroyed before either of those.
    std::unique_ptr<HostCopyProcess> copy;
    std::unique_ptr<QtPictureShow> pictures;

    // The sizes match the 1,500 bytes written for each file in SetUp. The two entries name
    // different disks, which is what brings up the disk prompt between the first file and the
    // second.
    QByteArray copyList() const override {
        return "[FileCopy]\r\n1=(1500,[r]\\A.TXT,[t],File A,0,Disk 1,)\r\n"
               "2=(1500,[r]\\B.TXT,[t],File B,0,Disk 2,)\r\n";
    }
    // Files and pictures are laid out first and the base SetUp runs in the middle, as it creates
    // the session that the copy process takes by reference. Leaving out the base call would leave
    // session null.
    void SetUp() override {
        QDir(root.driveC()).mkpath(QStringLiteral("SETUP"));
        testsupport::writeAll(root.driveC() + QStringLiteral("/SETUP/A.TXT"), QByteArray(1500, 'a'));
        testsupport::writeAll(root.driveC() + QStringLiteral("/SETUP/B.TXT"), QByteArray(1500, 'b'));
        for (const int number : {1, 2}) {
            // The widths differ, 10 and 20 pixels, so that the size of the picture window tells
            // which picture is showing.
            QImage image(10 * number, 5, QImage::Format_RGB32);
            image.fill(Qt::darkGreen);
            // This local path hides the member of the same name until the end of the loop body.
            const QString copy = root.tempDir() + QStringLiteral("/bmp%1.tmp").arg(number);
            testsupport::writeAll(copy, windowstest::rgbBitmap(image).bytes());
            environment.pictureCopies.append({copy, QStringLiteral("C:\\SETUP\\%1.bmp").arg(number)});
        }
        MainWindowFlowFixture::SetUp();
        copy = std::make_unique<HostCopyProcess>(*session, drives, ui);
        pictures = std::make_unique<QtPictureShow>(environment.pictureCopies, ui);
        copy->engine().setPictureWindow(*pictures);
    }
    // Finds the window by object name whether or not it is visible; null means that it no longer
    // exists or was never made.
    static QWidget* pictureWindow() {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->objectName() == QLatin1String("OstrelPictures"))
                return widget;
        return nullptr;
    }
};

// Runs act on the next message dialog, however many message pumps come before it.
void whenDialogOpens(std::function<void(QDialog&)> act) {
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, act = std::move(act)] {
        if (QDialog* dialog = windowstest::openMessageDialog()) {
            // Stopped before act runs, so that the dialog still being open, or an event loop
            // nested in act, cannot make the timer run act twice. deleteLater leaves the timer,
            // and the function held by its connection, alive until this call is over.
            timer->deleteLater();
            timer->stop();
            act(*dialog);
        }
    });
    timer->start(1);
}

// Install pressed by the given means; the disk prompt answered Cancel, the abort notice OK.
void abortAtTheDiskPrompt(const std::function<void()>& press) {
    SeenDialog aborted;
    // The question may come a while after the press: Alt+I clicks once the button shows down.
    whenDialogOpens([&](QDialog& create) {
        // Each waiter is started before the click that leads to its dialog: create is answered
        // Yes, then the disk prompt Cancel, then the abort notice OK.
        whenDialogOpens([&](QDialog& disk) {
            windowstest::onNextDialog([](QDialog& d) { windowstest::clickButton(d, ResultOk); }, &aborted);
            windowstest::clickButton(disk, ResultCancel);
        });
        windowstest::clickButton(create, ResultYes);
    });
    press();
    EXPECT_TRUE(aborted.text.startsWith(QStringLiteral("Process aborted.")));
}

TEST_F(PictureCopyFixture, CancelAtTheDiskPromptBringsTheMainWindowBackWithTheKeys) {
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    auto* install = window->findChild<QPushButton*>(QStringLiteral("InstallButton"));
    auto* destination = window->findChild<QLineEdit*>(QStringLiteral("DestinationEdit"));
    const struct {
        const char* name;
        std::function<void()> press;
    } ways[] = {
        {"mouse", [&] { QTest::mouseClick(install, Qt::LeftButton); }},
        // Typed into the field, then Alt+I: the keys come back to Install, as after the mouse.
        {"Alt+I",
         [&] {
             destination->setFocus();
             QTest::keyClick(destination, Qt::Key_I, Qt::AltModifier);
             QTest::qWait(250); // the click comes once the button has shown itself down
         }},
    };
    for (const auto& way : ways) {
        // Both rounds start with the keys on Install, so the second does not depend on where the
        // first left them.
        install->setFocus();
        // The first letter of the name gives each round its own directory, c:\kalvora\m and
        // c:\kalvora\A. The question about creating it therefore comes up in both, whatever the
        // first round left on disk.
        typeDestination(QStringLiteral("c:\\kalvora\\") + QLatin1String(way.name).left(1));
        abortAtTheDiskPrompt(way.press);
        EXPECT_EQ(ui.statusDialog(), nullptr) << way.name;
        EXPECT_TRUE(window->isVisible()) << way.name;
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get())) << way.name;
        EXPECT_EQ(QApplication::activeWindow(), window.get()) << way.name;
        // On Install, so that Space does not tick an option instead of installing again.
        EXPECT_EQ(QApplication::focusWidget(), install) << way.name;
    }
}

TEST_F(PictureCopyFixture, PicturesFollowTheCopy) {
    typeDestination(QStringLiteral("c:\\kalvora"));
    QSize atSecondDisk;
    bool shownAtSecondDisk = false;
    // Starts as true so that the test fails if the completion dialog is never reached.
    bool windowAtCompletion = true;
    SeenDialog first;
    windowstest::onNextDialog(
        [&](QDialog& create) {
            whenDialogOpens([&](QDialog& disk) {
                // Hides the fixture's window: here the name means the picture window, which may be
                // null, hence the checks before it is used.
                QWidget* window = pictureWindow();
                shownAtSecondDisk = window && window->isVisible();
                atSecondDisk = window ? window->size() : QSize();
                whenDialogOpens([&](QDialog& done) {
                    windowAtCompletion = pictureWindow() != nullptr;
                    windowstest::clickButton(done, ResultOk);
                });
                windowstest::clickButton(disk, ResultOk);
            });
            windowstest::clickButton(create, ResultYes);
        },
        &first);
    pressInstall();
    EXPECT_TRUE(first.text.startsWith(QStringLiteral("Directory does not exist.")));
    EXPECT_TRUE(shownAtSecondDisk);
    // The first picture is 10 x 5 and the window is two pixels larger each way. With the second
    // picture, 20 pixels wide, it would be 22 across.
    EXPECT_EQ(atSecondDisk, QSize(12, 7));
    EXPECT_FALSE(windowAtCompletion);
    // The copy must get through without a single message from the host's boxes; the scripted
    // services would have recorded it.
    EXPECT_TRUE(boxes.messages().isEmpty());
    EXPECT_EQ(testsupport::readAll(root.driveC() + QStringLiteral("/KALVORA/B.TXT")).size(), 1500);
}

} // namespace
