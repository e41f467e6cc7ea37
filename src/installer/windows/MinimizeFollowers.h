// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Windows that follow another's minimizing: the desktop backdrop follows the main window, and
// the backdrop and the picture window follow the status dialog. When the leader is minimized
// they are hidden; when it is restored they are shown again without being activated and the
// leader comes back on top.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace installer {

class MinimizeFollowers : public QObject {
    Q_OBJECT
public:
    // followers is asked each time, so windows made later follow too; it may give nulls.
    MinimizeFollowers(QWidget* leader, std::function<QList<QWidget*>()> followers);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_leader;
    std::function<QList<QWidget*>()> m_followers;
};

} // namespace installer
