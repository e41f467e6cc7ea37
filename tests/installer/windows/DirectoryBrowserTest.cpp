// SPDX-License-Identifier: GPL-3.0-or-later
// The directory browser on a drive root the tests set up: the entries of a path with their
// levels, kinds and indentation, going up and down by double-click and Space, drives that
// cannot be entered, a typed new directory, and the current drive and directory it leaves.
#include "QtPrinters.h"
#include "WindowsUi.h"

#include "installer/windows/BrowserEntryDelegate.h"
#include "installer/windows/DirectoryBrowser.h"
#include "installer/windows/DirectoryBrowserModel.h"
#include "platform/DriveMap.h"
#include "support/FixedVolumeService.h"
#include "support/TempDriveRoot.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace installer;

// C:\WINDOWS\SYSTEM with two subdirectories, a hidden one and a file; D: a removable drive
// without a medium, E: one with a disk in it, N: a network drive, F: a fixed drive whose
// folder is missing.
class BrowserFixture : public windowstest::WindowsUiFixture {
protected:
    // The order of these members matters: they are constructed from top to bottom, root has to
    // exist before makeRoot() fills it, and the model is built on drives and volumes. Destruction
    // runs the other way, so the model goes before what it was given.
    testsupport::TempDriveRoot root;
    testsupport::FixedVolumeService volumes;
    platform::DriveMap drives{makeRoot(root)};
    DirectoryBrowserModel model{drives, volumes};

    // Runs while drives is being initialised, so it is static and works on its parameter alone.
    // The folders and drives.ini are on disk before the DriveMap is constructed from the path
    // returned here.
    static QString makeRoot(const testsupport::TempDriveRoot& root) {
        QDir c(root.driveC());
        for (const char* dir :
             {"WINDOWS/SYSTEM/Fonts", "WINDOWS/SYSTEM/color", "WINDOWS/SYSTEM/.cache", "KALVORA"})
            c.mkpath(QString::fromLatin1(dir));
        // A plain file among the subdirectories; the entry lists expected below leave it out, as
        // they do .cache.
        testsupport::writeAll(root.driveC() + QStringLiteral("/WINDOWS/SYSTEM/setup.ini"), "x");
        // An existing but empty folder is how a removable drive without a medium is set up;
        // floppy-full has DATA in it and so counts as having a disk.
        QDir(root.root()).mkpath(QStringLiteral("floppy-empty"));
        QDir(root.root()).mkpath(QStringLiteral("floppy-full/DATA"));
        QDir(root.root()).mkpath(QStringLiteral("share"));
        testsupport::writeAll(root.root() + QStringLiteral("/drives.ini"),
                              "[Drives]\nD=floppy-empty,removable\nE=floppy-full,removable\n"
                              "F=missing\nN=share,remote\n");
        return root.root();
    }

    void SetUp() override {
        // Volumes are keyed by the folder behind a drive, not by its letter. C: gets a label, N: a
        // network name, and the other drives have no record at all.
        volumes.volumes.insert(root.driveC(), {QStringLiteral("SYSTEM DISK"), false, {}});
        volumes.volumes.insert(root.root() + QStringLiteral("/share"),
                               {{}, true, QStringLiteral("//Server/Runs")});
        // The letter and the path on that drive are passed apart. Tests start in C:\WINDOWS\SYSTEM
        // unless they set something else.
        drives.setCurrentDirectory(u'C', QStringLiteral("\\WINDOWS\\SYSTEM"));
    }

    // The dialog works on the fixture's own drives, so a directory change made in the window can
    // be read from model once it has closed.
    BrowserServices services() { return {resources, drives, volumes}; }

