// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop backdrop and the copy's picture window on pictures the tests make: stretched
// and centred backdrops, the caption, missing and damaged pictures, repeated requests, and
// both windows following the minimized status dialog and main window.
#include "BitmapBytes.h"
#include "QtPrinters.h"
#include "WindowsUi.h"

#include "installer/core/FormatText.h"
#include "installer/windows/DesktopWindow.h"
#include "installer/windows/PictureShowWindow.h"
#include "installer/windows/PlaceWindow.h"
#include "installer/windows/QtPictureShow.h"
#include "installer/windows/StatusDialog.h"
#include "installer/windows/StretchImage.h"
#include "support/TempDriveRoot.h"

#include <QAccessible>
#include <QApplication>
#include <QScreen>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace installer;

// Checks image scaling first, then drives the backdrop window and the picture window with small
// bitmaps that a fixture writes into a temporary directory. Each picture is given as two paths:
// the file to read and the disk name to put into error texts. The window tests pass the fixture's
// ui to both windows and read the recorded error boxes back through messages(). The last two tests
// link the windows to the status dialog or the main window and pump the event loop before checking
// visibility, since state changes and posted requests take effect there.
TEST(StretchImage, ShrinkingCombinesByModeAndGrowingRepeats) {
    QImage stripes(2, 1, QImage::Format_RGB32);
    stripes.setPixel(0, 0, qRgb(0, 0, 0));
    stripes.setPixel(1, 0, qRgb(255, 255, 255));
    struct Case {
        StretchMode mode;
        QRgb kept;
    };
    // Two source pixels fall on one target pixel, so the mode decides the result: with black and
    // white, BlackOnWhite keeps the black, WhiteOnBlack the white, and ColourOnColour the black
    // left pixel.
    for (const Case& c : {Case{StretchMode::BlackOnWhite, qRgb(0, 0, 0)},
                          Case{StretchMode::WhiteOnBlack, qRgb(255, 255, 255)},
                          Case{StretchMode::ColourOnColour, qRgb(0, 0, 0)}}) {
        SCOPED_TRACE(int(c.mode));
        EXPECT_EQ(stretchImage(stripes, QSize(1, 1), c.mode).pixel(0, 0), c.kept);
        // Growing from 2 to 4 columns gives each source column two target columns: x = 1 comes
        // from 1 * 2 / 4 = 0, black, and x = 2 from column 1, white. The single source row fills
        // all three rows.
        const QImage grown = stretchImage(stripes, QSize(4, 3), c.mode);
        EXPECT_EQ(grown.pixel(1, 2), qRgb(0, 0, 0));
        EXPECT_EQ(grown.pixel(2, 0), qRgb(255, 255, 255));
    }
}

class PictureWindowsFixture : public windowstest::WindowsUiFixture {
protected:
    // GoogleTest builds a new fixture for each test, so files of the same name in different tests
    // never meet; the directory is removed with the fixture.
    QTemporaryDir dir;

    // Returns the full path, so a call can stand directly inside a PictureCopy entry.
    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        testsupport::writeAll(path, bytes);
        return path;
    }
    // A picture of one colour, 24 bits.
    static QByteArray plain(QSize size, QRgb colour) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        return windowstest::rgbBitmap(image).bytes();
    }
    // Returns the texts of all boxes recorded so far, oldest first. The list is not cleared
    // between checks, so the sizes expected later in a test include its earlier messages.
    QStringList messages() const {
        QStringList texts;
        // The error box lets long paths wrap anywhere with zero-width spaces.
        for (const platform::Message& m : boxes.messages())
            texts << QString(m.text).remove(QChar(0x200B));
        return texts;
    }
    // Uses the whole screen, not the part left free by panels, because the backdrop covers
    // everything.
    static QSize screenSize() { return QGuiApplication::primaryScreen()->geometry().size(); }
};

