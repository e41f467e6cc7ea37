// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a screen reader is told about the installer's self-drawn controls and plain widgets
// that stand for something else: the message text is static text (not an empty filler), the
// percentage bar a progress bar with its value, the black line a separator, the backdrop and
// the picture window windows.

#include <QAccessible>

class QWidget;

namespace installer {

// Installs the factory for them once; the percentage bar's constructor calls it.
void useAccessibleRoles();
// The role the widget is presented with; call before anything asks for it.
void setAccessibleRole(QWidget* widget, QAccessible::Role role);

} // namespace installer
