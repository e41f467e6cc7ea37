// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/DesktopIdentity.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// An icon theme with one 48-pixel application icon, as the package installs Kalvora's.
class DesktopIdentityTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDir(themes.path()).mkpath(QStringLiteral("hicolor/48x48/apps")));
        QFile index(themes.filePath(QStringLiteral("hicolor/index.theme")));
        ASSERT_TRUE(index.open(QIODevice::WriteOnly));
        // Icons are looked up only in folders that "Directories" lists and a section of the same
        // name describes, so this text must agree with the folder made above and the size of the
        // image below.
        index.write("[Icon Theme]\nName=Hicolor\nDirectories=48x48/apps\n\n"
                    "[48x48/apps]\nSize=48\nContext=Applications\nType=Threshold\n");
        // Closing writes the buffered text out before the theme is first read.
        index.close();
        QImage image(48, 48, QImage::Format_ARGB32);
        image.fill(Qt::darkGreen);
        ASSERT_TRUE(image.save(themes.filePath(QStringLiteral("hicolor/48x48/apps/org.example.Runner.png"))));
        // Only the temporary folder is searched, so themes installed on the host do not supply the
        // icon.
        QIcon::setThemeSearchPaths({themes.path()});
        QIcon::setThemeName(QStringLiteral("hicolor"));
    }
    // These settings belong to the whole process: left as they are, later tests would look for
    // icons in a folder deleted with the fixture.
    void TearDown() override {
        QIcon::setThemeSearchPaths(searchPaths);
        QIcon::setThemeName(themeName);
        QApplication::setWindowIcon(windowIcon);
        QGuiApplication::setDesktopFileName(desktopFileName);
    }

    QTemporaryDir themes;
    // The initialisers run when the fixture is constructed, before SetUp changes anything, so
    // these hold the values TearDown puts back. A setting that SetUp or a test changes in addition
    // needs its own copy here.
    const QStringList searchPaths = QIcon::themeSearchPaths();
    const QString themeName = QIcon::themeName();
    const QIcon windowIcon = QApplication::windowIcon();
    const QString desktopFileName = QGuiApplication::desktopFileName();
};

// Every window of the program shows the menu entry's icon, and the desktop can tell which
// entry the running program belongs to.
TEST_F(DesktopIdentityTest, WindowsShowTheEntrysIconFromTheTheme) {
    platform::UseDesktopIdentity(QStringLiteral("org.example.Runner"));
    EXPECT_EQ(QGuiApplication::desktopFileName(), QStringLiteral("org.example.Runner"));
    const QIcon icon = QApplication::windowIcon();
    ASSERT_FALSE(icon.isNull());
    // The image is one plain colour, so its middle pixel is enough to tell the theme's icon from
    // some other one.
    EXPECT_EQ(icon.pixmap(QSize(48, 48)).toImage().pixelColor(24, 24), QColor(Qt::darkGreen));
}

} // namespace
