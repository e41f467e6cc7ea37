// SPDX-License-Identifier: GPL-3.0-or-later
// Captions cut to a width: what is left shows whole, keeps its mnemonic, and never ends in a
// lone "&" or half a surrogate pair.
#include "installer/windows/TextFit.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using namespace installer;

struct ElideCase {
    const char* name;
    QString caption;
};

// Tries each pixel width below the caption's full one, so every place where a cut can fall is met,
// including those inside "&&", after blanks and within a surrogate pair.
TEST(ElidedCaption, EveryWidthGivesAFittingStartOfTheCaption) {
    const QChar ellipsis(0x2026);
    const ElideCase cases[] = {
        {"mnemonic first", QStringLiteral("&Program files and the help pages")},
        {"mnemonic late", QStringLiteral("Program files and the &help pages")},
        {"doubled ampersands", QStringLiteral("Tom&&Jerry&&&&Friends && co")},
        {"blanks before the cut", QStringLiteral("Word     word     word     word")},
        {"outside the basic plane",
         QString::fromUtf8("Runs \xF0\x9F\x8F\x83\xF0\x9F\x8F\x83\xF0\x9F\x8F\x83 and more")},
    };
    const QFont font = QApplication::font();
    // As a button measures its text.
    const QFontMetrics metrics(font);
    // With this flag a single "&" adds no width and "&&" measures as one character, so the width
    // is that of the caption as drawn.
    const auto shownWidth = [&](const QString& text) {
        return metrics.size(Qt::TextShowMnemonic, text).width();
    };
    for (const ElideCase& c : cases) {
        // At exactly its full width the caption must come back unchanged, with no ellipsis.
        const int full = shownWidth(c.caption);
        EXPECT_EQ(elidedCaption(font, c.caption, full), c.caption) << c.name;
        for (int width = 0; width < full; ++width) {
            const QString shown = elidedCaption(font, c.caption, width);
            const std::string where =
                std::string(c.name) + " at " + std::to_string(width) + ": " + shown.toStdString();
            ASSERT_TRUE(shown.endsWith(ellipsis)) << where;
            const QString start = shown.chopped(1);
            EXPECT_TRUE(c.caption.startsWith(start)) << where;
            // When only the ellipsis is left it may be wider than the space, as at width 0, so the
            // limit holds only while some of the caption remains.
            if (!start.isEmpty())
                EXPECT_LE(shownWidth(shown), width) << where;
            EXPECT_FALSE(start.endsWith(QLatin1Char(' '))) << where;
            // A character outside the basic plane takes two QChars; a start that ends in the first
            // of them has been cut through the middle.
            EXPECT_FALSE(!start.isEmpty() && start.back().isHighSurrogate()) << where;
            // An odd run of "&" at the end would underline the ellipsis.
            const qsizetype ampersands =
                start.size() - QString(start).remove(QRegularExpression(QStringLiteral("&+$"))).size();
            // "Tom&&" ends in two and passes; "Tom&" or "Jerry&&&" would leave one over to act on
            // the ellipsis.
            EXPECT_EQ(ampersands % 2, 0) << where;
            if (c.caption.startsWith(QLatin1Char('&')) && start.size() > 1)
                EXPECT_TRUE(start.startsWith(QLatin1Char('&'))) << where;
        }
    }
}

TEST(ElidedCaption, ShownCaptionDropsMnemonicsOnly) {
    // The single "&" goes, and the pair becomes the one "&" that a reader sees.
    EXPECT_EQ(shownCaption(QStringLiteral("&Program && help")), QStringLiteral("Program & help"));
    EXPECT_EQ(shownCaption(QStringLiteral("Plain")), QStringLiteral("Plain"));
}

} // namespace