    // Opens a browser; act runs once it is up and must end it.
    int browse(const std::function<void(QDialog&)>& act, QString* path = nullptr,
               const QString& text = QStringLiteral("Pick one.")) {
        // Scheduled before BrowseDirectory(), which does not return until the dialog ends; the
        // timer fires inside the dialog's event loop. The return after act keeps it from running
        // for a second window and from reaching the failure below.
        QTimer::singleShot(0, [act] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (widget->objectName() == QLatin1String("OstrelBrowse") && widget->isVisible()) {
                    act(*qobject_cast<QDialog*>(widget));
                    return;
                }
            }
            ADD_FAILURE() << "no browser is open";
        });
        // Takes the chosen path when the caller does not ask for it.
        QString ignored;
        // The result is 1 when a path was chosen, 2 for the button Button2 and 0 when the window
        // was just closed. 1500 is the help context that the help test looks for.
        return BrowseDirectory(nullptr, text, QStringLiteral("Select Directory"), path ? *path : ignored,
                               1500, services());
    }
};

struct EntryRow {
    const char* text;
    int level;
    DirectoryKind kind;
};

void expectEntries(const QList<DirectoryEntry>& entries, const std::vector<EntryRow>& expected) {
    // A fatal failure leaves this helper, not the test that called it. It is fatal so that the
    // loop below cannot index past the end of a shorter list.
    ASSERT_EQ(entries.size(), qsizetype(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "row " << i);
        EXPECT_EQ(entries[i].text, QString::fromLatin1(expected[i].text));
        EXPECT_EQ(entries[i].level, expected[i].level);
        EXPECT_EQ(entries[i].kind, expected[i].kind);
        // The item data packs the kind into the upper 16 bits and the level into the lower 16.
        EXPECT_EQ(entries[i].itemData(),
                  std::uint32_t(expected[i].kind) << 16 | std::uint32_t(expected[i].level));
    }
}

TEST_F(BrowserFixture, SystemDirectoryShowsItsPathThenItsSubdirectories) {
    EXPECT_EQ(model.currentDirectory(), QStringLiteral("C:\\WINDOWS\\SYSTEM"));
    const QList<DirectoryEntry> entries = model.directoryEntries(model.currentDirectory());
    // The path comes first, one row per part with its depth as level, then the subdirectories in
    // alphabetical order one level below the current directory. Names are shown in lower case
    // whatever their case on disk: Fonts becomes fonts.
    expectEntries(entries, {{"c:\\", 0, DirectoryKind::OnPath},
                            {"windows", 1, DirectoryKind::OnPath},
                            {"system", 2, DirectoryKind::Current},
                            {"color", 3, DirectoryKind::Subdirectory},
                            {"fonts", 3, DirectoryKind::Subdirectory}});
    // Row 1 is windows, the parent of the current directory in row 2, so the list can be scrolled
    // with one row of context above the current one.
    EXPECT_EQ(DirectoryBrowserModel::topRow(entries), 1);
}

TEST_F(BrowserFixture, ARootShowsOneEntry) {
    // Puts E: at its root, so that "E:" without a backslash can mean nothing but the root.
    drives.setCurrentDirectory(u'E', QStringLiteral("\\"));
    for (const char* path : {"E:\\", "E:", "e:\\"}) {
        SCOPED_TRACE(path);
        expectEntries(model.directoryEntries(QString::fromLatin1(path)),
                      {{"e:\\", 0, DirectoryKind::Current}, {"data", 1, DirectoryKind::Subdirectory}});
    }
    // A directory without subdirectories yields just the rows of its path.
    expectEntries(model.directoryEntries(QStringLiteral("C:\\KALVORA")),
                  {{"c:\\", 0, DirectoryKind::OnPath}, {"kalvora", 1, DirectoryKind::Current}});
}

