// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainFormFixture.h"

#include "graph/windows/GraphFrm.h"
#include "graph/windows/RunGraph.h"
#include "search/SearchCommand.h"
#include "search/StatisticsReport.h"
#include "search/windows/StatBoxFrm.h"

#include "search/StatisticsReport.h"
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>

#include <QDir>
#include <QListWidget>
#include <QTableWidget>

namespace {

using testsupport::readAll;

// Drives the real main form through its menus and windows, and checks what reaches the settings
// file, the listing, the editor requests and the messages. Nothing is read from the start() of a
// test on unless the windows put it there, apart from files a test lays down first.
class SearchWindowsTest : public testsupport::MainFormFixture {
protected:
    QString logFolder() const { return root.driveC() + QStringLiteral("/KALVORA"); }

    // Calculates a run of the given time over 10 km and appends it through the log window.
    void appendRun(const QString& time) {
        // The log window appends the result of the last calculation, so the time has to be set and
        // calculated before it is opened.
        setText("TimeRun", time);
        click("Calculate");
        whileOpen("mnuUpdateLog", "logUpdateFrm", [&](QDialog& update) { click("Command2", &update); });
    }

    // The assertion returns from this helper alone, and gtest allows it just in functions without
    // a result. The calling test goes on after a missing list.
    static void select(QDialog& window, const char* listName, int row) {
        auto* list = window.findChild<QListWidget*>(QString::fromLatin1(listName));
        ASSERT_NE(list, nullptr) << listName;
        // Setting the current row also selects it, which is what the buttons of these windows go
        // by.
        list->setCurrentRow(row);
    }

    // Fills "Create a New Search" and saves it.
    void defineSearch(const QString& name, const QString& text, int sortItem) {
        whileOpen("MnuSearchNew", "SrchAddFrm", [&](QDialog& add) {
            EXPECT_EQ(add.windowTitle(), QStringLiteral("Create a New Search"));
            setText("srchName", name, &add);
            setText("srchText", text, &add);
            // Row 0 leaves the sort at field 0; row 1 is the run time.
            select(add, "SortList", sortItem);
            click("Command1", &add);
            EXPECT_TRUE(add.isVisible()); // the window stays open after a save
        });
    }

    // Opens the window afresh for each reading, so the names are those the program shows now and
    // not those of an earlier opening.
    QStringList listed(const char* menuName, const char* windowName, const char* listName) {
        QStringList names;
        whileOpen(menuName, windowName, [&](QDialog& window) {
            auto* list = window.findChild<QListWidget*>(QString::fromLatin1(listName));
            // A missing list gives no names, so the comparison in the test fails instead of the
            // program crashing.
            for (int i = 0; list && i < list->count(); ++i)
                names << list->item(i)->text();
        });
        return names;
    }

    // Dark pixels on the top edge of the current item of a list, as drawn.
    static int framePixels(QListWidget& list) {
        // The viewport is grabbed, not the whole list, because the item's rectangle is in viewport
        // coordinates.
        const QImage image = list.viewport()->grab().toImage();
        const QRect item = list.visualItemRect(list.currentItem());
        int dark = 0;
        // Each pixel adds 1 when its grey value is below 96 of 255, so pale backgrounds and light
        // lines don't count.
        for (int x = item.left(); x <= item.right(); ++x)
            dark += qGray(image.pixel(x, item.top())) < 96;
        return dark;
    }

