// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/HtmlHelpService.h"
#include "support/TempDriveRoot.h"
#include "support/TestScope.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QTextBlock>
#include <QTest>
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

TEST_F(HtmlHelpTest, EnterInTheSearchFieldOpensTheFirstTopicFound) {
    platform::HtmlHelpService help({root.root() + QStringLiteral("/help")});
    help.searchKeyword(QStringLiteral("C:\\KALVORA3.HLP"), QStringLiteral("course"));
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() != QStringLiteral("HelpWindow"))
            continue;
        auto* search = window->findChild<QLineEdit*>(QStringLiteral("HelpSearch"));
        auto* topics = window->findChild<QListWidget*>(QStringLiteral("HelpTopics"));
        auto* browser = window->findChild<QTextBrowser*>(QStringLiteral("HelpPage"));
        ASSERT_TRUE(search && topics && browser);
        ASSERT_EQ(topics->count(), 1);
        EXPECT_TRUE(browser->toPlainText().isEmpty());
        QTest::keyClick(search, Qt::Key_Return);
        EXPECT_EQ(topics->currentRow(), 0);
        EXPECT_TRUE(browser->toPlainText().contains(QStringLiteral("Type a distance")));
        // Nothing found: Enter leaves the field as it is.
        search->setText(QStringLiteral("nothing like it"));
        QTest::keyClick(search, Qt::Key_Return);
        EXPECT_EQ(topics->count(), 0);
        return;
    }
    FAIL() << "no help window";
}

// The topic list marks the topic shown however it came: by its context, a link, Back and
// Forward, or the search; none is marked when the topic shown is not in the list.
TEST_F(HtmlHelpTest, TheTopicListMarksTheTopicShown) {
    testsupport::writeAll(folder + QStringLiteral("/100.html"),
                          "<html><head><title>Contents</title></head>"
                          "<body><a href=\"2010.html\">Distance</a></body></html>");
    platform::HtmlHelpService help({root.root() + QStringLiteral("/help")});
    help.showContext(QStringLiteral("C:\\KALVORA3.HLP"), 100);
    QWidget* window = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == QStringLiteral("HelpWindow"))
            window = top;
    ASSERT_NE(window, nullptr);
    auto* search = window->findChild<QLineEdit*>(QStringLiteral("HelpSearch"));
    auto* topics = window->findChild<QListWidget*>(QStringLiteral("HelpTopics"));
    auto* browser = window->findChild<QTextBrowser*>(QStringLiteral("HelpPage"));
    ASSERT_TRUE(search && topics && browser);
    const auto marked = [&] {
        const QList<QListWidgetItem*> selected = topics->selectedItems();
        const QString current = topics->currentItem() ? topics->currentItem()->text() : QStringLiteral("(none)");
        return (selected.size() == 1 && selected.front()->text() == current ? current
                                                                            : QStringLiteral("(none)"))
            .toStdString();
    };
    EXPECT_EQ(marked(), "Contents");

    QApplication::setActiveWindow(window);
    browser->setFocus();
    QTest::keyClick(browser, Qt::Key_Tab); // to the link
    QTest::keyClick(browser, Qt::Key_Return);
    ASSERT_TRUE(browser->toPlainText().contains(QStringLiteral("Type a distance")));
    EXPECT_EQ(marked(), "Distance");
    QTest::keyClick(browser, Qt::Key_Left, Qt::AltModifier); // Back
    EXPECT_EQ(marked(), "Contents");
    QTest::keyClick(browser, Qt::Key_Right, Qt::AltModifier); // Forward
    EXPECT_EQ(marked(), "Distance");

    search->setText(QStringLiteral("cont")); // the topic shown is not found
    EXPECT_EQ(marked(), "(none)");
    search->setText(QStringLiteral("dist"));
    EXPECT_EQ(marked(), "Distance");
    help.showContext(QStringLiteral("C:\\KALVORA3.HLP"), 9999);
    EXPECT_EQ(marked(), "(none)");
    window->hide();
}

