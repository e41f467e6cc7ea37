// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A main window on a private drive root, with recording doubles for every host service:
// tests drive its widgets by objectName and read what it showed and wrote.

#include "mainwin/MainForm.h"
#include "platform/DriveMap.h"
#include "state/AppContext.h"
#include "state/ProgramState.h"
#include "support/FixedClock.h"
#include "support/PdfPrintService.h"
#include "support/RecordingHelpService.h"
#include "support/RecordingTextEditor.h"
#include "support/ScriptedUiServices.h"
#include "support/TempDriveRoot.h"

#include <QAction>
#include <QDialog>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace testsupport {

class MainFormFixture : public ::testing::Test {
protected:
    TempDriveRoot root;
    platform::DriveMap drives{root.root()};
    platform::ScriptedUiServices ui;
    platform::RecordingHelpService help;
    platform::FixedClock clock{QDate(1995, 12, 20)};
    platform::RecordingTextEditor textEditor;
    platform::HostTempFileService tempFiles;
    platform::PdfPrintService print{root.tempDir() + QStringLiteral("/print.pdf")};
    QString iniPath = root.driveC() + QStringLiteral("/WINDOWS/KALVORA3.INI");
    QByteArray starterSettings; // what a missing settings file reads as
    std::unique_ptr<state::AppContext> context;
    std::unique_ptr<state::ProgramState> state;
    std::unique_ptr<mainwin::MainForm> form;

    // Builds the window; write a settings file first to start from it.
    void start() {
        context = std::make_unique<state::AppContext>(
            state::AppContext{ui, help, drives, clock, settings::SettingsFile(iniPath, starterSettings),
                              QStringLiteral("C:\\KALVORA3\\KALVORA3.HLP"), textEditor, tempFiles, print});
        state = std::make_unique<state::ProgramState>(context->settings);
        form = std::make_unique<mainwin::MainForm>(*context, *state);
        form->show();
    }

    void TearDown() override {
        form.reset();
        state.reset();
        context.reset();
    }

    template <typename W> W* find(const char* name, QWidget* in = nullptr) const {
        W* widget = (in ? in : static_cast<QWidget*>(form.get()))->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    QAction* action(const char* name) const { return form->menuAction(QString::fromLatin1(name)); }

    void click(const char* buttonName, QWidget* in = nullptr);
    void setText(const char* lineEditName, const QString& text, QWidget* in = nullptr);
    QString text(const char* lineEditName, QWidget* in = nullptr) const;
    QByteArray ini() const { return readAll(iniPath); }
    // The first column of a prediction grid, below its header row.
    static QStringList rowNames(const QTableWidget* grid);

    // Opens a menu item's window, runs the steps while it is shown modally, and closes it if
    // the steps left it open; tells whether they did.
    bool whileOpen(const char* menuName, const char* windowName, const std::function<void(QDialog&)>& steps);
};

} // namespace testsupport
