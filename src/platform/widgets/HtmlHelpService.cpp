// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/HtmlHelpService.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTextBrowser>
#include <QTimer>
#include <QVBoxLayout>

namespace platform {
namespace {

QString readText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QString firstMatch(const QString& html, const QString& pattern) {
    const QRegularExpression expression(pattern, QRegularExpression::CaseInsensitiveOption |
                                                     QRegularExpression::DotMatchesEverythingOption);
    return expression.match(html).captured(1).trimmed();
}

} // namespace

QList<HelpTopic> ReadHelpTopics(const QString& folder) {
    QList<HelpTopic> topics;
    const QFileInfoList pages = QDir(folder).entryInfoList({QStringLiteral("*.html")}, QDir::Files);
    for (const QFileInfo& page : pages) {
        bool isNumber = false;
        const int context = page.completeBaseName().toInt(&isNumber);
        if (!isNumber)
            continue;
        const QString html = readText(page.absoluteFilePath());
        HelpTopic topic{
            context, firstMatch(html, QStringLiteral("<title>(.*?)</title>")), {}, page.absoluteFilePath()};
        const QString keywords =
            firstMatch(html, QStringLiteral("<meta\\s+name=\"keywords\"\\s+content=\"(.*?)\""));
        for (const QString& keyword : keywords.split(QLatin1Char(','), Qt::SkipEmptyParts))
            topic.keywords << keyword.trimmed();
        topics.append(topic);
    }
    std::sort(topics.begin(), topics.end(),
              [](const HelpTopic& a, const HelpTopic& b) { return a.context < b.context; });
    return topics;
}

QList<HelpTopic> MatchHelpTopics(const QList<HelpTopic>& topics, const QString& partialKey) {
    const QString key = partialKey.trimmed();
    QList<HelpTopic> matches;
    for (const HelpTopic& topic : topics) {
        bool match = key.isEmpty() || topic.title.startsWith(key, Qt::CaseInsensitive);
        for (const QString& keyword : topic.keywords)
            match = match || keyword.startsWith(key, Qt::CaseInsensitive);
        if (match)
            matches.append(topic);
    }
    return matches;
}

QStringList HelpRootsBeside(const QString& programDir, const QString& installedRelativeRoot) {
    const QDir dir(programDir);
    return {QDir::cleanPath(dir.filePath(QStringLiteral("help"))),
            QDir::cleanPath(dir.filePath(installedRelativeRoot))};
}

HtmlHelpService::~HtmlHelpService() {
    delete m_window;
}

QString HtmlHelpService::folderOf(const QString& helpFile) const {
    // The help file is named with a DOS path; its base name selects the folder of pages.
    const QString name = helpFile.section(QLatin1Char('\\'), -1).section(QLatin1Char('/'), -1);
    const QString base = QFileInfo(name).completeBaseName().toLower();
    for (const QString& root : m_roots) {
        const QString folder = QDir(root).filePath(base);
        if (QFileInfo(folder).isDir())
            return folder;
    }
    return {};
}

void HtmlHelpService::ensureWindow() {
    if (m_window)
        return;
    m_window = new QDialog(nullptr, Qt::Window);
    m_window->setObjectName(QStringLiteral("HelpWindow"));
    // Help is no window of the program's own: closing the program's last one ends it.
    m_window->setAttribute(Qt::WA_QuitOnClose, false);
    m_window->setWindowTitle(QStringLiteral("Help"));
    m_window->resize(640, 480);

    m_search = new QLineEdit(m_window);
    m_search->setObjectName(QStringLiteral("HelpSearch"));
    m_search->setPlaceholderText(QStringLiteral("Type a word to find a topic"));
    auto* searchLabel = new QLabel(QStringLiteral("&Search:"), m_window);
    searchLabel->setBuddy(m_search);
    m_results = new QListWidget(m_window);
    m_results->setObjectName(QStringLiteral("HelpTopics"));
    m_results->setAccessibleName(QStringLiteral("Help topics"));
    m_page = new QTextBrowser(m_window);
    m_page->setObjectName(QStringLiteral("HelpPage"));
    m_page->setAccessibleName(QStringLiteral("Help page"));

    auto* left = new QWidget(m_window);
    m_topicPane = left;
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(searchLabel);
    searchRow->addWidget(m_search);
    leftLayout->addLayout(searchRow);
    leftLayout->addWidget(m_results);
    auto* splitter = new QSplitter(m_window);
    splitter->addWidget(left);
    splitter->addWidget(m_page);
    splitter->setStretchFactor(1, 2);
    auto* layout = new QVBoxLayout(m_window);
    layout->addWidget(splitter);

    QObject::connect(m_search, &QLineEdit::textChanged, m_window, [this](const QString& text) {
        m_results->clear();
        for (const HelpTopic& topic : MatchHelpTopics(m_topics, text)) {
            auto* item =
                new QListWidgetItem(topic.title.isEmpty() ? QString::number(topic.context) : topic.title);
            item->setData(Qt::UserRole, topic.path);
            m_results->addItem(item);
        }
        m_results->sortItems(); // by title, as a keyword list reads
        markShownTopic();
    });
    // From the keyboard alone: Enter in the search field opens the first topic found and moves on
    // to the list, where the arrow keys choose among the others.
    QObject::connect(m_search, &QLineEdit::returnPressed, m_window, [this] {
        if (m_results->count() == 0)
            return;
        if (!m_results->currentItem())
            m_results->setCurrentRow(0);
        m_results->setFocus();
    });
    QObject::connect(m_results, &QListWidget::currentItemChanged, m_window, [this](QListWidgetItem* item) {
        if (item)
            m_page->setSource(QUrl::fromLocalFile(item->data(Qt::UserRole).toString()));
    });
    // A link followed, Back or Forward, or a topic opened by its context: the list follows.
    QObject::connect(m_page, &QTextBrowser::sourceChanged, m_window, [this](const QUrl& source) {
        m_shownTopic = QDir::cleanPath(source.toLocalFile());
        markShownTopic();
    });
}

// Makes the topic shown the list's current and selected item, or leaves none selected when the
// list does not hold it (or no topic is shown); the page stays as it is.
void HtmlHelpService::markShownTopic() {
    QListWidgetItem* match = nullptr;
    for (int row = 0; row < m_results->count() && !match && !m_shownTopic.isEmpty(); ++row)
        if (QListWidgetItem* item = m_results->item(row); item->data(Qt::UserRole).toString() == m_shownTopic)
            match = item;
    const QSignalBlocker quiet(m_results);
    if (match) {
        m_results->setCurrentItem(match);
        m_results->scrollToItem(match);
    } else {
        m_results->clearSelection();
        m_results->setCurrentItem(nullptr);
    }
    m_results->viewport()->update();
}

void HtmlHelpService::showTopics(const QString& helpFile, const QString& partialKey, bool listTopics) {
    ensureWindow();
    const QString folder = folderOf(helpFile);
    m_topics = folder.isEmpty() ? QList<HelpTopic>() : ReadHelpTopics(folder);
    m_topicPane->setVisible(listTopics); // one page: no topics to list or search
    m_search->setText(partialKey.trimmed());
    emit m_search->textChanged(m_search->text());
    // Asked from a modal window (F1 in a dialog), help must be modal over it as well, or that
    // window would block every click and key meant for the help.
    QWidget* modal = QApplication::activeModalWidget();
    const Qt::WindowModality modality = modal && modal != m_window ? Qt::ApplicationModal : Qt::NonModal;
    if (m_window->windowModality() != modality) {
        m_window->hide();
        m_window->setWindowModality(modality);
    }
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

void HtmlHelpService::showContext(const QString& helpFile, int context) {
    // A help file that is one HTML page of its own (a host path) holds every context as an
    // anchor named by its number (<a name="900">); a context without one shows the page's top.
    if (const QFileInfo single(helpFile); single.isAbsolute() && single.isFile()) {
        showTopics(QString(), QString(), false);
        const QString anchor = QString::number(context);
        QUrl page = QUrl::fromLocalFile(single.absoluteFilePath());
        page.setFragment(anchor);
        m_page->verticalScrollBar()->setValue(0); // the page already shown only scrolls
        m_page->setSource(page, QTextDocument::HtmlResource);
        // A window just shown or resized lays the page out again: the anchor moves.
        QTimer::singleShot(0, m_page, [page = QPointer<QTextBrowser>(m_page), anchor] {
            if (page)
                page->scrollToAnchor(anchor);
        });
        return;
    }
    showTopics(helpFile, QString());
    for (const HelpTopic& topic : m_topics) {
        if (topic.context == context) {
            m_page->setSource(QUrl::fromLocalFile(topic.path));
            return;
        }
    }
    m_page->setHtml(QStringLiteral("<p>There is no help page for topic %1 of %2.</p>")
                        .arg(context)
                        .arg(helpFile.toHtmlEscaped()));
    m_shownTopic.clear();
    markShownTopic();
}

void HtmlHelpService::searchKeyword(const QString& helpFile, const QString& partialKey) {
    showTopics(helpFile, partialKey);
    m_page->clear();
    m_shownTopic.clear();
    markShownTopic();
    m_search->setFocus();
}

} // namespace platform
