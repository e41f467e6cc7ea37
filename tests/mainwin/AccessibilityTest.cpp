#include "MainFormFixture.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>

namespace {

// What a screen reader speaks for a control: its caption, its buddy label's text or its own
// description.
QString spokenName(QWidget* widget) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(QAccessible::Name).trimmed() : QString();
}

bool isControl(QWidget* widget) {
    // Parts of composite widgets (headers, a combo box's popup) carry no name of ours.
    if (widget->objectName().isEmpty() || widget->objectName().startsWith(QLatin1String("qt_")))
        return false;
    if (qobject_cast<QLineEdit*>(widget) && qobject_cast<QComboBox*>(widget->parentWidget()))
        return false; // the combo box's own editor speaks through the combo box
    return qobject_cast<QAbstractButton*>(widget) || qobject_cast<QLineEdit*>(widget) ||
           qobject_cast<QComboBox*>(widget) || qobject_cast<QAbstractItemView*>(widget);
}

class AccessibilityTest : public testsupport::MainFormFixture {};

TEST_F(AccessibilityTest, EveryControlOfEveryWindowHasASpokenName) {
    start();
    click("Calculate");
    // The list editors are made when first opened; the other windows exist from the start.
    for (const char* menu :
         {"MnuCommonAdd", "MnuCommonSub", "MnuDistAdd", "MnuDistRemove", "MnuTimeAdd", "MnuTimeRemove"}) {
        action(menu)->trigger();
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QDialog*>(window); dialog && dialog->isVisible())
                dialog->hide();
    }
    const std::pair<const char*, const char*> searchWindows[] = {{"MnuSearchNew", "SrchAddFrm"},
                                                                 {"MnuSearchEdit", "SrchModFrm"},
                                                                 {"MnuSearchDelete", "SrchSubFrm"},
                                                                 {"mnuSrchLog", "SrchLogFrm"}};
    for (const auto& [menu, window] : searchWindows)
        whileOpen(menu, window, [](QDialog&) {});
    int checked = 0;
    for (QWidget* widget : form->findChildren<QWidget*>()) {
        if (!isControl(widget))
            continue;
        ++checked;
        const QWidget* window = widget->window();
        EXPECT_FALSE(spokenName(widget).isEmpty())
            << window->objectName().toStdString() << "/" << widget->objectName().toStdString() << " ("
            << widget->metaObject()->className() << ")";
    }
    EXPECT_GT(checked,
              80); // the main window, six editors, two log windows, two calculators, four search windows
}

} // namespace
