// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A QObject that lives exactly as long as the running test: the context of timers and
// connections whose lambdas capture the test's locals, so that none of them can run after its
// test has ended (a pending timer dies with the object).

#include <QObject>

namespace testsupport {

QObject* testScope();
// Ends each test's scope when the test ends; the test main installs it once.
void endTestScopesWithTheirTests();

} // namespace testsupport