TEST_F(BrowserFixture, DoubleClicksGoUpAndDownAndTheCurrentOneDoesNothing) {
    struct Case {
        int row;
        bool changes;
        const char* after;
    };
    // Rows 0 and 1 lie on the path and go up, row 2 is the current directory, rows 3 and 4 go
    // down. The list has five entries, so row 5 is one past the end and must be refused like row
    // 2, leaving the directory as it was.
    const Case cases[] = {
        {0, true, "C:\\"},
        {1, true, "C:\\WINDOWS"},
        {2, false, "C:\\WINDOWS\\SYSTEM"},
        {3, true, "C:\\WINDOWS\\SYSTEM\\COLOR"},
        {4, true, "C:\\WINDOWS\\SYSTEM\\FONTS"},
        {5, false, "C:\\WINDOWS\\SYSTEM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        // The case before may have moved away, so each one starts again from the directory the row
        // numbers refer to.
        drives.setCurrentDirectory(u'C', QStringLiteral("\\WINDOWS\\SYSTEM"));
        EXPECT_EQ(model.enter(model.directoryEntries(model.currentDirectory()), c.row), c.changes);
        EXPECT_EQ(model.currentDirectory(), QString::fromLatin1(c.after));
    }
}

TEST_F(BrowserFixture, DirectoriesThatCannotBeEnteredChangeNothing) {
    QList<DirectoryEntry> entries = model.directoryEntries(model.currentDirectory());
    // The entries were read before the folder goes, so row 3 still names color: enter() has to
    // notice on its own that the directory no longer exists.
    QDir(root.driveC()).rmdir(QStringLiteral("WINDOWS/SYSTEM/color"));
    EXPECT_FALSE(model.enter(entries, 3));
    EXPECT_EQ(model.currentDirectory(), QStringLiteral("C:\\WINDOWS\\SYSTEM"));

    // A path the edit field could not hold whole is not entered either.
    const QString deep = QStringLiteral("\\WINDOWS\\SYSTEM\\FONTS\\") + QString(40, u'x');
    // Created as Fonts but addressed as FONTS in deep: a drive path finds its folder regardless of
    // case. With "C:" in front, deep has 22 + 40 + 2 = 64 characters, and entering yy would make
    // it 67.
    QDir(root.driveC())
        .mkpath(QStringLiteral("WINDOWS/SYSTEM/Fonts/") + QString(40, u'x') + QStringLiteral("/yy"));
    drives.setCurrentDirectory(u'C', deep);
    entries = model.directoryEntries(model.currentDirectory());
    // Makes sure that the last row really is yy; otherwise the refusal below could come from a
    // wrong row instead of the length.
    ASSERT_EQ(entries.last().text, QStringLiteral("yy"));
    EXPECT_FALSE(model.enter(entries, int(entries.size()) - 1));
    EXPECT_EQ(model.currentDirectory(), QStringLiteral("C:") + deep.toUpper());
}

TEST_F(BrowserFixture, DrivesShowTheirKindsLabelsAndNetworkNames) {
    struct DriveRow {
        char letter;
        const char* text;
        DriveKindCode kind;
    };
    // The text is the letter, a colon and two spaces, then the label or network name in lower
    // case, or nothing where no volume is recorded. F: is listed although its folder is missing,
    // and Z: although makeRoot() does not write it to drives.ini.
    const DriveRow expected[] = {
        {'C', "c:  system disk", DriveKindCode::Fixed},    {'D', "d:  ", DriveKindCode::Removable},
        {'E', "e:  ", DriveKindCode::Removable},           {'F', "f:  ", DriveKindCode::Fixed},
        {'N', "n:  //server/runs", DriveKindCode::Remote}, {'Z', "z:  ", DriveKindCode::Fixed},
    };
    const QList<DriveEntry> entries = model.driveEntries();
    ASSERT_EQ(entries.size(), qsizetype(std::size(expected)));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].letter);
        EXPECT_EQ(entries[i].letter, QChar(expected[i].letter));
        EXPECT_EQ(entries[i].text, QString::fromLatin1(expected[i].text));
        EXPECT_EQ(entries[i].kind, expected[i].kind);
        // Kind in the upper half, the letter counted from A in the lower: C: is 2.
        EXPECT_EQ(entries[i].itemData(),
                  std::uint32_t(expected[i].kind) << 16 | std::uint32_t(expected[i].letter - 'A'));
    }
}

