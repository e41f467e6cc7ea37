// SPDX-License-Identifier: GPL-3.0-or-later
// The uninstall's question about a file in use: what it says, and which answer each way out of
// it gives.
#include "installer/windows/FileInUseQuestion.h"
#include "support/TestScope.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Puts up the question once for each way of answering it and compares what askToRetryFileInUse
// returns: Retry and Enter give true, Skip and Escape give false. The call blocks while the box is
// up, so a timer queued beforehand acts on the box from inside its event loop. It reaches the box
// through openQuestion, which looks for a visible top-level widget by object name and gives null
// if there is none.
QMessageBox* openQuestion() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String("FileInUse") && widget->isVisible())
            return qobject_cast<QMessageBox*>(widget);
    return nullptr;
}

TEST(FileInUseQuestion, NamesTheFileAndItsProgramAndRetriesOnlyWhenAskedTo) {
    struct Case {
        const char* name;
        std::function<void(QMessageBox&)> act;
        bool retry;
    };
    const auto click = [](const char* button) {
        return [button](QMessageBox& box) {
            QTest::mouseClick(box.findChild<QPushButton*>(QLatin1String(button)), Qt::LeftButton);
        };
    };
    const Case cases[] = {
        {"Retry", click("Retry"), true},
        {"Skip", click("Skip"), false},
        {"Enter, the default", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); }, true},
        {"Escape", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString text;
        // Queued before the call below, because that call returns only when the box is answered.
        // The captures by reference hold, since text and c outlive the call.
        QTimer::singleShot(0, testsupport::testScope(), [&] {
            QMessageBox* box = openQuestion();
            if (!box) {
                ADD_FAILURE() << "the question is not up";
                return;
            }
            text = box->text();
            c.act(*box);
        });
        EXPECT_EQ(installer::askToRetryFileInUse(QStringLiteral("C:\\KALVORA\\KALVORA3"),
                                                 QStringLiteral("KALVORA3 (process 4711)")),
                  c.retry);
        EXPECT_TRUE(text.startsWith(
            QStringLiteral("C:\\KALVORA\\KALVORA3 is in use by KALVORA3 (process 4711) and cannot be removed")))
            << text.toStdString();
    }
    // Built but never shown: with an empty program name the text speaks of "a running program"
    // instead.
    const std::unique_ptr<QMessageBox> unknown(installer::fileInUseQuestion(QStringLiteral("C:\\A.DLL"), {}));
    EXPECT_TRUE(unknown->text().startsWith(QStringLiteral("C:\\A.DLL is in use by a running program")));
}

} // namespace
