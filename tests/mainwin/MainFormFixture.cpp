#include "MainFormFixture.h"

#include <QAbstractButton>
#include <QLineEdit>

namespace testsupport {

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
    item->trigger();
    QDialog* dialog = find<QDialog>(windowName);
    if (!dialog)
        return false;
    EXPECT_TRUE(dialog->isVisible() && dialog->isModal()) << windowName;
    steps(*dialog);
    const bool leftOpen = dialog->isVisible();
    dialog->hide();
    return leftOpen;
}

} // namespace testsupport
