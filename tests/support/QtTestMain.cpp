// SPDX-License-Identifier: GPL-3.0-or-later
// The main() of every test binary: a QApplication on the offscreen platform, so window tests
// and plain tests link the same way.
#include "support/TestScope.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    testsupport::endTestScopesWithTheirTests();
    return RUN_ALL_TESTS();
}
