// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/TestScope.h"

#include <gtest/gtest.h>

#include <memory>

namespace testsupport {

namespace {

// Holds the one scope object shared by the accessor, which creates it on first use, and the
// listener, which destroys it when a test ends.
std::unique_ptr<QObject>& current() {
    static std::unique_ptr<QObject> scope;
    return scope;
}

class ScopeEnder : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override { current().reset(); }
};

} // namespace

// The pointer is valid only until the current test ends; the next test gets a new object.
QObject* testScope() {
    if (!current())
        current() = std::make_unique<QObject>();
    return current().get();
}

// GoogleTest takes ownership of the appended listener and deletes it.
void endTestScopesWithTheirTests() {
    ::testing::UnitTest::GetInstance()->listeners().Append(new ScopeEnder);
}

} // namespace testsupport
