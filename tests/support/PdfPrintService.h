// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A print service that answers the print dialog with "print to a PDF file" at a given path.

#include "platform/PrintService.h"

#include <QPrinter>
#include <QString>

namespace platform {

class PdfPrintService : public PrintService {
public:
    explicit PdfPrintService(QString path) : m_path(std::move(path)) {}
    bool choosePrinter(QPrinter& printer, QWidget*) override {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_path);
        ++m_calls;
        return true;
    }
    const QString& path() const { return m_path; }
    int calls() const { return m_calls; }

private:
    QString m_path;
    int m_calls = 0;
};

} // namespace platform
