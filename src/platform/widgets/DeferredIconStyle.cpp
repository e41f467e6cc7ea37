// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/DeferredIconStyle.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QStyleOption>
#include <QWidget>

#include <optional>

namespace platform {
namespace {

// Stands for the base style's icon and asks the base style for it at the first use.
class DeferredIconEngine : public QIconEngine {
public:
    DeferredIconEngine(QStyle* style, QStyle::StandardPixmap which, Qt::LayoutDirection direction)
        : m_style(style), m_which(which), m_direction(direction) {}

    // Like the other overrides that need the image, this goes through icon(), so whichever is
    // called first does the loading.
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        return icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return icon().availableSizes(mode, state);
    }
    // This loads the icon as well, because only the base style's answer tells whether there is
    // one.
    bool isNull() override { return icon().isNull(); }
    QString key() const override { return QStringLiteral("DeferredIconEngine"); }
    // A copy takes along an icon already loaded; otherwise it loads its own at first use.
    QIconEngine* clone() const override { return new DeferredIconEngine(*this); }

private:
    // Asks the base style once and keeps the answer, even an empty one.
    const QIcon& icon() {
        if (!m_icon) {
            // The caller's option may be gone by now, so a new one carries the direction saved
            // from it.
            QStyleOption option;
            option.direction = m_direction;
            m_icon = m_style ? m_style->standardIcon(m_which, &option) : QIcon();
        }
        return *m_icon;
    }

    // Becomes null if the style is destroyed before the first use, which then yields an empty
    // icon.
    QPointer<QStyle> m_style;
    QStyle::StandardPixmap m_which;
    Qt::LayoutDirection m_direction;
    std::optional<QIcon> m_icon;
};

} // namespace

DeferredIconStyle::DeferredIconStyle() : QProxyStyle(nullptr) {}

QIcon DeferredIconStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption* option,
                                      const QWidget* widget) const {
    // Other icons are passed straight on and load at once.
    if (standardIcon != SP_ToolBarHorizontalExtensionButton &&
        standardIcon != SP_ToolBarVerticalExtensionButton)
        return QProxyStyle::standardIcon(standardIcon, option, widget);
    // The direction is settled now, from the option, else the widget, else the application, since
    // neither pointer is kept.
    const Qt::LayoutDirection direction =
        option ? option->direction
               : (widget ? widget->layoutDirection() : QGuiApplication::layoutDirection());
    // The icon owns the engine. The engine gets the base style, not this one, whose answer would
    // be another deferred icon.
    return QIcon(new DeferredIconEngine(baseStyle(), standardIcon, direction));
}

} // namespace platform
