// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/CommandLine.h"

#include <gtest/gtest.h>

namespace {

// A program with windows answers -h, --help and --version in the terminal and opens no
// window; any other argument, the toolkit's own among them, is left to the toolkit.
TEST(HelpOrVersionAnswerTest, AnswersOnlyHelpAndVersion) {
    const QString help = QStringLiteral("Usage: RUNNER\n");
    const QString version = QStringLiteral("RUNNER 3.0\n");
    const struct {
        QStringList arguments;
        std::optional<QString> answer;
    } cases[] = {
        {{QStringLiteral("RUNNER")}, std::nullopt},
        {{QStringLiteral("RUNNER"), QStringLiteral("--help")}, help},
        {{QStringLiteral("RUNNER"), QStringLiteral("-h")}, help},
        {{QStringLiteral("RUNNER"), QStringLiteral("--version")}, version},
        {{QStringLiteral("RUNNER"), QStringLiteral("--version"), QStringLiteral("--help")}, help},
        {{QStringLiteral("RUNNER"), QStringLiteral("-platform"), QStringLiteral("xcb")}, std::nullopt},
        {{QStringLiteral("RUNNER"), QStringLiteral("--helpful")}, std::nullopt},
        // The program's own name is no option, whatever it is called.
        {{QStringLiteral("--help")}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        EXPECT_EQ(platform::HelpOrVersionAnswer(c.arguments, QStringLiteral("RUNNER"), help), c.answer);
    }
}

} // namespace
