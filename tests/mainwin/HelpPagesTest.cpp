// The help the program ships: a page for every help context it names, copied beside the built
// program, reachable from the contents through links that all lead somewhere; and F1 or the
// Help button of every window opens its context.
#include "MainFormFixture.h"

#include "platform/widgets/HelpKeyFilter.h"
#include "platform/widgets/HtmlHelpService.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace {

// Beside the built program, where it finds them (the build copies them from share/help).
const QString ShippedPages = QStringLiteral(KALVORA3_HELP_PAGES);

// Every help context the windows, menus and buttons name.
const int HelpContexts[] = {100,  110,  220,  300,  320,  2000, 2010, 2020, 2030, 4010, 4020,
                            4030, 4040, 5020, 5035, 5040, 5050, 5060, 5100, 5110, 6010, 6020};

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

TEST(HelpPages, EveryContextHasATitledPageBesideTheProgram) {
    const QList<platform::HelpTopic> topics = platform::ReadHelpTopics(ShippedPages);
    for (const int context : HelpContexts) {
        SCOPED_TRACE(context);
        const auto topic = std::find_if(topics.begin(), topics.end(),
                                        [&](const platform::HelpTopic& t) { return t.context == context; });
        ASSERT_NE(topic, topics.end());
        EXPECT_FALSE(topic->title.isEmpty());
        EXPECT_FALSE(topic->keywords.isEmpty()) << "the keyword search finds a page by its keywords";
    }
    EXPECT_EQ(topics.size(), qsizetype(std::size(HelpContexts))) << "a page for a context nothing names";
}

TEST(HelpPages, EveryLinkLeadsToAPageAndTheContentsReachThemAll) {
    QSet<int> reached{100};
    QList<int> queue{100};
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
    for (const int context : HelpContexts)
        EXPECT_TRUE(reached.contains(context)) << context << " cannot be reached from the contents";
}

TEST(HelpPages, TheKeywordSearchFindsPagesByTheirWords) {
    const QList<platform::HelpTopic> topics = platform::ReadHelpTopics(ShippedPages);
    struct Row {
        const char* key;
        int context; // one of the pages found
    };
    const Row rows[] = {{"calc", 6010},      {"search", 5035}, {"graph", 5110}, {"standard", 4010},
                        {"pace corr", 2030}, {"log", 5020},    {"two", 6020},   {"median", 5100}};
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
class HelpContextsTest : public testsupport::MainFormFixture {};

TEST_F(HelpContextsTest, F1AndHelpButtonsOpenTheTopicOfTheirWindow) {
    start();
    click("Calculate"); // the grid and log menus open only after a calculation
    platform::HelpKeyFilter filter(help, context->helpFile);
    qApp->installEventFilter(&filter);
    struct Row {
        const char* menu;   // opens the window; nullptr for the main window
        const char* window; // objectName of the window
        const char* control;
        bool clickIt; // a Help button: clicked, not F1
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
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.window) + "/" + row.control);
        if (row.menu)
            action(row.menu)->trigger();
        QWidget* window = form->objectName() == QLatin1String(row.window)
                              ? form.get()
                              : form->findChild<QWidget*>(QString::fromLatin1(row.window));
        ASSERT_NE(window, nullptr);
        QWidget* control = find<QWidget>(row.control, window);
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
