// SPDX-License-Identifier: GPL-3.0-or-later
// The help the program ships: a page for every help context its windows, controls, menu items
// and file dialogs name (found by opening them all), copied beside the built program, reachable
// from the contents through links that all lead somewhere; every window and file dialog has a
// topic of its own; and F1 or the Help button of every window opens its context.
#include "MainFormFixture.h"

#include "platform/widgets/HelpKeyFilter.h"
#include "platform/widgets/HtmlHelpService.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <map>

namespace {

// Beside the built program, where it finds them (the build copies them from share/help).
const QString ShippedPages = QStringLiteral(KALVORA3_HELP_PAGES);

// The contents page: the main window's topic, and where every other page is reached from.
constexpr int ContentsContext = 100;

// A run in the log and a stored search of it with every output ticked, so that the analyses,
// the exports, the graph and the statistics box all have something to open on.
const QByteArray OneRun = "02-Jan-24\t20:00\t  5.00 km\t(4:00 /km)\t( 15.00 kph)\t  3.11 mi\t(6:26 /mi)\t"
                          "(  9.32 mph)\teasy\r\n"
                          "09-Jan-24\t43:12\t 10.00 km\t(4:19 /km)\t( 13.89 kph)\t  6.21 mi\t(6:57 /mi)\t"
                          "(  8.63 mph)\tsteady\r\n";
const QByteArray OneSearch = "[Searches]\nNumber Defined Searches= 1\n"
                             "SearchEntry 1=Runs|!klv!|C:\\KALVORA|!klv!|RUNLOG.TXT|!klv!|km|!klv!| 0|!klv!|"
                             "-1|!klv!| 1|!klv!|-1|!klv!| 0|!klv!|\n";

class ProgramHelp : public testsupport::MainFormFixture {
protected:
    void startWithLogAndSearch() {
        testsupport::writeAll(root.driveC() + QStringLiteral("/KALVORA/RUNLOG.TXT"), OneRun);
        testsupport::writeAll(iniPath, OneSearch);
        start();
        click("Calculate"); // the gated menus open only after a calculation
    }

    // Opens every window of the program: the search's (graph, statistics box) by running it,
    // the others by every menu item of the main window but Exit.
    void openEveryWindow() {
        startWithLogAndSearch();
        whileOpen("mnuSrchLog", "SrchLogFrm", [this](QDialog& choose) {
            find<QListWidget>("ChoiceList", &choose)->setCurrentRow(0);
            click("Search", &choose);
        });
        for (QAction* item : form->findChildren<QAction*>()) {
            if (item->menu() || item->isSeparator() || !item->isEnabled() ||
                item->objectName() == QLatin1String("mnuFileExit"))
                continue;
            item->trigger();
        }
    }

    // The program's windows as they stand: the main window and every dialog or window it made.
    QList<QWidget*> windows() const {
        QList<QWidget*> found;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (qobject_cast<QDialog*>(widget) || qobject_cast<QMainWindow*>(widget))
                found << widget;
        return found;
    }

    static int ownContext(const QObject* object) { return object->property("helpContext").toInt(); }

