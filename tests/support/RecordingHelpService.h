// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A help service that remembers every request instead of showing help.

#include "platform/HelpService.h"

#include <QList>
#include <QString>

namespace platform {

class RecordingHelpService : public HelpService {
public:
    struct Request {
        QString helpFile;
        int context = 0;    // 0 for a keyword search
        QString partialKey; // set for a keyword search
    };
    void showContext(const QString& helpFile, int context) override;
    void searchKeyword(const QString& helpFile, const QString& partialKey) override;
    const QList<Request>& requests() const { return m_requests; }

private:
    QList<Request> m_requests;
};

} // namespace platform
