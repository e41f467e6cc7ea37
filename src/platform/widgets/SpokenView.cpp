// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/SpokenView.h"

#include <QAbstractScrollArea>

namespace platform {

// Gives the area and its viewport the same name and description; the cast lets both pointers share
// one braced list.
void setSpokenView(QAbstractScrollArea& view, const QString& name, const QString& description) {
    for (QWidget* widget : {static_cast<QWidget*>(&view), view.viewport()}) {
        widget->setAccessibleName(name);
        widget->setAccessibleDescription(description);
    }
}

} // namespace platform
