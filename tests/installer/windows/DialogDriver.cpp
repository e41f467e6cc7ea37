// SPDX-License-Identifier: GPL-3.0-or-later
#include "DialogDriver.h"
#include "support/TestScope.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace windowstest {

QDialog* openMessageDialog() {
    // Qt lists hidden top-level widgets too, so a dialog that was closed but not yet deleted is
    // passed over by the visibility test.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String("OstrelMessage") && widget->isVisible())
            return qobject_cast<QDialog*>(widget);
    return nullptr;
}

void onNextDialog(std::function<void(QDialog&)> act, SeenDialog* seen, QWidget* owner) {
    // The zero timer fires once an event loop runs, which is the dialog's own. testScope() is the
    // context object: if it is destroyed first, Qt drops the call. seen and owner are captured as
    // plain pointers and must outlive it.
    QTimer::singleShot(0, testsupport::testScope(), [act = std::move(act), seen, owner] {
        QDialog* dialog = openMessageDialog();
        if (!dialog) {
            ADD_FAILURE() << "no message dialog is open";
            return;
        }
        // Recorded before act runs, because act ends the dialog.
        if (seen) {
            seen->opened = true;
            seen->title = dialog->windowTitle();
            if (QWidget* text = dialog->findChild<QWidget*>(QStringLiteral("MessageText")))
                seen->text = text->accessibleName();
            QList<QPushButton*> buttons = dialog->findChildren<QPushButton*>();
            // findChildren() returns children in the order of the object tree, not of the screen,
            // hence the sort by x.
            std::sort(buttons.begin(), buttons.end(), [](auto* a, auto* b) { return a->x() < b->x(); });
            for (const QPushButton* button : buttons) {
                seen->buttons << button->objectName();
                if (button->isDefault())
                    seen->defaultButton = button->objectName();
            }
            // The dialog's own focusWidget() also answers when the window is not the active one,
            // as can happen in a test run.
            if (QWidget* focus = dialog->focusWidget())
                seen->focused = focus->objectName();
            if (auto* source = dialog->findChild<QLineEdit*>(QStringLiteral("SourceEdit")))
                seen->source = source->text();
            // Without an owner this stays true, so it says something just when an owner was
            // passed.
            seen->ownerEnabled = owner ? owner->isEnabled() : true;
        }
        act(*dialog);
    });
}

void clickButton(QDialog& dialog, int number) {
    auto* button = dialog.findChild<QPushButton*>(QStringLiteral("Button%1").arg(number));
    if (!button) {
        ADD_FAILURE() << "no button " << number;
        dialog.close();
        return;
    }
    QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace windowstest
