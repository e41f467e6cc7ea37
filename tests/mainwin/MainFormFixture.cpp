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

} // namespace testsupport
