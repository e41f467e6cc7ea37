// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainFormFixture.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTimer>

namespace testsupport {

QStringList MainFormFixture::rowNames(const QTableWidget* grid) {
    QStringList names;
    for (int row = 1; grid && row < grid->rowCount(); ++row)
        names << (grid->item(row, 0) ? grid->item(row, 0)->text().trimmed() : QString());
    return names;
}

void MainFormFixture::click(const char* buttonName, QWidget* in) {
    if (auto* button = find<QAbstractButton>(buttonName, in))
        QTest::mouseClick(button, Qt::LeftButton);
}

void MainFormFixture::setText(const char* lineEditName, const QString& value, QWidget* in) {
    if (auto* edit = find<QLineEdit>(lineEditName, in)) {
        edit->selectAll();
        edit->clear();
        QTest::keyClicks(edit, value);
    }
}

QString MainFormFixture::text(const char* lineEditName, QWidget* in) const {
    auto* edit = find<QLineEdit>(lineEditName, in);
    return edit ? edit->text() : QString();
}

bool MainFormFixture::whileOpen(const char* menuName, const char* windowName,
                                const std::function<void(QDialog&)>& steps) {
    QAction* item = action(menuName);
    EXPECT_TRUE(item->isEnabled()) << menuName;
    if (!item->isEnabled())
        return false;
    bool leftOpen = false;
    bool handled = false;
    const auto runSteps = [&] {
        handled = true;
        QDialog* dialog = find<QDialog>(windowName);
        if (!dialog) {
            ADD_FAILURE() << windowName << " did not open";
            return;
        }
        EXPECT_TRUE(dialog->isVisible() && dialog->isModal()) << windowName;
        steps(*dialog);
        leftOpen = dialog->isVisible();
        dialog->hide();
    };
    // The program's windows are modal without a loop of their own and are handled once the menu
    // item has returned; a passing choice (an input dialog) runs a loop and is handled inside it.
    // The timer dies with this call.
    QTimer insideLoop;
    insideLoop.setSingleShot(true);
    QObject::connect(&insideLoop, &QTimer::timeout, runSteps);
    insideLoop.start(0);
    item->trigger();
    insideLoop.stop();
    if (!handled)
        runSteps();
    return leftOpen;
}

} // namespace testsupport
