#pragma once
// The run-log windows' command buttons: named, placed in twips, spoken as their caption.

#include "platform/Twips.h"

#include <QPushButton>

namespace runlog {

inline QPushButton* AddFormButton(QWidget* parent, const char* name, const QString& caption, int left,
                                  int top, int width, int height) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAccessibleName(caption);
    platform::setGeometryTwips(button, left, top, width, height);
    return button;
}

} // namespace runlog