TEST_F(HtmlHelpTest, AHelpFileThatIsOneHtmlPageOpensAtTheContextsAnchor) {
    // The installer's help copy: a temporary file holding one page, named by its host path,
    // with an anchor per context number; long enough that each anchor needs scrolling.
    const QString page = root.root() + QStringLiteral("/hlpA1B2C3.tmp");
    QByteArray html = "<!DOCTYPE html><html><body><p>Press Install to begin.</p>";
    for (const char* context : {"100", "900", "1500"}) {
        html += QByteArray("<h2><a name=\"") + context + "\"></a>Topic " + context + "</h2>";
        for (int line = 0; line < 80; ++line)
            html += "<p>Text of the topic.</p>";
    }
    testsupport::writeAll(page, html + "</body></html>");
    platform::HtmlHelpService help({root.root() + QStringLiteral("/help")});

    // The first visible line of the page once it is shown for a context.
    const auto firstLineFor = [&](int context) {
        help.showContext(page, context);
        QTextBrowser* browser = nullptr;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->objectName() == QStringLiteral("HelpWindow"))
                browser = window->findChild<QTextBrowser*>(QStringLiteral("HelpPage"));
        if (!browser)
            return QString();
        QApplication::processEvents();
        return browser->cursorForPosition(QPoint(4, 4)).block().text();
    };
    EXPECT_EQ(firstLineFor(900), QStringLiteral("Topic 900"));
    EXPECT_EQ(firstLineFor(1500), QStringLiteral("Topic 1500"));
    EXPECT_EQ(firstLineFor(100), QStringLiteral("Topic 100"));
    // A context the page has no anchor for opens the page at its top.
    EXPECT_EQ(firstLineFor(300), QStringLiteral("Press Install to begin."));
    // One page has no topics: the search and the topic list are not offered.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QStringLiteral("HelpWindow")) {
            EXPECT_FALSE(window->findChild<QWidget*>(QStringLiteral("HelpSearch"))->isVisibleTo(window));
        }
    }
}

// The pages are found from the program's own folder wherever the tree was moved: beside the
// program in a build tree, in the data folder of an installed prefix.
TEST(HelpRootsBeside, FindsThePagesOfABuildTreeAndOfAnInstalledPrefix) {
    struct Layout {
        const char* name;
        const char* program; // the program's folder, under the temporary root
        const char* pages;   // where the layout keeps the pages
    };
    const Layout layouts[] = {
        {"build tree", "/build/apps/kalvora3", "/build/apps/kalvora3/help/kalvora3"},
        {"installed prefix", "/opt/kalvora/bin", "/opt/kalvora/share/kalvora3/help/kalvora3"},
    };
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        testsupport::TempDriveRoot root;
        const QString pages = root.root() + QString::fromLatin1(layout.pages);
        testsupport::writeAll(pages + QStringLiteral("/6010.html"),
                              "<html><head><title>Time calculator</title></head><body>Keys</body></html>");
        const QString program = root.root() + QString::fromLatin1(layout.program);
        QDir().mkpath(program);
        platform::HtmlHelpService help(
            platform::HelpRootsBeside(program, QStringLiteral("../share/kalvora3/help")));
        EXPECT_EQ(help.folderOf(QStringLiteral("C:\\KALVORA\\KALVORA3.HLP")), QDir::cleanPath(pages));
    }
}

// F1 in a modal window: the help must take input over that window, and without one it blocks
// nothing.
TEST_F(HtmlHelpTest, HelpAskedFromAModalWindowIsNotBlockedByIt) {
    platform::HtmlHelpService help({root.root() + QStringLiteral("/help")});
    QDialog dialog;
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    help.showContext(QStringLiteral("C:\\KALVORA3.HLP"), 2010);
    QWidget* window = QApplication::activeModalWidget();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->objectName(), QStringLiteral("HelpWindow"));
    window->hide();
    dialog.hide();

    help.showContext(QStringLiteral("C:\\KALVORA3.HLP"), 100);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == QStringLiteral("HelpWindow"))
            top->hide();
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
