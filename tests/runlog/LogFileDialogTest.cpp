// SPDX-License-Identifier: GPL-3.0-or-later
// The host's save dialog as the log's file dialog: it starts at the log, shows the filter texts
// as written, and hands back the chosen name and its DOS directory.
#include "platform/widgets/QtUiServices.h"

#include "runlog/RunLog.h"
#include "support/TempDriveRoot.h"
#include "support/TestScope.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

using testsupport::writeAll;

class LogFileDialogTest : public ::testing::Test {
protected:
    testsupport::TempDriveRoot root;
    platform::DriveMap drives{root.root()};
    platform::QtUiServices ui{drives};

    // Asks with the log's request and lets the steps work the dialog once it is shown.
    std::optional<platform::SaveFileAnswer> ask(const settings::LogSettings& log,
                                                const std::function<void(QFileDialog&)>& steps) {
        QTimer::singleShot(0, testsupport::testScope(), [&steps] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            steps(*dialog);
            if (dialog->isVisible())
                dialog->reject();
        });
        return ui.askSaveFile(runlog::LogFileRequest(log));
    }
};

TEST_F(LogFileDialogTest, StartsAtTheLogWithTheTitleAndTheFilterTexts) {
    QDir().mkpath(root.driveC() + QStringLiteral("/KALVORA"));
    writeAll(root.driveC() + QStringLiteral("/KALVORA/RUNLOG.TXT"), "line\r\n");
    QString title;
    QStringList filters;
    QString folder;
    QStringList selected;
    bool saving = false;
    bool asksBeforeOverwriting = true;
    const auto answer = ask(settings::LogSettings(), [&](QFileDialog& dialog) {
        title = dialog.windowTitle();
        filters = dialog.nameFilters();
        folder = dialog.directory().absolutePath();
        selected = dialog.selectedFiles();
        saving = dialog.acceptMode() == QFileDialog::AcceptSave;
        asksBeforeOverwriting = !dialog.testOption(QFileDialog::DontConfirmOverwrite);
    });
    EXPECT_FALSE(answer.has_value());
    EXPECT_EQ(title, QStringLiteral("Update Running Log File"));
    // Each description once, with its patterns; Qt folds the runs of blanks in what it shows.
    EXPECT_EQ(filters,
              QStringList({QStringLiteral("Text Files (*.txt)"), QStringLiteral("Log Files (*.log)"),
                           QStringLiteral("Data Files (*.dat)"), QStringLiteral("All Files (*.*)")}));
    EXPECT_EQ(folder, root.driveC() + QStringLiteral("/KALVORA"));
    EXPECT_EQ(selected, QStringList({root.driveC() + QStringLiteral("/KALVORA/RUNLOG.TXT")}));
    EXPECT_TRUE(saving);
    EXPECT_FALSE(asksBeforeOverwriting);
}

TEST_F(LogFileDialogTest, AFolderNotYetCreatedStartsAtItsNearestParent) {
    QString folder;
    ask(settings::LogSettings(), [&](QFileDialog& dialog) { folder = dialog.directory().absolutePath(); });
    EXPECT_EQ(folder, root.driveC());
}

TEST_F(LogFileDialogTest, AnExistingFileIsChosenWithoutAQuestion) {
    QDir().mkpath(root.driveC() + QStringLiteral("/DATA/RUNS"));
    const QString chosen = root.driveC() + QStringLiteral("/DATA/RUNS/TRAINING.LOG");
    writeAll(chosen, "earlier line\r\n");
    bool asked = false;
    const auto answer = ask(settings::LogSettings(), [&](QFileDialog& dialog) {
        dialog.selectFile(chosen);
        // A question about replacing the file would run modally inside accept(): answer it No.
        QTimer::singleShot(0, testsupport::testScope(), [&asked] {
            if (auto* question = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                asked = true;
                question->done(QMessageBox::No);
            }
        });
        static_cast<QDialog&>(dialog).accept(); // QFileDialog::accept, as the Save button does
    });
    EXPECT_FALSE(asked);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->fileName, QStringLiteral("TRAINING.LOG"));
    EXPECT_EQ(answer->directory, QStringLiteral("C:\\DATA\\RUNS"));
}

} // namespace
