// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Create & Edit Searches": the fields of one search definition and the log it searches. Saving
// and choosing another log are the owner's; Quit hides the window, which keeps its fields.

#include "settings/SearchStore.h"

#include <QDialog>

class QLineEdit;
class QListWidget;
class QRadioButton;

namespace search {

class SrchAddFrm : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpContext = 5040;
    static inline const QString DesignCaption = QStringLiteral("Create & Edit Searches");
    static inline const QString NewSearchCaption = QStringLiteral("Create a New Search");
    static constexpr int LoadPathWidth = 35;   // characters of the log path shown when loaded
    static constexpr int ChosenPathWidth = 50; // ... and after "Change File ..."

    explicit SrchAddFrm(QWidget* parent = nullptr);

    // The log the definition will search, shown cut to its rightmost shownWidth characters.
    void setLogLocation(const QString& directory, const QString& fileName, int shownWidth);
    const QString& logDirectory() const { return m_logDirectory; }
    const QString& logFile() const { return m_logFile; }

    // The fields as they stand (the search string as typed); a list without a selection gives 0.
    settings::SearchDefinition definition() const;
    void setSearchText(const QString& text);
    // Shows a stored definition; an index beyond its list selects nothing.
    void showDefinition(const settings::SearchDefinition& definition);

signals:
    void saveClicked();
    void changeFileClicked();

private:
    void buildSearchFrame();
    void buildAxisFrames();

    QString m_logDirectory;
    QString m_logFile;
    QLineEdit* m_logFileName = nullptr;
    QLineEdit* m_srchText = nullptr;
    QLineEdit* m_srchName = nullptr;
    QListWidget* m_areaList = nullptr;
    QListWidget* m_sortList = nullptr;
    QListWidget* m_plotList = nullptr;
    QRadioButton* m_caseInsensitive = nullptr;
    QRadioButton* m_caseSensitive = nullptr;
    QRadioButton* m_ascending = nullptr;
    QRadioButton* m_descending = nullptr;
};

} // namespace search
