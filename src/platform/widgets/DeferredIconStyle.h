// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The application's style, with the menu bar's and tool bar's extension icons ("more items")
// loaded when first drawn instead of when the bar is made. Loading them at once costs every
// image-format plug-in on the path to the first window, though a bar whose items fit never
// shows the icon.

#include <QProxyStyle>

namespace platform {

class DeferredIconStyle : public QProxyStyle {
public:
    DeferredIconStyle();

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};

} // namespace platform