    // Every context named, with where: windows, controls and menu items that carry one, and the
    // file dialogs asked for.
    std::map<int, std::string> namedContexts() const {
        std::map<int, std::string> named;
        for (QWidget* window : windows()) {
            QList<QObject*> carriers{window};
            for (QWidget* widget : window->findChildren<QWidget*>())
                carriers << widget;
            for (QAction* item : window->findChildren<QAction*>())
                carriers << item;
            for (const QObject* carrier : carriers)
                if (const int context = ownContext(carrier))
                    named.emplace(context, carrier->objectName().toStdString());
        }
        for (const platform::ScriptedUiServices::FileDialogHelp& dialog : ui.fileDialogHelp())
            named.emplace(dialog.context, dialog.title.toStdString());
        return named;
    }
};

QString pageText(int context) {
    QFile file(QDir(ShippedPages).filePath(QStringLiteral("%1.html").arg(context)));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QStringList linksOf(const QString& html) {
    QStringList links;
    const QRegularExpression href(QStringLiteral("href=\"([^\"]*)\""));
    for (auto match = href.globalMatch(html); match.hasNext();)
        links << match.next().captured(1);
    return links;
}

// A window, or a file dialog, whose F1 would open the contents has no topic of its own.
TEST_F(ProgramHelp, EveryWindowAndFileDialogHasATopicOfItsOwn) {
    openEveryWindow();
    // The about window has no topic: F1 there opens the contents, as it always did.
    const QSet<QString> onTheContents{QStringLiteral("MainForm"), QStringLiteral("AboutBoxFrm")};
    int checked = 0;
    for (QWidget* window : windows()) {
        SCOPED_TRACE(window->objectName().toStdString());
        ++checked;
        EXPECT_FALSE(window->objectName().isEmpty());
        const int context = platform::helpContextOf(window);
        if (onTheContents.contains(window->objectName()))
            EXPECT_EQ(context, ContentsContext);
        else
            EXPECT_NE(context, ContentsContext) << "F1 in it opens the contents";
        EXPECT_NE(context, 0);
    }
    EXPECT_GT(checked, 20) << "the menus opened too few windows";
    EXPECT_FALSE(ui.fileDialogHelp().isEmpty());
    for (const platform::ScriptedUiServices::FileDialogHelp& dialog : ui.fileDialogHelp()) {
        EXPECT_NE(dialog.context, ContentsContext) << dialog.title.toStdString() << ": F1 opens the contents";
        EXPECT_NE(dialog.context, 0) << dialog.title.toStdString();
    }
}

TEST_F(ProgramHelp, EveryContextNamedHasATitledPageBesideTheProgram) {
    openEveryWindow();
    const std::map<int, std::string> named = namedContexts();
    const QList<platform::HelpTopic> topics = platform::ReadHelpTopics(ShippedPages);
    for (const auto& [context, where] : named) {
        SCOPED_TRACE(std::to_string(context) + " named by " + where);
        const auto topic = std::find_if(topics.begin(), topics.end(),
                                        [&](const platform::HelpTopic& t) { return t.context == context; });
        ASSERT_NE(topic, topics.end()) << "no page";
        EXPECT_FALSE(topic->title.isEmpty());
        EXPECT_FALSE(topic->keywords.isEmpty()) << "the keyword search finds a page by its keywords";
    }
    for (const platform::HelpTopic& topic : topics)
        EXPECT_TRUE(named.count(topic.context)) << "a page for a context nothing names: " << topic.context;
}

TEST_F(ProgramHelp, EveryLinkLeadsToAPageAndTheContentsReachThemAll) {
    openEveryWindow();
    QSet<int> reached{ContentsContext};
    QList<int> queue{ContentsContext};
    while (!queue.isEmpty()) {
        const int context = queue.takeFirst();
        for (const QString& link : linksOf(pageText(context))) {
            SCOPED_TRACE(QStringLiteral("%1 -> %2").arg(context).arg(link).toStdString());
            ASSERT_TRUE(QFileInfo::exists(QDir(ShippedPages).filePath(link)));
            const int target = QFileInfo(link).completeBaseName().toInt();
            if (!reached.contains(target)) {
                reached.insert(target);
                queue.append(target);
            }
        }
    }
    for (const auto& [context, where] : namedContexts())
        EXPECT_TRUE(reached.contains(context)) << context << " cannot be reached from the contents";
}

TEST(HelpPages, TheKeywordSearchFindsPagesByTheirWords) {
    const QList<platform::HelpTopic> topics = platform::ReadHelpTopics(ShippedPages);
    struct Row {
        const char* key;
        int context; // one of the pages found
    };
    const Row rows[] = {{"calc", 6010},      {"search", 5035},   {"graph", 5110},  {"standard", 4010},
                        {"pace corr", 2030}, {"log", 5020},      {"two", 6020},    {"median", 5100},
                        {"import", 7010},    {"gpx", 7020},      {"fit", 7020},    {"predict", 7030},
                        {"riegel", 7030},    {"vdot", 7030},     {"totals", 7040}, {"week", 7040},
                        {"fatigue", 7050},   {"exponent", 7050}, {"csv", 7060},    {"spreadsheet", 7060}};
    for (const Row& row : rows) {
        const QList<platform::HelpTopic> found =
            platform::MatchHelpTopics(topics, QString::fromLatin1(row.key));
        EXPECT_TRUE(std::any_of(found.begin(), found.end(), [&](const platform::HelpTopic& t) {
            return t.context == row.context;
        })) << row.key;
    }
}

// F1 on a control of each window (or its Help button) opens that window's context, and the
// page for it is there.
TEST_F(ProgramHelp, F1AndHelpButtonsOpenTheTopicOfTheirWindow) {
    startWithLogAndSearch();
    platform::HelpKeyFilter filter(help, context->helpFile);
    qApp->installEventFilter(&filter);
    struct Row {
        const char* menu;   // opens the window; nullptr for the main window
        const char* window; // objectName of the window
        const char* control; // nullptr: the window itself
        bool clickIt;        // a Help button: clicked, not F1
        int context;
    };
    const Row rows[] = {
        {nullptr, "MainForm", "DistanceBox", false, 2010},
        {nullptr, "MainForm", "mbutton", false, 110},
        {nullptr, "MainForm", "TimeRun", false, 2020},
        {nullptr, "MainForm", "DistCor", false, 2030},
        {nullptr, "MainForm", "Calculate", false, 2000},
        {nullptr, "MainForm", "Command1", true, 2000},
        {nullptr, "MainForm", "DistGrid", false, 100},
        {"MnuCommonAdd", "courseAddFrm", "Distance", false, 4010},
        {"MnuCommonSub", "courseSubFrm", "RemoveList", false, 4010},
        {"MnuDistAdd", "gridAddDistFrm", "Distance", false, 4020},
        {"MnuDistRemove", "gridSubDistFrm", "RemoveList", false, 4020},
        {"MnuTimeAdd", "gridAddTimeFrm", "TimeBox", false, 4030},
        {"MnuTimeRemove", "gridSubTimeFrm", "RemoveList", false, 4030},
        {"MnuLogInfo", "logChoiceFrm", "WrtDateCheck", false, 4040},
        {"mnuUpdateLog", "logUpdateFrm", "Command2", false, 5020},
        {"MnuCalculator", "CalculatorFrm", "Number7", false, 6010},
        {"MnuTwoOfThree", "TwoThreeFrm", "TimeBox", false, 6020},
        {"MnuTwoOfThree", "TwoThreeFrm", "Command2", true, 6020},
        {"MnuPredictor", "RacePredictorFrm", "PredictorGrid", false, 7030},
        {"MnuTotals", "TotalsFrm", "TotalsPeriod", false, 7040},
        {"MnuTotals", "TotalsFrm", "TotalsChart", false, 7040},
        {"MnuFatigue", "FatigueFrm", "FatigueSource", false, 7050},
        {"MnuExportSearch", "ExportSearchChoice", nullptr, false, 7060},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.window) + "/" + (row.control ? row.control : ""));
        if (row.menu)
            action(row.menu)->trigger();
        QWidget* window = form->objectName() == QLatin1String(row.window)
                              ? form.get()
                              : form->findChild<QWidget*>(QString::fromLatin1(row.window));
        ASSERT_NE(window, nullptr);
        QWidget* control = row.control ? find<QWidget>(row.control, window) : window;
        ASSERT_NE(control, nullptr);
        const qsizetype before = help.requests().size();
        if (row.clickIt) {
            click(row.control, window);
        } else {
            QApplication::setActiveWindow(window);
            control->setFocus();
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : control, Qt::Key_F1);
        }
        ASSERT_EQ(help.requests().size(), before + 1);
        EXPECT_EQ(help.requests().last().context, row.context);
        EXPECT_EQ(help.requests().last().helpFile, context->helpFile);
        EXPECT_FALSE(pageText(row.context).isEmpty());
        if (window != form.get())
            window->hide();
    }
    qApp->removeEventFilter(&filter);
}

} // namespace