    // Names of the temporary files left in the temporary folder; after a search there must be
    // none.
    QStringList klvFiles() const {
        return QDir(root.tempDir()).entryList({QStringLiteral("KLV*")}, QDir::Files);
    }
};

TEST_F(SearchWindowsTest, AppendDefineRunWithAllOutputsAndTheCommandLineAgrees) {
    start();
    // The times go in unsorted, so the order of the listing can't come from the log by chance.
    for (const char* time : {"26:58.38", "25:00", "30:00"})
        appendRun(QString::fromLatin1(time));
    defineSearch(QStringLiteral("Runs"), QStringLiteral("  comments"), 1);
    // The blanks before "comments" are gone from the stored text. A number that is not negative
    // keeps a blank where its sign would stand, so 1 is stored as " 1" beside "-1".
    EXPECT_TRUE(
        ini().contains("SearchEntry 1=Runs|!klv!|C:\\KALVORA|!klv!|RUNLOG.TXT|!klv!|comments|!klv!| 0|!klv!|"
                       "-1|!klv!| 1|!klv!|-1|!klv!| 0|!klv!|"));

    // Counted beforehand, so that the later check sees the one request the search adds, whatever
    // came before.
    const int editorRequests = int(textEditor.requests().size());
    whileOpen("mnuSrchLog", "SrchLogFrm", [&](QDialog& choose) {
        // All three outputs are ticked when nothing has been stored about them yet.
        for (const char* box : {"GraphBox", "StatBox", "TextBox"})
            EXPECT_TRUE(find<QCheckBox>(box, &choose)->isChecked()) << box;
        select(choose, "ChoiceList", 0);
        click("Search", &choose);
        EXPECT_FALSE(choose.isVisible());
    });
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().value(0).text.toStdString();

    const QByteArray listing = readAll(logFolder() + QStringLiteral("/search.txt"));
    // Splitting at LF leaves the CR on each line, which does no harm as the checks below look at
    // line beginnings.
    const QList<QByteArray> lines = listing.split('\n');
    ASSERT_EQ(lines.size(), 4); // three lines and the empty rest after the last break
    EXPECT_TRUE(lines[0].startsWith("20-Dec-95\t25:00\t"));
    EXPECT_TRUE(lines[1].startsWith("20-Dec-95\t26:58\t"));
    EXPECT_TRUE(lines[2].startsWith("20-Dec-95\t30:00\t"));

    auto* box = find<search::StatBoxFrm>("StatBoxFrm");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    auto* grid = find<QTableWidget>("StatGrid", box);
    // Column 1 holds the values, and the blanks around them are trimmed off. Row 1 is the count.
    auto cell = [&](int row) { return grid->item(row, 1)->text().trimmed(); };
    EXPECT_EQ(cell(1), QStringLiteral("3"));
    // 25:00, 26:58 and 30:00 are 1500 + 1618 + 1800 = 4918 seconds, or 1:21:58.
    EXPECT_EQ(cell(2), QStringLiteral("1:21:58")); // time mode: the sum as a time too
    EXPECT_EQ(cell(4), QStringLiteral("30:00"));
    EXPECT_EQ(cell(5), QStringLiteral("25:00"));
    EXPECT_EQ(cell(6), QStringLiteral("26:58"));

    // "Graph" was ticked: the graph window shows the run times.
    auto* graphWindow = form->findChild<QWidget*>(QStringLiteral("GraphFrm"));
    ASSERT_NE(graphWindow, nullptr);
    EXPECT_TRUE(graphWindow->isVisible());

    // One request for the one listing; the statistics and the graph ask for no editor.
    ASSERT_EQ(int(textEditor.requests().size()), editorRequests + 1);
    EXPECT_EQ(textEditor.requests().last().description,
              QStringLiteral("notepad.exe C:\\KALVORA\\search.txt"));
    EXPECT_EQ(textEditor.requests().last().window, platform::EditorWindow::Minimized);
    EXPECT_TRUE(klvFiles().isEmpty());

    QBuffer out, err;
    out.open(QIODevice::WriteOnly);
    err.open(QIODevice::WriteOnly);
    // The command gets just the stored name, so it has to load the definition from the same
    // settings file. Its output must equal the listing byte for byte, which ties the two ways of
    // searching together.
    EXPECT_EQ(search::RunSearchCommand({QStringLiteral("kalvora-search"), QStringLiteral("Runs")}, drives,
                                       tempFiles, iniPath, out, err),
              0)
        << err.data().toStdString();
    EXPECT_EQ(out.data(), listing);
    EXPECT_TRUE(klvFiles().isEmpty());
}

TEST_F(SearchWindowsTest, GraphAlonePlotsTheListingInMinutesAndClosingTheProgramSavesIt) {
    start();
    for (const char* time : {"30:00", "25:00"})
        appendRun(QString::fromLatin1(time));
    defineSearch(QStringLiteral("Runs"), QStringLiteral("  comments"), 1);
    EXPECT_EQ(form->findChild<graph::GraphFrm*>(QStringLiteral("GraphFrm")), nullptr); // loaded on first use
    // The outputs start ticked, so clicking two of them leaves the graph as the single output.
    whileOpen("mnuSrchLog", "SrchLogFrm", [&](QDialog& choose) {
        find<QCheckBox>("StatBox", &choose)->click();
        find<QCheckBox>("TextBox", &choose)->click();
        select(choose, "ChoiceList", 0);
        click("Search", &choose);
    });
    auto* graphFrm = find<graph::GraphFrm>("GraphFrm");
    ASSERT_NE(graphFrm, nullptr);
    EXPECT_TRUE(graphFrm->isVisible());
    const graph::GraphProperties& plotted = graphFrm->graph().properties();
    // The longer run was logged first, but the sort puts 25:00 ahead. The 1500 and 1800 seconds of
    // the search are divided by 60 for the graph.
    EXPECT_EQ(plotted.values, (std::vector<double>{25, 30})); // the listing's order, in minutes
    EXPECT_EQ(plotted.leftTitle, QStringLiteral("Time (minutes)"));
    EXPECT_EQ(plotted.graphTitle, QStringLiteral("Runs"));
    // Choosing a symbol changes the window's state but not the settings file. The next line makes
    // sure of that, so that the later check proves the save at closing.
    graphFrm->menuItem(QStringLiteral("MnuSymbol"), 9)->trigger();
    EXPECT_FALSE(ini().contains("[Graphics]"));

    form->close(); // the end of the program unloads the graph window
    EXPECT_TRUE(ini().contains("[Graphics]\r\nBackground=7\r\nColordata=4\r\n")) << ini().toStdString();
    EXPECT_TRUE(ini().contains("Symboldata=9\r\n"));
}

TEST_F(SearchWindowsTest, ListsAreRebuiltAfterEveryChangeAndTheTicksPersist) {
    start();
    defineSearch(QStringLiteral("zeta"), QStringLiteral("z"), 0);
    defineSearch(QStringLiteral("Alpha"), QStringLiteral("a"), 0);
    // "zeta" was defined first, yet the window lists the names in order.
    EXPECT_EQ(listed("mnuSrchLog", "SrchLogFrm", "ChoiceList"), (QStringList{"Alpha", "zeta"}));
    whileOpen("mnuSrchLog", "SrchLogFrm",
              [&](QDialog& choose) { find<QCheckBox>("GraphBox", &choose)->click(); });
    defineSearch(QStringLiteral("beta"), QStringLiteral("b"), 0);
    // Unloading "Choose Search" wrote its ticks; loading it again reads them.
    EXPECT_TRUE(ini().contains("Graph Output=0")) << ini().toStdString();
    // The window was opened before "beta" existed, so a list kept from then would lack it. The
    // window for editing must show the same names.
    EXPECT_EQ(listed("mnuSrchLog", "SrchLogFrm", "ChoiceList"), (QStringList{"Alpha", "beta", "zeta"}));
    EXPECT_EQ(listed("MnuSearchEdit", "SrchModFrm", "ChoiceList"), (QStringList{"Alpha", "beta", "zeta"}));

    whileOpen("MnuSearchDelete", "SrchSubFrm", [&](QDialog& remove) {
        // Nothing is selected yet: the button answers with a message and removes nothing.
        click("RemoveSelection", &remove);
        ASSERT_EQ(ui.messages().size(), 1);
        EXPECT_EQ(ui.messages()[0].title, QStringLiteral("Remove Search Entry"));
        // Row 1 is "beta", between "Alpha" and "zeta".
        select(remove, "RemoveList", 1);
        click("RemoveSelection", &remove);
    });
    EXPECT_EQ(listed("MnuSearchEdit", "SrchModFrm", "ChoiceList"), (QStringList{"Alpha", "zeta"}));
    // The removal is in the file at once, not first when the program ends.
    EXPECT_TRUE(ini().contains("Number Defined Searches= 2"));

    // The end of the program unloads the window too: its ticks are written back.
    whileOpen("mnuSrchLog", "SrchLogFrm",
              [&](QDialog& choose) { find<QCheckBox>("StatBox", &choose)->click(); });
    form->close();
    EXPECT_TRUE(ini().contains("Statistics Output=0"));
}

// Takes the way from opening the window to starting the search without the mouse. No log is
// written beforehand, so the message about the missing file is the proof that the search began.
TEST_F(SearchWindowsTest, TheKeyboardChoosesAndBeginsASearch) {
    start();
    defineSearch(QStringLiteral("Runs"), QStringLiteral("x"), 0);
    whileOpen("mnuSrchLog", "SrchLogFrm", [&](QDialog& choose) {
        auto* list = find<QListWidget>("ChoiceList", &choose);
        // Asks the window which child has its focus, which also works while the window is not the
        // active one.
        EXPECT_EQ(choose.focusWidget(), list);
        // The first press of Down, with nothing selected, selects an item; Return then acts like
        // the Search button.
        QTest::keyClick(list, Qt::Key_Down);
        EXPECT_EQ(list->selectedItems().size(), 1);
        QTest::keyClick(list, Qt::Key_Return);
        EXPECT_FALSE(choose.isVisible());
    });
    // The search ran: the log is missing, which it reports.
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_TRUE(ui.messages()[0].text.startsWith(QStringLiteral("INVALID FILE")));
}

// Focus on an item is no choice of it: a button that acts on the selected search asks for one
// while none is selected, also right after a removal moved the focus to the next item, and
// the item with the focus shows a frame.
TEST_F(SearchWindowsTest, TheButtonsActOnlyOnTheSearchChosen) {
    start();
    for (const char* name : {"Hills", "Track", "Long"})
        defineSearch(QString::fromLatin1(name), QStringLiteral("x"), 0);
    const QString askForOne = QStringLiteral("To remove an entry, you must click on an item in the list box");
    whileOpen("MnuSearchDelete", "SrchSubFrm", [&](QDialog& remove) {
        auto* list = find<QListWidget>("RemoveList", &remove);
        // A widget reports the focus as its own just while its window is active, so the window is
        // activated before the check.
        QApplication::setActiveWindow(&remove);
        ASSERT_TRUE(list->hasFocus());
        EXPECT_TRUE(list->selectedItems().isEmpty());
        // A few dark pixels can come from the text of the item; more than 20 along its top edge
        // mean a drawn line.
        EXPECT_GT(framePixels(*list), 20) << "no frame shows where the focus is";
        // The list has the focus but no selection, so Return has to ask for one and leave all
        // three searches in place.
        QTest::keyClick(list, Qt::Key_Return);
        ASSERT_EQ(ui.messages().size(), 1);
        EXPECT_EQ(ui.messages().back().text, askForOne);
        EXPECT_EQ(list->count(), 3);

        QTest::keyClick(list, Qt::Key_Down); // chooses the first
        QTest::keyClick(list, Qt::Key_Return);
        EXPECT_EQ(list->count(), 2);
        // The text after the check is evaluated just when it fails, so front() is not reached on
        // an empty selection.
        EXPECT_TRUE(list->selectedItems().isEmpty()) << list->selectedItems().front()->text().toStdString();
        // The focus now sits on the next item. A second Return without a new choice must not
        // remove that one as well.
        QTest::keyClick(list, Qt::Key_Return);
        EXPECT_EQ(list->count(), 2) << "removed a search never chosen";
        ASSERT_EQ(ui.messages().size(), 2);
        EXPECT_EQ(ui.messages().back().text, askForOne);
        QTest::keyClick(list, Qt::Key_Space); // chooses the item with the focus
        EXPECT_EQ(list->selectedItems().size(), 1);
    });
}

TEST_F(SearchWindowsTest, EditingReplacesTheEntryUnderItsNewName) {
    start();
    defineSearch(QStringLiteral("Hills"), QStringLiteral("hill"), 0);
    // Modify closes this window and hands the selected search over to the window for new searches,
    // which then stays open by itself.
    whileOpen("MnuSearchEdit", "SrchModFrm", [&](QDialog& modify) {
        select(modify, "ChoiceList", 0);
        click("Modify", &modify);
        EXPECT_FALSE(modify.isVisible());
    });
    // This window is not opened through whileOpen, so it is looked up and worked on directly.
    QDialog* add = find<QDialog>("SrchAddFrm");
    ASSERT_TRUE(add && add->isVisible());
    EXPECT_EQ(add->windowTitle(), QStringLiteral("Create & Edit Searches"));
    EXPECT_EQ(text("srchText", add), QStringLiteral("hill"));
    // The new name matches no stored one, so a plain store would add a second entry. The edited
    // search must be replaced instead, which the list with "Climbs" alone shows.
    setText("srchName", QStringLiteral("Climbs"), add);
    click("Command1", add);
    // Saving leaves the window open, so it is put away before the next one is opened.
    add->hide();
    EXPECT_EQ(listed("MnuSearchDelete", "SrchSubFrm", "RemoveList"), (QStringList{"Climbs"}));
}

TEST_F(SearchWindowsTest, FiftySearchesKeepTheNewSearchWindowClosed) {
    // Fills the table up to its maximum with entries that have just a name, which is enough for
    // them to be counted.
    QByteArray entries = "[Searches]\r\nNumber Defined Searches= 50\r\n";
    for (int i = 1; i <= 50; ++i)
        entries += "SearchEntry " + QByteArray::number(i) + "=s" + QByteArray::number(i) + "|!klv!|\r\n";
    // The file has to be there before start(), so that the program finds the 50 searches in it.
    QDir().mkpath(root.driveC() + QStringLiteral("/WINDOWS"));
    testsupport::writeAll(iniPath, entries);
    start();
    // Triggered directly, since no window is expected to open.
    action("MnuSearchNew")->trigger();
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_EQ(ui.messages()[0].title, QStringLiteral("Create New Search"));
    EXPECT_EQ(ui.messages()[0].text,
              QStringLiteral("OVER MAXIMUM: The Maximum number (50) of entries have already "
                             "been defined. You must delete entries"));
    // The limit is checked before the window is made, so it does not exist even as a hidden one.
    EXPECT_EQ(form->findChild<QDialog*>(QStringLiteral("SrchAddFrm")), nullptr);
}

TEST_F(SearchWindowsTest, TheReportIsWrittenOpenedAndItsLocationSaved) {
    start();
    click("Calculate");
    // The answer is queued before the menu item is triggered, as the file dialog asks for it
    // during the trigger.
    ui.queueSaveFile(platform::SaveFileAnswer{QStringLiteral("RUN.TXT"), QStringLiteral("C:\\KALVORA")});
    QDir().mkpath(logFolder());
    action("MnuNotepad")->trigger();
    const QByteArray report = readAll(logFolder() + QStringLiteral("/RUN.TXT"));
    EXPECT_TRUE(report.startsWith("                       KALVORA\r\n\r\n" + QByteArray(80, '=') + "\r\n"));
    EXPECT_TRUE(report.contains("Time: \t26:58\r\n"));
    EXPECT_EQ(textEditor.requests().last().description, QStringLiteral("notepad.exe C:\\KALVORA\\RUN.TXT"));
    EXPECT_TRUE(ini().contains("Statistics File=RUN.TXT"));

    // An empty answer is a cancelled dialog: the location stored before stays.
    ui.queueSaveFile(std::nullopt);
    action("MnuNotepad")->trigger();
    EXPECT_TRUE(ini().contains("Statistics File=RUN.TXT"));

    // A folder in the way: the file is named with the reason, and nothing is opened.
    QDir().mkpath(logFolder() + QStringLiteral("/BLOCK.TXT"));
    ui.queueSaveFile(platform::SaveFileAnswer{QStringLiteral("BLOCK.TXT"), QStringLiteral("C:\\KALVORA")});
    // The reports before this one may have opened the editor, so the count is compared and not
    // expected to be 0.
    const int requests = int(textEditor.requests().size());
    action("MnuNotepad")->trigger();
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_EQ(ui.messages()[0].title, QStringLiteral("Send Statistics to File"));
    EXPECT_TRUE(ui.messages()[0].text.contains(QStringLiteral("C:\\KALVORA\\BLOCK.TXT")))
        << ui.messages()[0].text.toStdString();
    EXPECT_EQ(int(textEditor.requests().size()), requests);
}

// A read-only report is refused with the message for a file that cannot be written, and keeps
// its contents and its mode (the check is the attribute, so it holds for root too).
TEST_F(SearchWindowsTest, AReadOnlyReportIsNotReplaced) {
    start();
    click("Calculate");
    QDir().mkpath(logFolder());
    const QString report = logFolder() + QStringLiteral("/RUN.TXT");
    testsupport::writeAll(report, "kept\r\n");
    // Takes the write right from everyone. The check at the end looks at the same bits, because a
    // file put in its place would bring a mode of its own.
    ASSERT_TRUE(QFile::setPermissions(report, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    ui.queueSaveFile(platform::SaveFileAnswer{QStringLiteral("RUN.TXT"), QStringLiteral("C:\\KALVORA")});
    action("MnuNotepad")->trigger();
    ASSERT_EQ(ui.messages().size(), 1);
    // The expected text is built by the program's own function, so this checks the path and the
    // reason passed to it and not the wording.
    EXPECT_EQ(ui.messages()[0].text, search::ReportFailureMessage(QStringLiteral("C:\\KALVORA\\RUN.TXT"),
                                                                  QStringLiteral("The file is read-only"))
                                         .text);
    EXPECT_EQ(readAll(report), QByteArray("kept\r\n"));
    EXPECT_FALSE(QFile::permissions(report) & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther));
    EXPECT_TRUE(textEditor.requests().isEmpty());
}

// The statistics folder removed since: it is made again, and the dialog starts in it.
TEST_F(SearchWindowsTest, AGoneStatisticsFolderIsMadeAgain) {
    start();
    click("Calculate");
    // Removed after the start, so the folder can't have been made again by the program's start.
    QDir(logFolder()).removeRecursively();
    // The dialog is cancelled, which shows that the folder is made before the dialog opens and not
    // when the report is written.
    ui.queueSaveFile(std::nullopt);
    action("MnuNotepad")->trigger();
    EXPECT_TRUE(QFileInfo(logFolder()).isDir());
    ASSERT_EQ(ui.saveRequests().size(), 1);
    EXPECT_EQ(ui.saveRequests()[0].initialDirectory, QStringLiteral("C:\\KALVORA"));
    EXPECT_TRUE(ui.messages().isEmpty());
}

TEST_F(SearchWindowsTest, AnotherLogIsChosenForTheDefinition) {
    start();
    // The chosen folder does not exist on the drive. Defining a search needs no such log; a
    // missing one is reported when the search runs.
    ui.queueSaveFile(
        platform::SaveFileAnswer{QStringLiteral("HILLS.LOG"), QStringLiteral("C:\\DATA\\RUNNING")});
    whileOpen("MnuSearchNew", "SrchAddFrm", [&](QDialog& add) {
        // The field starts with the program's own log and, after the choice, shows the folder and
        // name joined to one DOS path.
        EXPECT_EQ(text("LogFileName", &add), QStringLiteral("C:\\KALVORA\\RUNLOG.TXT"));
        click("Command3", &add);
        EXPECT_EQ(text("LogFileName", &add), QStringLiteral("C:\\DATA\\RUNNING\\HILLS.LOG"));
        setText("srchText", QStringLiteral("hill"), &add);
        click("Command1", &add);
    });
    ASSERT_EQ(ui.saveRequests().size(), 1);
    EXPECT_EQ(ui.saveRequests()[0].title, QStringLiteral("Search Log File"));
    // The dialog is opened with the name chosen so far.
    EXPECT_EQ(ui.saveRequests()[0].initialName, QStringLiteral("RUNLOG.TXT"));
    // Folder and file name are stored as separate fields. The name field was not filled in, so the
    // entry is saved under the suggested name "Search1".
    EXPECT_TRUE(
        ini().contains("SearchEntry 1=Search1|!klv!|C:\\DATA\\RUNNING|!klv!|HILLS.LOG|!klv!|hill|!klv!|"));
}

} // namespace