TEST_F(BrowserFixture, DrivesThatCannotBeEnteredLeaveTheCurrentOne) {
    // Each refusal must leave both the drive and its directory alone, which the check after the
    // three calls shows for all of them together.
    EXPECT_FALSE(model.changeDrive(u'D')); // removable, no medium
    EXPECT_FALSE(model.changeDrive(u'F')); // its folder is missing
    EXPECT_FALSE(model.changeDrive(u'Q')); // not mapped
    EXPECT_EQ(model.currentDirectory(), QStringLiteral("C:\\WINDOWS\\SYSTEM"));
    // A drive whose directory has not been set is entered at its root.
    EXPECT_TRUE(model.changeDrive(u'E'));
    EXPECT_EQ(model.currentDirectory(), QStringLiteral("E:\\"));
    // Back on C:, its own current directory is where it was.
    EXPECT_TRUE(model.changeDrive(u'C'));
    EXPECT_EQ(model.currentDirectory(), QStringLiteral("C:\\WINDOWS\\SYSTEM"));
    // One removed meanwhile leaves the drive at its root.
    drives.setCurrentDirectory(u'E', QStringLiteral("\\DATA"));
    // Takes away the directory that E: was just set to, so changeDrive() has to fall back to the
    // root instead of failing.
    QDir(root.root()).rmdir(QStringLiteral("floppy-full/DATA"));
    // Without DATA the folder would be empty, and an empty removable drive counts as having no
    // medium. The file keeps the disk "in", so that just the missing directory is tested.
    testsupport::writeAll(root.root() + QStringLiteral("/floppy-full/file"), "x");
    EXPECT_TRUE(model.changeDrive(u'E'));
    EXPECT_EQ(model.currentDirectory(), QStringLiteral("E:\\"));
}

TEST_F(BrowserFixture, WindowStartsAtTheCurrentDirectoryWithItsTree) {
    // A path passed in must neither decide where the browser starts nor be overwritten when it is
    // cancelled; the last two checks of this test rely on this value.
    QString path = QStringLiteral("D:\\IGNORED");
    const int result = browse(
        [](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Select Directory"));
            EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("BrowseText"))->text(),
                      QStringLiteral("Pick one."));
            EXPECT_EQ(d.findChild<QLineEdit*>(QStringLiteral("SelectedEdit"))->text(),
                      QStringLiteral("C:\\WINDOWS\\SYSTEM"));
            auto* list = d.findChild<QListWidget*>(QStringLiteral("DirectoryList"));
            QStringList texts;
            QList<int> indents;
            for (int i = 0; i < list->count(); ++i) {
                texts << list->item(i)->text();
                indents << list->item(i)->data(EntryIndentRole).toInt();
            }
            EXPECT_EQ(texts, (QStringList{"c:\\", "windows", "system", "color", "fonts"}));
            // The indent is 4 × (level + 1): 4 for the root at level 0, 12 for system at level 2
            // and 16 for both subdirectories at level 3.
            EXPECT_EQ(indents, (QList<int>{4, 8, 12, 16, 16}));
            // The current directory is selected, not the first row or the top row.
            EXPECT_EQ(list->currentRow(), 2);
            auto* driveList = d.findChild<QComboBox*>(QStringLiteral("DriveList"));
            EXPECT_EQ(driveList->currentText(), QStringLiteral("c:  system disk"));
            // 3, the kind of a fixed drive, in the upper half and 2, the index of C, in the lower.
            EXPECT_EQ(driveList->itemData(0, EntryDataRole).toUInt(), 0x00030002u);
            for (QWidget* control : d.findChildren<QWidget*>()) {
                // Looks at the controls that Tab can reach and that are shown. Each needs an
                // accessible name, since a screen reader would otherwise announce the control
                // without saying what it is for.
                if (!(control->focusPolicy() & Qt::TabFocus) || !control->isVisible())
                    continue;
                QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
                EXPECT_FALSE(accessible->text(QAccessible::Name).trimmed().isEmpty())
                    << control->metaObject()->className();
            }
            d.findChild<QPushButton*>(QStringLiteral("Button2"))->click();
        },
        &path);
    EXPECT_EQ(result, 2);
    EXPECT_EQ(path, QStringLiteral("D:\\IGNORED"));
}

