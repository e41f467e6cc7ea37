#include "platform/widgets/HtmlHelpService.h"
#include "support/TempDriveRoot.h"
#include "support/TestScope.h"

#include <QApplication>
#include <QDialog>
#include <QTextBrowser>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class HtmlHelpTest : public ::testing::Test {
protected:
    testsupport::TempDriveRoot root;
    QString folder = root.root() + QStringLiteral("/help/kalvora3");

    void SetUp() override {
        testsupport::writeAll(
            folder + QStringLiteral("/2010.html"),
            "<html><head><title>Distance</title><meta name=\"keywords\" content=\"course, km\"></head>"
            "<body>Type a distance</body></html>");
        testsupport::writeAll(folder + QStringLiteral("/100.html"),
                              "<html><head><title>Contents</title></head></html>");
        testsupport::writeAll(folder + QStringLiteral("/notes.html"),
                              "<html><head><title>Not a topic</title></head></html>");
    }
};

TEST_F(HtmlHelpTest, TopicsByContextWithTitlesAndKeywords) {
    const QList<platform::HelpTopic> topics = platform::ReadHelpTopics(folder);
    ASSERT_EQ(topics.size(), 2);
    EXPECT_EQ(topics[0].context, 100);
    EXPECT_EQ(topics[1].title, QStringLiteral("Distance"));
    EXPECT_EQ(topics[1].keywords, QStringList({"course", "km"}));

    struct Row {
        const char* key;
        int matches;
    };
    const Row rows[] = {{" ", 2}, {"", 2}, {"dist", 1}, {"COURSE", 1}, {"k", 1}, {"x", 0}, {"ontents", 0}};
    for (const Row& row : rows)
        EXPECT_EQ(platform::MatchHelpTopics(topics, QString::fromLatin1(row.key)).size(), row.matches)
            << row.key;
}

TEST_F(HtmlHelpTest, HelpFileNamesItsFolderWhateverItsPath) {
    platform::HtmlHelpService help(
        {root.root() + QStringLiteral("/missing"), root.root() + QStringLiteral("/help")});
    EXPECT_EQ(help.folderOf(QStringLiteral("Z:\\opt\\kalvora\\KALVORA3.HLP")), folder);
    EXPECT_EQ(help.folderOf(QStringLiteral("KALVORA3.HLP")), folder);
    EXPECT_TRUE(help.folderOf(QStringLiteral("C:\\INSTALL.HLP")).isEmpty());

    help.showContext(QStringLiteral("C:\\KALVORA3.HLP"), 2010);
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QStringLiteral("HelpWindow")) {
            auto* browser = window->findChild<QTextBrowser*>(QStringLiteral("HelpPage"));
            ASSERT_NE(browser, nullptr);
            EXPECT_TRUE(browser->toPlainText().contains(QStringLiteral("Type a distance")));
            help.showContext(QStringLiteral("C:\\KALVORA3.HLP"), 9999);
            EXPECT_TRUE(browser->toPlainText().contains(QStringLiteral("no help page for topic 9999")));
            return;
        }
    }
    FAIL() << "no help window";
}

TEST_F(HtmlHelpTest, AnOpenHelpWindowDoesNotKeepTheProgramRunning) {
    // Closing the program's last window ends it, as the help engine never kept a program alive.
    platform::HtmlHelpService help({root.root() + QStringLiteral("/help")});
    QWidget mainWindow;
    mainWindow.show();
    help.showContext(QStringLiteral("C:\\KALVORA3.HLP"), 2010);
    QTimer::singleShot(0, &mainWindow, &QWidget::close);
    // Ends a failing run with its own code; exit(), unlike quit(), closes no window itself.
    QTimer::singleShot(10000, testsupport::testScope(), [] { QCoreApplication::exit(7); });
    EXPECT_EQ(QApplication::exec(), 0);
}

} // namespace