TEST_F(PictureWindowsFixture, BackdropModeTwoCoversTheScreenAndModeSevenIsCentredAtItsOwnSize) {
    const QString bitmap = write(QStringLiteral("install.bmp"), plain({40, 30}, qRgb(0, 0, 128)));
    DesktopWindow stretched(DesktopSettings{}, QStringLiteral("Install"), QApplication::font(), 96);
    ASSERT_TRUE(stretched.prepare(2, bitmap, bitmap, ui));
    EXPECT_EQ(stretched.size(), screenSize());
    // The last pixel at the bottom right would not be reached by a 40 x 30 picture drawn
    // unstretched, so its colour proves the stretching.
    EXPECT_EQ(stretched.grab().toImage().pixel(screenSize().width() - 1, screenSize().height() - 1),
              qRgb(0, 0, 128));

    DesktopWindow centred(DesktopSettings{}, QStringLiteral("Install"), QApplication::font(), 96);
    ASSERT_TRUE(centred.prepare(7, bitmap, bitmap, ui));
    EXPECT_EQ(centred.size(), QSize(40, 30));
    // Placement 0 is the centre. The outer frame size is used, so any window frame counts in the
    // centring.
    EXPECT_EQ(centred.pos(), windowPosition(centred.frameGeometry().size(), screenSize(), 0));
    EXPECT_TRUE(boxes.messages().isEmpty());
    // Disabled and refusing focus, the backdrop takes neither clicks nor keys from the installer's
    // own windows.
    EXPECT_FALSE(centred.isEnabled());
    EXPECT_TRUE(centred.windowFlags() & Qt::WindowDoesNotAcceptFocus);
}

TEST_F(PictureWindowsFixture, CaptionTakesItsFontAndColour) {
    const QString bitmap = write(QStringLiteral("install.bmp"), plain({200, 60}, qRgb(0, 0, 0)));
    DesktopSettings settings;
    settings.caption = QStringLiteral("Kalvora && friends");
    settings.fontFace = QStringLiteral("Arial");
    settings.fontPoints = 24;
    settings.bold = true;
    settings.hasFont = true;
    DesktopWindow withFont(settings, QStringLiteral("Install"), QApplication::font(), 96);
    // 24 points at 96 dots per inch are 24 * 96 / 72 = 32 pixels.
    EXPECT_EQ(withFont.captionFont().pixelSize(), 32);
    EXPECT_EQ(withFont.captionFont().weight(), QFont::Bold);
    ASSERT_TRUE(withFont.prepare(7, bitmap, bitmap, ui));
    // The picture is all black, so a white pixel can only come from the caption. One is enough, as
    // smoothed letter edges may be grey.
    const QImage white = withFont.grab().toImage();
    bool sawWhite = false;
    for (int x = 0; x < white.width() && !sawWhite; ++x)
        for (int y = 0; y < white.height() && !sawWhite; ++y)
            sawWhite = white.pixel(x, y) == qRgb(255, 255, 255);
    EXPECT_TRUE(sawWhite);

    // Without face and size: the display's font; black when field 8 says so.
    settings.hasFont = false;
    // A black caption on a black picture must leave every pixel black.
    settings.white = false;
    // The face and the 24 points are still set, but hasFont is false. The passed font has 13
    // points, so equality shows that the settings' font was ignored.
    QFont system = QApplication::font();
    system.setPointSize(13);
    DesktopWindow plainFont(settings, QStringLiteral("Install"), system, 96);
    EXPECT_EQ(plainFont.captionFont(), system);
    ASSERT_TRUE(plainFont.prepare(7, bitmap, bitmap, ui));
    const QImage black = plainFont.grab().toImage();
    for (int x = 0; x < black.width(); ++x)
        for (int y = 0; y < black.height(); ++y)
            ASSERT_EQ(black.pixel(x, y), qRgb(0, 0, 0)) << x << "," << y;
}