TEST_F(BrowserFixture, DoubleClickAndSpaceMoveAndTheDirectoryStaysAfterClosing) {
    QString path;
    const int result = browse(
        [](QDialog& d) {
            auto* list = d.findChild<QListWidget*>(QStringLiteral("DirectoryList"));
            auto* edit = d.findChild<QLineEdit*>(QStringLiteral("SelectedEdit"));
            // The row's rectangle is looked up at each call because entering a directory refills
            // the list. It is in viewport coordinates, so the events go to the viewport and not to
            // the list itself.
            const auto doubleClick = [list](int row) {
                const QRect r = list->visualItemRect(list->item(row));
                // The view takes a double-click only on the entry its press selected.
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
                QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, r.center());
            };
            doubleClick(1); // windows
            EXPECT_EQ(edit->text(), QStringLiteral("C:\\WINDOWS"));
            // In C:\WINDOWS the rows are c:\, windows and system; the siblings of windows are not
            // shown.
            ASSERT_EQ(list->count(), 3);
            EXPECT_EQ(list->item(2)->text(), QStringLiteral("system"));
            // Row 1 is windows again, but now as the current directory, so the double-click
            // changes nothing.
            doubleClick(1); // the current directory itself
            EXPECT_EQ(edit->text(), QStringLiteral("C:\\WINDOWS"));
            list->setFocus();
            list->setCurrentRow(2);
            QTest::keyClick(list, Qt::Key_Space); // into system
            EXPECT_EQ(edit->text(), QStringLiteral("C:\\WINDOWS\\SYSTEM"));
            list->setCurrentRow(0);
            QTest::keyClick(list, Qt::Key_Space); // up to the root
            EXPECT_EQ(edit->text(), QStringLiteral("C:\\"));
            // At the root the rows are c:\, kalvora and windows, so Space on row 1 enters KALVORA,
            // the directory expected at the end.
            list->setCurrentRow(1);
            QTest::keyClick(list, Qt::Key_Space);
            d.close();
        },
        &path);
    // Closing the window returns 0 and leaves path untouched, yet the moves made in it are not
    // undone: the drive stays where the last one led.
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(path.isEmpty());
    EXPECT_EQ(model.currentDirectory(), QStringLiteral("C:\\KALVORA"));
}

// By keys alone: Backspace goes up a level (and stops at the root), a typed letter selects the
// entry it begins, Return takes the path the field shows.
TEST_F(BrowserFixture, TheKeyboardAloneGoesUpFindsAnEntryAndChooses) {
    QString path;
    const int result = browse(
        [](QDialog& d) {
            auto* list = d.findChild<QListWidget*>(QStringLiteral("DirectoryList"));
            auto* edit = d.findChild<QLineEdit*>(QStringLiteral("SelectedEdit"));
            list->setFocus();
            // From C:\WINDOWS\SYSTEM, two presses reach the root and the third must leave it
            // there.
            for (const char* expected : {"C:\\WINDOWS", "C:\\", "C:\\"}) {
                QTest::keyClick(list, Qt::Key_Backspace);
                EXPECT_EQ(edit->text(), QString::fromLatin1(expected));
            }
            // The view's own keyboard search: of c:\, kalvora and windows, w matches the last. It
            // selects the entry without entering it; that takes the Space below.
            QTest::keyClicks(list, QStringLiteral("w"));
            ASSERT_NE(list->currentItem(), nullptr);
            EXPECT_EQ(list->currentItem()->text(), QStringLiteral("windows"));
            QTest::keyClick(list, Qt::Key_Space);
            EXPECT_EQ(edit->text(), QStringLiteral("C:\\WINDOWS"));
            QTest::keyClick(list, Qt::Key_Return);
        },
        &path);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(path, QStringLiteral("C:\\WINDOWS"));
}

