// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A scroll area (a chart view, a text view) draws in its inner viewport, which shares the
// area's keyboard focus: a screen reader speaks the viewport, so it must carry the area's name
// and description too.

#include <QString>

class QAbstractScrollArea;

namespace platform {

void setSpokenView(QAbstractScrollArea& view, const QString& name, const QString& description);

} // namespace platform
