// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// PrintService through Qt's print dialog.

#include "platform/PrintService.h"

namespace platform {

class QtPrintService : public PrintService {
public:
    bool choosePrinter(QPrinter& printer, QWidget* owner) override;
};

} // namespace platform