TEST_F(PictureWindowsFixture, ScreenReadersSeeTheBackdropAndThePicturesAsWindows) {
    DesktopWindow backdrop(DesktopSettings{}, QStringLiteral("Install"), QApplication::font(), 96);
    PictureShowWindow pictures({}, ui);
    const std::pair<QWidget*, const char*> windows[] = {{&backdrop, "Install"}, {&pictures, "Picture show"}};
    for (const auto& [window, name] : windows) {
        // The lookup may return null, so the assertion has to come before the role and name are
        // read.
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(window);
        ASSERT_NE(accessible, nullptr) << name;
        EXPECT_EQ(accessible->role(), QAccessible::Window) << name;
        EXPECT_EQ(accessible->text(QAccessible::Name), QString::fromLatin1(name));
    }
}

TEST_F(PictureWindowsFixture, AMissingOrDamagedBackdropIsReportedAndLeavesNoPicture) {
    // Only the path is made here; the file does not exist until the second half of the test writes
    // it.
    const QString missing = dir.filePath(QStringLiteral("install.bmp"));
    DesktopWindow desktop(DesktopSettings{}, QStringLiteral("Install"), QApplication::font(), 96);
    EXPECT_FALSE(desktop.prepare(2, missing, QStringLiteral("A:\\install.bmp"), ui));
    EXPECT_FALSE(desktop.isPrepared());
    // A file that cannot be found gives two boxes, 409 and then 414, both with the disk name
    // instead of the temporary path.
    EXPECT_EQ(messages(), (QStringList{formatMessage(409, {"A:\\install.bmp"}),
                                       formatMessage(414, {"A:\\install.bmp"})}));
    EXPECT_EQ(boxes.messages().first().title, QStringLiteral("Install Error"));
    EXPECT_EQ(boxes.messages().first().icon, platform::MessageIcon::Stop);

    // The same path now leads to a file that is cut short. A row of 4 pixels takes 12 bytes and
    // needs no padding, so the 3 bytes removed are real picture data. This adds one box, not two:
    // 2 + 1 = 3.
    write(QStringLiteral("install.bmp"), plain({4, 4}, qRgb(1, 2, 3)).chopped(3));
    EXPECT_FALSE(desktop.prepare(2, missing, QStringLiteral("A:\\install.bmp"), ui));
    EXPECT_EQ(messages().size(), 3);
    EXPECT_EQ(messages().last(), formatMessage(414, {"A:\\install.bmp"}) +
                                     QStringLiteral("\n\n\rThe file ends before the picture does."));
}

TEST_F(PictureWindowsFixture, PicturesReplaceEachOtherAtTheTopAndSkipTheUnreadable) {
    const QList<PictureCopy> copies{
        {write(QStringLiteral("bmp1.tmp"), plain({10, 5}, qRgb(255, 0, 0))), QStringLiteral("A:\\1.BMP")},
        {dir.filePath(QStringLiteral("bmp2.tmp")), QStringLiteral("A:\\2.BMP")}, // missing
        {write(QStringLiteral("bmp3.tmp"), QByteArray("BM not really")), QStringLiteral("A:\\3.BMP")},
        {write(QStringLiteral("bmp4.tmp"), plain({20, 8}, qRgb(0, 255, 0))), QStringLiteral("A:\\4.BMP")}};
    PictureShowWindow window(copies, ui);
    // Pictures are numbered from 1, so this shows the first entry of the list.
    window.showPicture(1);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.size(), QSize(12, 7)); // the picture in a one-pixel frame
    EXPECT_EQ(window.pos(), windowPosition(window.frameGeometry().size(), screenSize(), 2));
    // Pixel (1, 1) is the first one inside the frame.
    EXPECT_EQ(window.grab().toImage().pixel(1, 1), qRgb(255, 0, 0));
    window.showPicture(1); // asked again by the schedule: nothing to do
    // Picture 2 has no file and picture 3 is only 13 bytes long, less than a bitmap file header.
    // Neither may leave the red picture standing, so the window is hidden afterwards.
    window.showPicture(2);
    window.showPicture(3);
    EXPECT_FALSE(window.isVisible());
    // Named as on the disk, not by their copies; a refused one says why.
    EXPECT_EQ(messages(), (QStringList{formatMessage(409, {"A:\\2.BMP"}), formatMessage(414, {"A:\\2.BMP"}),
                                       formatMessage(414, {"A:\\3.BMP"}) +
                                           QStringLiteral("\n\n\rThe file ends before the picture does.")}));
    // Earlier failures must not stop the show: picture 4 still appears, 20 + 2 by 8 + 2.
    window.showPicture(4);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.size(), QSize(22, 10));
    window.showPicture(5); // past the count: never sent, and ignored
    EXPECT_EQ(window.shownPicture(), 4);
    // Still two messages for picture 2 and one for picture 3; the number past the end adds none.
    EXPECT_EQ(messages().size(), 3);
}

