// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainFormFixture.h"

#include "mainwin/AboutBoxFrm.h"
#include "platform/widgets/HelpKeyFilter.h"
#include "platform/widgets/Twips.h"
#include "settings/StarterSettings.h"
#include "support/FileEvents.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTableWidget>

namespace {

using testsupport::MainFormFixture;

// Nothing is written to iniPath and starterSettings stays empty, so the values checked here are
// the window's own defaults. The box shows the correction as the text "5%", while the run holds it
// as the fraction 0.05.
TEST_F(MainFormFixture, StartsCompactWithTheDefaultInputs) {
    start();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Kalvora 3.0"));
    EXPECT_FALSE(form->isExpanded());
    EXPECT_EQ(text("TimeRun"), QStringLiteral("26:58.38"));
    EXPECT_EQ(find<QComboBox>("DistanceBox")->currentText(), QStringLiteral("10.0"));
    EXPECT_TRUE(find<QRadioButton>("kmbutton")->isChecked());
    EXPECT_EQ(text("DistCor"), QStringLiteral("5%"));
    EXPECT_TRUE(find<QPushButton>("Calculate")->isDefault());
    EXPECT_DOUBLE_EQ(state->run().g, 0.05);
    // These items are disabled until a calculation has succeeded;
    // RefusedDistanceBeforeAnyCalculationStaysCompact checks that a refused one leaves MnuLogInfo
    // disabled too.
    for (const char* gated : {"MnuNotepad", "mnuUpdateLog", "MnuDistTable", "MnuTimeTable", "MnuLogInfo"})
        EXPECT_FALSE(action(gated)->isEnabled()) << gated;
    for (const char* always : {"mnuFileExit", "helpc", "MnuSrchHelp", "mnuHelpAbout"})
        EXPECT_TRUE(action(always)->isEnabled()) << always;
}

TEST_F(MainFormFixture, AFirstStartShowsTheStarterListsAndSavesThemWithTheFirstSave) {
    // This has to be set before start(), which passes it to the SettingsFile it builds; a later
    // assignment would come after the window has read its settings.
    starterSettings = settings::starterSettings();
    start();
    // The starter lists are served from memory, so showing them must not create the file. Only the
    // save made by Calculate does.
    EXPECT_FALSE(QFileInfo::exists(iniPath)) << "written before anything was saved";
    EXPECT_EQ(text("TimeRun"), QStringLiteral("26:58.38"));
    click("Calculate"); // saves the general settings
    const QStringList distances{"5 km", "10 km", "Half marathon", "Marathon"};
    // rowNames() skips row 0, the grid's header, and trims each cell, so the list holds just the
    // names in their order.
    EXPECT_EQ(rowNames(find<QTableWidget>("DistGrid")), distances);
    EXPECT_EQ(rowNames(find<QTableWidget>("TimeGrid")), QStringList({"30 minutes", "1 hour", "2 hours"}));
    EXPECT_EQ(find<QComboBox>("DistanceBox")->count(), 4);
    const QByteArray saved = ini();
    // The save must keep the starter text whole at the front of the file. The line breaks on both
    // sides of Main Time in the next check show that it stands as a full line of its own.
    EXPECT_TRUE(saved.startsWith(starterSettings)) << saved.toStdString();
    EXPECT_TRUE(saved.contains("\r\nMain Time=26:58.38\r\n")) << saved.toStdString();
}

TEST_F(MainFormFixture, MenuTreeHasTheCaptionsAndMnemonics) {
    start();
    QStringList top;
    // actions() returns the menu bar's entries in display order, so the comparison below fixes the
    // order of the menus as well as their captions.
    for (QAction* menu : form->menuBar()->actions())
        top << menu->text();
    EXPECT_EQ(top, QStringList({"&File", "&Customize", "&Log Book", "&Misc", "&Help"}));
    struct Row {
        const char* name;
        const char* caption;
    };
    const Row rows[] = {
        {"MnuNotepad", "&Send Statistics to File ..."},
        {"mnuFileExit", "E&xit"},
        {"MnuCommonDist", "&Common Distances"},
        {"MnuCommonAdd", "&Add Entry ..."},
        {"MnuDistRemove", "&Remove Entry ..."},
        {"MnuLogInfo", "&Log Book Settings..."},
        {"MnuViewLog", "&View Running Log"},
        {"mnuUpdateLog", "&Update Running Log ..."},
        {"mnuSrchLog", "&Search Running Log  ..."},
        {"MnuSearchEdit", "&Edit  Search ..."},
        {"MnuCalculator", "Time &Calculator ..."},
        {"MnuTwoOfThree", "&Two of Three ..."},
        {"helpc", "&Contents..."},
        {"MnuSrchHelp", "&Search For Help On..."},
        {"mnuHelpAbout", "&About Kalvora ..."},
    };
    // The captions are compared character for character, ampersands and doubled spaces included.
    // ASSERT_NE ends the test at a missing item, before the next line would use its null pointer.
    for (const Row& row : rows) {
        ASSERT_NE(action(row.name), nullptr) << row.name;
        EXPECT_EQ(action(row.name)->text(), QString::fromLatin1(row.caption)) << row.name;
    }
    EXPECT_TRUE(action("MnuNone")->isSeparator());
    EXPECT_TRUE(action("tmp")->isSeparator());
}

TEST_F(MainFormFixture, CalculateShowsTheResultsAndGrows) {
    start();
    // The compact height must be taken before the click, because the same form grows in place and
    // the old height can't be read afterwards.
    const int compactHeight = form->height();
    click("Calculate");
    EXPECT_TRUE(ui.messages().isEmpty());
    EXPECT_TRUE(form->isExpanded());
    EXPECT_GT(form->height(), compactHeight * 3);
    // The leading spaces are part of the expected text. The figures follow from 26:58.38, which is
    // 1618.38 s, over 10 km: 161.838 s per km gives 2:41.8, times 1.609344 gives about 260.5 s or
    // 4:20 per mile, and 36000 / 1618.38 gives 22.24 kph.
    EXPECT_EQ(text("kmdistbox"), QStringLiteral("   10.00 km"));
    EXPECT_EQ(text("midistbox"), QStringLiteral("    6.21 mi"));
    EXPECT_EQ(text("kmpacebox"), QStringLiteral("  2:41.8 /km"));
    EXPECT_EQ(text("mipacebox"), QStringLiteral("   4:20 /mi"));
    EXPECT_EQ(text("kphbox"), QStringLiteral("   22.24 kph"));
    EXPECT_EQ(text("mphbox"), QStringLiteral("   13.82 mph"));
    EXPECT_TRUE(state->hasCalculated());
    // The calculation saves the general settings at once.
    EXPECT_TRUE(ini().contains("Main Time=26:58.38\r\n"));
    // A number that isn't negative is stored with a space in the place of the sign and without a
    // zero before the point, so 0.05 becomes " .05". The close test shows -1 written without that
    // space.
    EXPECT_TRUE(ini().contains("Distance Correction Factor= .05\r\n"));
}

TEST_F(MainFormFixture, RefusedTimeShowsTheMessageAndKeepsTheResults) {
    start();
    // A good calculation comes first so that there are results to keep; the refused one below must
    // leave them as they are.
    click("Calculate");
    // The limit of 547 in the message agrees with a signed 16-bit count of seconds, whose largest
    // value is 32767: 546 minutes are 32760 s and fit, 547 minutes are 32820 s and do not. 600
    // minutes would be 36000 s.
    setText("TimeRun", QStringLiteral("600:00")); // minutes beyond 16 bits
    click("Calculate");
    // The first calculation succeeds without a message, so the single one here belongs to the
    // refused time. ASSERT also guards the indexing that follows.
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_EQ(ui.messages()[0].title, QStringLiteral("Main Program Window"));
    // The time typed is positive, so the message also says why it cannot be read.
    EXPECT_EQ(
        ui.messages()[0].text.toStdString(),
        "Sorry, you must enter a positive value for time\n\r\"600:00\" cannot be read: in the m:ss form the "
        "minutes must be below 547; type a longer time as h:mm:ss.");
    EXPECT_EQ(ui.messages()[0].icon, platform::MessageIcon::Exclamation);
    // This is still the pace of 26:58.38 over 10 km, from the first calculation.
    EXPECT_EQ(text("kmpacebox"), QStringLiteral("  2:41.8 /km"));
    EXPECT_TRUE(form->isExpanded());
}

TEST_F(MainFormFixture, RefusedDistanceBeforeAnyCalculationStaysCompact) {
    start();
    find<QComboBox>("DistanceBox")->setEditText(QStringLiteral("abc"));
    click("Calculate");
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_EQ(ui.messages()[0].text, QStringLiteral("Sorry, you must enter a positve number for distance"));
    EXPECT_FALSE(form->isExpanded());
    EXPECT_FALSE(action("MnuLogInfo")->isEnabled());
    // A refused calculation saves nothing. As no file existed before, its absence shows that no
    // write took place.
    EXPECT_FALSE(QFile::exists(iniPath));
}

TEST_F(MainFormFixture, LoadsTheInputsFromTheSettingsFile) {
    // The file must be written before start(), since the window takes its inputs from the settings
    // while it is being built.
    testsupport::writeAll(iniPath,
                          "[General Information]\r\nMain Time=1:30:00\r\nMain Dist=Half\r\nMain Units= 0\r\n"
                          "Distance Correction Factor= .08\r\n"
                          "[Standard Courses]\r\nNumber Defined Courses= 1\r\n"
                          "CourseEntry 1=Half|!klv!| 21.0975|!klv!|\r\n");
    start();
    EXPECT_EQ(text("TimeRun"), QStringLiteral("1:30:00"));
    auto* distance = find<QComboBox>("DistanceBox");
    EXPECT_EQ(distance->currentText(), QStringLiteral("Half"));
    ASSERT_EQ(distance->count(), 1);
    EXPECT_EQ(distance->itemText(0), QStringLiteral("Half"));
    // "Main Units= 0" selects mbutton. With kmbutton checked the stored value is -1, as the test
    // of the close shows.
    EXPECT_TRUE(find<QRadioButton>("mbutton")->isChecked());
    EXPECT_DOUBLE_EQ(state->run().g, 0.08);
    click("Calculate");
    // "Half" is the name of CourseEntry 1, so the distance comes from that entry. It stays 21.0975
    // although the miles button is checked: the unit applies to typed numbers, not to a course.
    EXPECT_DOUBLE_EQ(state->run().D0, 21.0975); // the course, not 0 miles
    EXPECT_DOUBLE_EQ(state->run().g, 0.05);     // the correction box replaces the stored factor
}

// Start-up reads four groups, list entries included, from one read of the file; the grids a
// calculation loads come from the same parse.
TEST_F(MainFormFixture, StartUpReadsTheSettingsFileOnce) {
    // Fifty courses and fifty searches make the cost visible: reading the file again for each
    // entry or group would raise the count of opens far above one.
    QByteArray bytes = "[General Information]\r\nMain Time=1:30:00\r\n[Standard Courses]\r\n"
                       "Number Defined Courses= 50\r\n";
    for (int i = 1; i <= 50; ++i)
        bytes += "CourseEntry " + QByteArray::number(i) + "=Course " + QByteArray::number(i) + "|!klv!| " +
                 QByteArray::number(i) + "|!klv!|\r\n";
    bytes += "[Searches]\r\nNumber Defined Searches= 50\r\n";
    for (int i = 1; i <= 50; ++i)
        bytes +=
            "SearchEntry " + QByteArray::number(i) + "=S|!klv!|C:\\KALVORA|!klv!|RUN.LOG|!klv!|x|!klv!|\r\n";
    testsupport::writeAll(iniPath, bytes);
    // A file changed within the last clock tick is read again on the next use: let it age.
    QTest::qWait(30);
    // The watch starts after the file has been written and left to age, so the test's own write
    // isn't counted, only what start() does.
    testsupport::FileEvents events(QFileInfo(iniPath).path());
    start();
    // A full list of 50 shows that the single open counted below really delivered the entries and
    // not just the first keys.
    EXPECT_EQ(find<QComboBox>("DistanceBox")->count(), 50);
    EXPECT_EQ(events.opens(QStringLiteral("KALVORA3.INI")), 1);
}

TEST_F(MainFormFixture, TypedDistanceIsNotCompletedToAStandardName) {
    testsupport::writeAll(iniPath, "[Standard Courses]\r\nNumber Defined Courses= 2\r\n"
                                   "CourseEntry 1=10 miles|!klv!| 16.09344|!klv!|\r\n"
                                   "CourseEntry 2=Marathon|!klv!| 42.195|!klv!|\r\n");
    start();
    auto* distance = find<QComboBox>("DistanceBox");
    // Focus and typed keys depend on the form being the active window, so it is activated before
    // the first setFocus().
    QApplication::setActiveWindow(form.get());
    struct Row {
        const char* typed;
        double km; // 0: refused
    };
    // Only an exact name (case counts) is a standard distance; anything else is read as a number.
    const Row rows[] = {{"10", 10}, {"mar", 0}, {"10 miles", 16.09344}};
    for (const Row& row : rows) {
        // Messages pile up in the recording double, so they are cleared for each row; otherwise
        // the refusal of "mar" would still be there when "10 miles" is checked.
        ui.clear();
        distance->setFocus();
        // The text is replaced by real key strokes because completion reacts to typing. Setting
        // the text directly would not show whether the box fills in a name by itself.
        distance->lineEdit()->selectAll();
        QTest::keyClick(distance, Qt::Key_Delete);
        QTest::keyClicks(distance, QString::fromLatin1(row.typed));
        click("Calculate");
        EXPECT_EQ(distance->currentText(), QString::fromLatin1(row.typed)) << row.typed;
        if (row.km > 0) {
            EXPECT_TRUE(ui.messages().isEmpty()) << row.typed;
            EXPECT_DOUBLE_EQ(state->run().D0, row.km) << row.typed;
        } else {
            EXPECT_EQ(ui.messages().size(), 1) << row.typed;
        }
    }
}

TEST_F(MainFormFixture, CloseWritesGeneralAndLogSectionsKeepingOtherBytes) {
    testsupport::writeAll(iniPath, "; my notes\r\n[Other]\r\nkeep=this\r\n");
    start();
    setText("TimeRun", QStringLiteral("40:00"));
    // No calculation has run here, so everything found in the file below was written by the close
    // alone.
    form->close();
    const QByteArray bytes = ini();
    // The foreign comment and section must remain at the start, unchanged; the program's own
    // sections are added after them.
    EXPECT_TRUE(bytes.startsWith("; my notes\r\n[Other]\r\nkeep=this\r\n")) << bytes.constData();
    // The keys are matched as one block, so their order and line ends count too. Only Main Time
    // was changed by the test; the other values are the defaults, with -1 standing for the checked
    // kmbutton.
    EXPECT_TRUE(
        bytes.contains("[General Information]\r\nMain Time=40:00\r\nMain Dist=10.0\r\nMain Units=-1\r\n"
                       "Distance Correction Factor= .05\r\nStatistics Directory=C:\\KALVORA\r\n"
                       "Statistics File=KALVORA.TXT\r\n"));
    EXPECT_TRUE(bytes.contains(
        "[Log File Information]\r\nRun Log Directory=C:\\KALVORA\r\nRun Log File=RUNLOG.TXT\r\n"
        "Date Printed in Log= 1\r\n"));
    EXPECT_TRUE(bytes.contains("Comment Printed= 1\r\n"));
}

TEST_F(MainFormFixture, FailedSaveIsReportedOnceNamingTheFileInItsDosForm) {
    // A folder where the settings file should be: the write fails even for root.
    QDir().mkpath(iniPath);
    start();
    click("Calculate");
    form->close();
    // Both saves fail for the same reason, and each must report it exactly once: a third message
    // would mean that one failure was shown twice.
    ASSERT_EQ(ui.messages().size(), 2); // once for the calculation's save, once for the close
    for (const platform::Message& message : ui.messages()) {
        EXPECT_EQ(message.title, QStringLiteral("Main Program Window"));
        // The file once, as the user knows it; the reason in words.
        EXPECT_EQ(message.text.count(QStringLiteral("KALVORA3.INI"), Qt::CaseInsensitive), 1)
            << message.text.toStdString();
        EXPECT_TRUE(message.text.contains(QStringLiteral("C:\\WINDOWS\\KALVORA3.INI:")));
        // root.root() is the host folder that stands behind the drives. It must not leak into the
        // text, since the user knows the file only by its C: path.
        EXPECT_FALSE(message.text.contains(root.root())) << message.text.toStdString();
        EXPECT_TRUE(message.text.contains(QStringLiteral("A folder of that name is in the way.")));
    }
    EXPECT_TRUE(form->isExpanded()); // the program goes on with what it has
}

TEST_F(MainFormFixture, HelpOpensTheContextsOfTheControls) {
    start();
    platform::HelpKeyFilter filter(help, context->helpFile);
    // The filter goes on the application object so that it sees F1 whichever widget receives the
    // key. It is a local object and is taken off again at the end of the test.
    qApp->installEventFilter(&filter);
    struct Row {
        const char* control;
        int context;
    };
    // The contexts all differ. If F1 did nothing for one control, last() would still hold the
    // previous row's number and the comparison would fail.
    const Row rows[] = {
        {"TimeRun", 2020}, {"DistCor", 2030}, {"DistanceBox", 2010}, {"kmbutton", 110}, {"Calculate", 2000}};
    for (const Row& row : rows) {
        QWidget* control = find<QWidget>(row.control);
        QApplication::setActiveWindow(form.get());
        control->setFocus();
        // The key goes to the widget that really has the focus, as it would from a keyboard, which
        // may be a child of the control or another widget standing in for it. The control itself
        // is used only when nothing has the focus.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : control, Qt::Key_F1);
        ASSERT_FALSE(help.requests().isEmpty()) << row.control;
        EXPECT_EQ(help.requests().last().context, row.context) << row.control;
    }
    qApp->removeEventFilter(&filter);

    click("Command1");
    EXPECT_EQ(help.requests().last().context, 2000);
    action("helpc")->trigger();
    EXPECT_EQ(help.requests().last().context, 100);
    action("MnuSrchHelp")->trigger();
    // The search item asks for help by key, with a single space as the partial key, and not by a
    // context number.
    EXPECT_EQ(help.requests().last().partialKey, QStringLiteral(" "));
    EXPECT_EQ(help.requests().last().helpFile, QStringLiteral("C:\\KALVORA3\\KALVORA3.HLP"));
}

TEST_F(MainFormFixture, HelpOnAHighlightedMenuItemOpensItsContext) {
    start();
    platform::HelpKeyFilter filter(help, context->helpFile);
    qApp->installEventFilter(&filter);
    QApplication::setActiveWindow(form.get());
    find<QWidget>("TimeRun")->setFocus(); // the focused control must not decide
    struct Row {
        const char* menu;
        const char* item;
        int context;
    };
    const Row rows[] = {
        {"MnuMisc", "MnuCalculator", 300},
        {"MnuMisc", "MnuTwoOfThree", 320},
        {"mnuHelp", "helpc", 100}, // an item without a context of its own: the window's
    };
    for (const Row& row : rows) {
        auto* menu = form->findChild<QMenu*>(QString::fromLatin1(row.menu));
        ASSERT_NE(menu, nullptr) << row.menu;
        // popup() returns at once, unlike exec(), so the test can go on to highlight an item and
        // press F1 while the menu is open.
        menu->popup(form->mapToGlobal(QPoint(10, 10)));
        // The menu must be on screen before it is given a highlighted item and a key, so the test
        // waits for it and stops if it never appears.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu)) << row.menu;
        menu->setActiveAction(action(row.item));
        QTest::keyClick(menu, Qt::Key_F1);
        ASSERT_FALSE(help.requests().isEmpty()) << row.item;
        EXPECT_EQ(help.requests().last().context, row.context) << row.item;
        // The menu is closed before the next row opens its own, so that no earlier popup is left
        // to take the key.
        menu->hide();
    }
    qApp->removeEventFilter(&filter);
}

TEST(AboutBoxFrmTest, ReportsTheHostsModeMemoryAndCoprocessor) {
    struct Row {
        platform::HostInfo host;
        const char* info;
        const char* values;
    };
    // Memory is given in bytes and shown in whole KB, rounded down: 8 * 1024 * 1024 + 1023 bytes
    // are one byte short of 8193 KB and show as 8192, and 1000 bytes show as 0.
    const Row rows[] = {
        {{true, 8 * 1024 * 1024 + 1023, true},
         "386 Enhanced Mode\n\rFree Memory:\n\rMath Co-processor:",
         "\n\r8192 KB\n\rPresent"},
        {{false, 1000, false}, "Standard Mode\n\rFree Memory:\n\rMath Co-processor:", "\n\r0 KB\n\rNone"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(mainwin::AboutBoxFrm::infoText(row.host), QString::fromLatin1(row.info));
        EXPECT_EQ(mainwin::AboutBoxFrm::infoValuesText(row.host), QString::fromLatin1(row.values));
    }
    mainwin::AboutBoxFrm about(nullptr, platform::HostInfo{});
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About Kalvora"));
    EXPECT_NE(about.findChild<QLabel*>(QStringLiteral("Lbl_InfoValues")), nullptr);
    const QLabel* rights = about.findChild<QLabel*>(QStringLiteral("Lbl_Rights"));
    ASSERT_NE(rights, nullptr);
    EXPECT_TRUE(rights->text().endsWith(QStringLiteral("GNU GPL, version 3 or later.")))
        << rights->text().toStdString();
}

} // namespace

namespace {

TEST_F(MainFormFixture, DamagedSettingsFileStartsWithDefaultsAndKeepsItsBytes) {
    // Each bad value meets its own rule: a time that can't be read is refused on Calculate, words
    // in place of numbers count as 0, and a course count that is too large is cut to the limit.
    QByteArray damaged = "garbage line without equals\r\n"
                         "[General Information]\r\n"
                         "Main Time=\xff\xfe not utf-8 \x80\r\n"
                         "Main Units=lots\r\n"
                         "Distance Correction Factor=abc\r\n"
                         "[Standard Courses]\r\n"
                         "Number Defined Courses=99999\r\n"
                         "CourseEntry 1=no separators at all\r\n"
                         "CourseEntry 2=" +
                         QByteArray(10000, 'x') +
                         "\r\n"
                         "CourseEntry 3=nul\0byte|!klv!| 3|!klv!|\r\n"
                         "[Searches]\r\nNumber Defined Searches=-5\r\n"
                         "\x1a\r\n";
    damaged.replace(QByteArray("nul\\0byte"), QByteArray("nul\0byte", 8));
    testsupport::writeAll(iniPath, damaged);
    start();
    auto* distance = find<QComboBox>("DistanceBox");
    EXPECT_EQ(distance->count(), settings::MaxEntries);      // the count is held at the limit
    EXPECT_DOUBLE_EQ(state->run().g, 0);                     // "abc" reads as 0
    EXPECT_TRUE(find<QRadioButton>("mbutton")->isChecked()); // "lots" reads as 0: miles
    click("Calculate");
    // This message is due to Main Time alone; the zero correction is no obstacle, since the
    // calculation goes through once the time has been retyped as 50:00.
    ASSERT_EQ(ui.messages().size(), 1); // the unreadable time is refused
    setText("TimeRun", QStringLiteral("50:00"));
    click("Calculate");
    EXPECT_TRUE(form->isExpanded());
    form->close();

    // Every line the program did not write is still there, byte for byte.
    const QByteArray bytes = ini();
    // Splitting at '\n' leaves the '\r' on the lines that end in CRLF, so a changed line ending
    // would also be noticed.
    for (const QByteArray& line : damaged.split('\n')) {
        if (line.startsWith("Main Time=") || line.startsWith("Main Units=") ||
            line.startsWith("Distance Correction Factor="))
            continue; // the keys the close writes
        EXPECT_TRUE(bytes.contains(line)) << line.left(60).toStdString();
    }
    EXPECT_TRUE(bytes.contains("Main Time=50:00\r\n"));
    // "lots" was read as 0 and selected miles, and the save now writes that choice back as a
    // proper number. In the same way "abc" gave 0 at first, until Calculate took 5% from the box
    // and made it .05.
    EXPECT_TRUE(bytes.contains("Main Units= 0\r\n"));
    EXPECT_TRUE(bytes.contains("Distance Correction Factor= .05\r\n"));
}

} // namespace

namespace {

// Enter in any input box runs the calculation once (a refused one shows its message once).
TEST_F(MainFormFixture, EnterInAnInputBoxCalculatesOnce) {
    start();
    // A distance that is refused makes every run leave one message, so counting messages counts
    // the calculations.
    find<QComboBox>("DistanceBox")->setEditText(QStringLiteral("abc"));
    QApplication::setActiveWindow(form.get());
    for (const char* box : {"DistanceBox", "TimeRun", "DistCor"}) {
        const qsizetype before = ui.messages().size();
        QWidget* widget = find<QWidget>(box);
        widget->setFocus();
        QTest::keyClick(widget, Qt::Key_Return);
        // One more message means one run. If the box and the default button both acted on the same
        // Return, the count would rise by two.
        EXPECT_EQ(ui.messages().size(), before + 1) << box;
    }
}

} // namespace

namespace {

// The grids sit where the window was designed to have them; the results and the grid headings
// above them still show their texts whole, and no two controls overlap.
TEST_F(MainFormFixture, GridsSitAtTheirDesignedPlacesAndNoTextIsClipped) {
    const QFont testFont = QApplication::font();
    // The font must be set before start(), because both the layout and the text sizes measured
    // below depend on it. The guard puts the test font back however the test ends, so later tests
    // aren't affected.
    QApplication::setFont(mainwin::MainForm::programFont());
    const auto restoreFont = qScopeGuard([&] { QApplication::setFont(testFont); });
    start();
    // The results and grids are part of the expanded form, so the calculation must run before
    // visible controls are collected.
    click("Calculate");
    const int left = platform::twips(form.get(), 120);
    EXPECT_EQ(find<QWidget>("DistGrid")->pos(), QPoint(left, platform::twips(form.get(), 2940)));
    EXPECT_EQ(find<QWidget>("TimeGrid")->pos(), QPoint(left, platform::twips(form.get(), 4455)));

    QList<QWidget*> shown;
    // Only direct children are taken: they share one coordinate system, and the inner parts of a
    // grid or combo box would naturally overlap the control that holds them.
    for (QWidget* widget : form->centralWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (widget->isVisible())
            shown << widget;
    for (QWidget* widget : shown) {
        SCOPED_TRACE(widget->objectName().toStdString());
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            // This is the room the caption needs on one line in the label's own font. It is
            // compared with the contents rectangle, which leaves out the frame and margins.
            const QSize needed = label->fontMetrics().size(Qt::TextSingleLine, label->text());
            EXPECT_LE(needed.height(), label->contentsRect().height());
            EXPECT_LE(needed.width(), label->contentsRect().width());
        } else if (auto* box = qobject_cast<QLineEdit*>(widget)) {
            EXPECT_LE(box->minimumSizeHint().height(), box->height());
        }
        EXPECT_TRUE(form->centralWidget()->rect().contains(widget->geometry()));
        for (QWidget* other : shown) {
            // A rectangle intersects itself, so the widget is left out of its own comparison.
            if (other != widget) {
                EXPECT_FALSE(widget->geometry().intersects(other->geometry()))
                    << other->objectName().toStdString();
            }
        }
    }
}

} // namespace

namespace {

// Each opening shows the host's figures of that moment; OK closes the window and frees it.
TEST_F(MainFormFixture, AboutOpensModalAndOkClosesIt) {
    start();
    // The second round shows that the item works again after a close and that a new window is
    // found under the same name once the first is gone.
    for (int opening = 0; opening < 2; ++opening) {
        action("mnuHelpAbout")->trigger();
        auto* about = form->findChild<QDialog*>(QStringLiteral("AboutBoxFrm"));
        ASSERT_NE(about, nullptr);
        EXPECT_TRUE(about->isVisible() && about->isModal());
        click("Cmd_OK", about);
        // A deferred delete normally waits for an event loop, and none runs here. Delivering those
        // events by hand frees the closed window, so the search below can prove that it is gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(form->findChild<QDialog*>(QStringLiteral("AboutBoxFrm")), nullptr);
    }
}

} // namespace
