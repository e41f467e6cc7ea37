// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/QtPrintService.h"

#include <QPrintDialog>
#include <QPrinter>

namespace platform {

// Runs Qt's print dialog on the caller's printer, with printing to a file offered, and blocks
// until it closes.
bool QtPrintService::choosePrinter(QPrinter& printer, QWidget* owner) {
    QPrintDialog dialog(&printer, owner);
    dialog.setOption(QAbstractPrintDialog::PrintToFile);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace platform
