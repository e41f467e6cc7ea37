// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/DeferredIconStyle.h"

#include <QApplication>
#include <QImage>
#include <QMenuBar>
#include <QStyleFactory>
#include <QStyleOption>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Images are brought to one format before they are compared, so that a difference means different
// pixels and not another way of storing them. A null icon gives a null image, and two of those are
// equal.
QImage imageOf(const QIcon& icon) {
    return icon.pixmap(QSize(16, 16)).toImage().convertToFormat(QImage::Format_ARGB32);
}

// The deferred icons look exactly as the base style's own, in either direction, and every
// other icon is the base style's.
TEST(DeferredIconStyleTest, IconsAreTheBaseStylesOwn) {
    platform::DeferredIconStyle style;
    // The icons to compare with come from a second instance of the same base style, apart from the
    // one the tested style wraps.
    std::unique_ptr<QStyle> base(QStyleFactory::create(style.baseStyle()->name()));
    ASSERT_NE(base, nullptr);
    // Two extension icons and two others. SP_ArrowBack turns round in right-to-left layouts, so it
    // also shows whether the option is passed on.
    for (const QStyle::StandardPixmap which :
         {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton,
          QStyle::SP_DialogOkButton, QStyle::SP_ArrowBack}) {
        for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
            // The last digit of the trace is the direction, 0 for left-to-right and 1 for
            // right-to-left; the digits before it are the icon.
            SCOPED_TRACE(int(which) * 10 + int(direction));
            QStyleOption option;
            option.direction = direction;
            const QIcon ours = style.standardIcon(which, &option);
            const QIcon theirs = base->standardIcon(which, &option);
            EXPECT_EQ(ours.isNull(), theirs.isNull());
            EXPECT_EQ(imageOf(ours), imageOf(theirs));
            // The images are compared at 16 pixels only, so the sizes on offer are checked too.
            EXPECT_EQ(ours.availableSizes(), theirs.availableSizes());
        }
    }
}

// A menu bar too narrow for its menus shows the extension button with its icon.
TEST(DeferredIconStyleTest, AnOverflowingMenuBarShowsItsExtensionIcon) {
    platform::DeferredIconStyle style;
    QWidget window;
    // A widget does not own the style set on it: the style is declared before the window so that
    // it is destroyed after it.
    window.setStyle(&style);
    auto* bar = new QMenuBar(&window);
    for (int i = 0; i < 12; ++i)
        bar->addMenu(QStringLiteral("Menu number %1").arg(i));
    bar->setGeometry(0, 0, 120, bar->sizeHint().height());
    window.resize(120, 100);
    window.show();
    QApplication::processEvents();
    QToolButton* extension = nullptr;
    // The menu bar makes its extension button itself and offers no access to it, so it is looked
    // up by type. It exists even while hidden; only a visible one shows that the menus overflowed.
    for (QToolButton* button : bar->findChildren<QToolButton*>())
        if (button->isVisible())
            extension = button;
    ASSERT_NE(extension, nullptr);
    EXPECT_FALSE(extension->icon().isNull());
    // An icon that is not null can still yield no pixmap, so one is asked for.
    EXPECT_FALSE(extension->icon().pixmap(QSize(16, 16)).isNull());
}

} // namespace