TEST_F(PictureWindowsFixture, TheShowIsPostedAndFollowsTheMinimizedStatusDialog) {
    const QList<PictureCopy> copies{
        {write(QStringLiteral("bmp1.tmp"), plain({10, 5}, qRgb(255, 0, 0))), QStringLiteral("A:\\1.BMP")}};
    // The dialog must exist first, because minimizing it is what hides the other windows below.
    ASSERT_TRUE(ui.createStatusDialog());
    const QString bitmap = write(QStringLiteral("install.bmp"), plain({8, 8}, qRgb(0, 0, 0)));
    DesktopWindow desktop(DesktopSettings{}, QStringLiteral("Install"), QApplication::font(), 96);
    ASSERT_TRUE(desktop.prepare(7, bitmap, bitmap, ui));
    desktop.show();
    // This makes the backdrop known to the ui, which then hides and shows it along with the
    // dialog.
    ui.setDesktopWindow(&desktop);

    QtPictureShow show(copies, ui);
    // The window has to be created before a picture is requested.
    show.create();
    show.showPicture(1);
    EXPECT_FALSE(show.window()->isVisible()); // posted, like the old message
    QApplication::processEvents();
    EXPECT_TRUE(show.window()->isVisible());

    ui.statusDialog()->setWindowState(Qt::WindowMinimized);
    QApplication::processEvents();
    EXPECT_FALSE(show.window()->isVisible());
    EXPECT_FALSE(desktop.isVisible());
    ui.statusDialog()->setWindowState(Qt::WindowNoState);
    QApplication::processEvents();
    EXPECT_TRUE(show.window()->isVisible());
    EXPECT_TRUE(desktop.isVisible());

    // The show ends while the status dialog still exists; window() is null from here on.
    show.destroy();
    EXPECT_EQ(show.window(), nullptr);
    ui.destroyStatusDialog();
}

TEST_F(PictureWindowsFixture, TheBackdropFollowsTheMainWindow) {
    QWidget main;
    ui.setMainWindow(&main);
    // No picture is prepared, since only visibility matters here.
    DesktopWindow desktop(DesktopSettings{}, QStringLiteral("Install"), QApplication::font(), 96);
    ui.setDesktopWindow(&desktop);
    main.show();
    desktop.show();
    main.setWindowState(Qt::WindowMinimized);
    QApplication::processEvents();
    EXPECT_FALSE(desktop.isVisible());
    main.setWindowState(Qt::WindowNoState);
    QApplication::processEvents();
    EXPECT_TRUE(desktop.isVisible());
    // Hidden while the processes run, the main window keeps the backdrop up; both come back
    // together after an aborted installation.
    ui.hideMainWindow();
    EXPECT_TRUE(desktop.isVisible());
    // Hidden by hand, so that only showMainWindow() can have brought it back in the next check.
    desktop.hide();
    ui.showMainWindow();
    EXPECT_TRUE(desktop.isVisible());
    EXPECT_TRUE(main.isVisible());
}

} // namespace