TEST_F(BrowserFixture, ADriveWithoutAMediumLeavesTheListOnThePreviousDrive) {
    browse([](QDialog& d) {
        auto* driveList = d.findChild<QComboBox*>(QStringLiteral("DriveList"));
        auto* edit = d.findChild<QLineEdit*>(QStringLiteral("SelectedEdit"));
        driveList->setFocus();
        // Shows that the key really chose d:. Without the count, an ignored key would leave the
        // same text and path and the test would pass for the wrong reason.
        QSignalSpy chosen(driveList, &QComboBox::activated);
        QTest::keyClick(driveList, Qt::Key_Down); // d:, empty
        EXPECT_EQ(chosen.count(), 1);
        // The refused drive must also be taken back in the combo box, so that it agrees with the
        // path in the field.
        EXPECT_EQ(driveList->currentText(), QStringLiteral("c:  system disk"));
        EXPECT_EQ(edit->text(), QStringLiteral("C:\\WINDOWS\\SYSTEM"));
        // setCurrentIndex() does not emit activated, which Qt reserves for a choice by the user,
        // so the signal is sent by hand. Index 2 is e:, after c: and d:.
        driveList->setCurrentIndex(2);
        emit driveList->activated(2); // e:, a disk in it
        EXPECT_EQ(edit->text(), QStringLiteral("E:\\"));
        EXPECT_EQ(d.findChild<QListWidget*>(QStringLiteral("DirectoryList"))->count(), 2);
        d.findChild<QPushButton*>(QStringLiteral("Button2"))->click();
    });
    // The drive, like the directory, stays changed although the browser was cancelled.
    EXPECT_EQ(model.currentDrive(), QChar(u'E'));
}

TEST_F(BrowserFixture, ATypedNewDirectoryComesBackInUpperCase) {
    QString path;
    const int result = browse(
        [](QDialog& d) {
            auto* edit = d.findChild<QLineEdit*>(QStringLiteral("SelectedEdit"));
            edit->selectAll();
            // makeRoot() creates no such folder, so a typed path is accepted without having to
            // exist.
            QTest::keyClicks(edit, QStringLiteral("c:\\new\\runs"));
            QTest::keyClick(edit, Qt::Key_Return);
        },
        &path);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(path, QStringLiteral("C:\\NEW\\RUNS"));
}

TEST_F(BrowserFixture, HelpOpensTheBrowsersContext) {
    // Has to be set before the browser opens: LayoutInPoints, which does not set it, expects no
    // Button500 in the window.
    resources.helpAvailable = true;
    browse([](QDialog& d) {
        d.findChild<QPushButton*>(QStringLiteral("Button500"))->click();
        QTest::keyClick(&d, Qt::Key_F1);
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    // Fatal, because the requests are indexed next. One comes from the button and one from F1, and
    // Escape then ends the dialog.
    ASSERT_EQ(help.requests().size(), 2);
    EXPECT_EQ(help.requests()[0].context, 1500);
    EXPECT_EQ(help.requests()[1].context, 1500);
}

TEST_F(BrowserFixture, LayoutInPoints) {
    browse([this](QDialog& d) {
        const PointScale& s = resources.scale;
        // Point sizes go through the scale the fixture supplies, so the checks hold at whatever
        // resolution it uses.
        EXPECT_EQ(d.size(), QSize(s.x(resources.buttonWidth + 184), s.y(264)));
        const QWidget* list = d.findChild<QWidget*>(QStringLiteral("DirectoryList"));
        // The 3 is in pixels and is added after scaling, so it stays 3 at any resolution. OK
        // starts at the same height as the list.
        EXPECT_EQ(list->geometry().topLeft(), QPoint(s.x(8), s.y(108) + 3));
        const QWidget* ok = d.findChild<QWidget*>(QStringLiteral("Button1"));
        EXPECT_EQ(ok->geometry().top(), s.y(108) + 3);
        // QRect::right() is left + width - 1, hence the extra 1. At 96 dpi with a 45-point button:
        // 234 + 60 - 1 = 293, and 305 - 11 - 1 = 293.
        EXPECT_EQ(ok->geometry().right(), d.width() - s.x(8) - 1);
        EXPECT_EQ(d.findChild<QWidget*>(QStringLiteral("Button500")), nullptr);
        d.close();
    });
}

} // namespace
