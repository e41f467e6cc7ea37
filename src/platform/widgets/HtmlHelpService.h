// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Help on the host: one HTML page per context number, in a folder named after the help file
// ("KALVORA3.HLP" -> "kalvora3/2010.html") under one of the help roots, shown in a help window
// of our own with a keyword search over the pages' titles and keywords. A help file named by
// an absolute host path is one HTML page, shown at the anchor named by the context number.

#include "platform/HelpService.h"

#include <QPointer>
#include <QStringList>

class QDialog;
class QLineEdit;
class QListWidget;
class QTextBrowser;
class QWidget;

namespace platform {

struct HelpTopic {
    int context = 0;
    QString title;
    QStringList keywords; // from <meta name="keywords" content="a, b">
    QString path;
};

// The topics of a help file's folder, by context number.
QList<HelpTopic> ReadHelpTopics(const QString& folder);
// Topics whose title or a keyword starts with the partial key (case-insensitive); all for blank.
QList<HelpTopic> MatchHelpTopics(const QList<HelpTopic>& topics, const QString& partialKey);

// The help roots of a program, found from its own folder so that a moved build or an installed
// copy keeps its help: "help" beside the program (the build tree), then the data folder of the
// installed prefix, given relative to the program's folder ("../share/kalvora3/help").
QStringList HelpRootsBeside(const QString& programDir, const QString& installedRelativeRoot);

class HtmlHelpService : public HelpService {
public:
    explicit HtmlHelpService(QStringList helpRoots) : m_roots(std::move(helpRoots)) {}
    ~HtmlHelpService() override;

    void showContext(const QString& helpFile, int context) override;
    void searchKeyword(const QString& helpFile, const QString& partialKey) override;

    // The folder that holds a help file's pages; empty when none of the roots has it.
    QString folderOf(const QString& helpFile) const;

private:
    void ensureWindow();
    void showTopics(const QString& helpFile, const QString& partialKey, bool listTopics = true);
    void markShownTopic();

    QStringList m_roots;
    QList<HelpTopic> m_topics;
    QString m_shownTopic; // the path of the topic page shown, empty when none is
    QPointer<QDialog> m_window;
    QWidget* m_topicPane = nullptr; // the search box and the list of topics
    QTextBrowser* m_page = nullptr;
    QLineEdit* m_search = nullptr;
    QListWidget* m_results = nullptr;
};

} // namespace platform
