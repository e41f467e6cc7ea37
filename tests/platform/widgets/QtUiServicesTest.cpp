// SPDX-License-Identifier: GPL-3.0-or-later
// The file dialogs as the user meets them: they start in the requested folder, F1 in them opens
// the help of what they ask for, and their answers come back as the caller expects.
#include "platform/widgets/QtUiServices.h"
#include "platform/widgets/HelpKeyFilter.h"
#include "support/TempDriveRoot.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

class QtUiServicesTest : public ::testing::Test {
protected:
    testsupport::TempDriveRoot root;
    platform::DriveMap drives{root.root()};
    platform::QtUiServices ui{drives};

    // Runs the steps on the file dialog once it is shown, then answers it.
    static void whenShown(const std::function<void(QFileDialog&)>& steps) {
        QTimer::singleShot(0, [steps] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            steps(*dialog);
        });
    }
};

TEST_F(QtUiServicesTest, FileDialogsCarryTheirRequestsHelpContext) {
    QDir().mkpath(root.driveC() + QStringLiteral("/RUNS"));
    testsupport::writeAll(root.driveC() + QStringLiteral("/RUNS/MORNING.GPX"), "<gpx/>");
    int context = -1;
    QString folder;
    whenShown([&](QFileDialog& dialog) {
        context = platform::helpContextOf(&dialog);
        folder = dialog.directory().absolutePath();
        dialog.selectFile(QStringLiteral("MORNING.GPX"));
        static_cast<QDialog&>(dialog).accept(); // Open, as the user presses it
    });
    const QStringList chosen = ui.askOpenFiles({QStringLiteral("Import Run"),
                                                QStringLiteral("All Files (*.*)|*.*"),
                                                QStringLiteral("C:\\RUNS"),
                                                false,
                                                7010,
                                                {}})
                                   .files;
    EXPECT_EQ(context, 7010);
    EXPECT_EQ(folder, QDir(root.driveC() + QStringLiteral("/RUNS")).absolutePath());
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_TRUE(chosen.front().endsWith(QLatin1String("/RUNS/MORNING.GPX"))) << chosen.front().toStdString();

    whenShown([&](QFileDialog& dialog) {
        context = platform::helpContextOf(&dialog);
        EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
        dialog.reject();
    });
    EXPECT_FALSE(
        ui.askSaveFile({QStringLiteral("Export Log as CSV"), QStringLiteral("CSV Files (*.csv)|*.csv"),
                        QStringLiteral("C:\\RUNS"), QStringLiteral("RUNLOG.CSV"), 7060}));
    EXPECT_EQ(context, 7060);

    // Without a context of its own, F1 in the dialog falls back to its owner's.
    QWidget owner;
    platform::setHelpContext(&owner, 100);
    whenShown([&](QFileDialog& dialog) {
        context = platform::helpContextOf(&dialog);
        dialog.reject();
    });
    ui.askOpenFiles(
        {QStringLiteral("Open"), QStringLiteral("All Files (*.*)|*.*"), QStringLiteral("C:\\"), true, 0, {}},
        &owner);
    EXPECT_EQ(context, 100);
}

// A request's option is a check box in the dialog; its state comes back with the files.
TEST_F(QtUiServicesTest, AnOpenDialogsOptionIsACheckBox) {
    QDir().mkpath(root.driveC() + QStringLiteral("/RUNS"));
    testsupport::writeAll(root.driveC() + QStringLiteral("/RUNS/RIDE.FIT"), "x");
    for (const bool tick : {false, true}) {
        QString caption;
        whenShown([&](QFileDialog& dialog) {
            auto* option = dialog.findChild<QCheckBox*>(QStringLiteral("OpenFilesOption"));
            ASSERT_NE(option, nullptr);
            caption = option->text();
            option->setChecked(tick);
            dialog.selectFile(QStringLiteral("RIDE.FIT"));
            static_cast<QDialog&>(dialog).accept();
        });
        const platform::OpenFilesAnswer answer =
            ui.askOpenFiles({QStringLiteral("Import Runs into Log"), QStringLiteral("All Files (*.*)|*.*"),
                             QStringLiteral("C:\\RUNS"), true, 0, QStringLiteral("Also &other sports")});
        EXPECT_EQ(caption, QStringLiteral("Also &other sports"));
        EXPECT_EQ(answer.files.size(), 1);
        EXPECT_EQ(answer.optionChecked, tick);
    }
}

} // namespace
