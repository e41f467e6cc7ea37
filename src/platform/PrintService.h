// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Choosing where a print goes: the host's print dialog, in which a desktop without a printer
// still offers printing to a PDF file.

class QPrinter;
class QWidget;

namespace platform {

class PrintService {
public:
    virtual ~PrintService() = default;
    // Sets up the printer as the user chose; false when the user cancelled.
    virtual bool choosePrinter(QPrinter& printer, QWidget* owner) = 0;
};

} // namespace platform
