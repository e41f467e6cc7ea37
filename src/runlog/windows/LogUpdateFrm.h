// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Update Log File": shows where the log is, and offers to append the current run to it or to
// choose another file. The owner does both and refreshes the path shown; Quit hides the window.

#include <QDialog>

class QLineEdit;

namespace runlog {

class LogUpdateFrm : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpContext = 5020;

    explicit LogUpdateFrm(QWidget* parent = nullptr);

    // The text LogStr shows (the path as cut for display).
    void showLogPath(const QString& shownPath);

signals:
    void saveRunClicked();
    void changeLogFileClicked();

private:
    QLineEdit* m_logStr = nullptr;
};

} // namespace runlog
