// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "About Kalvora": the program's name, its licence, and what the host offers in place of the
// processor mode, the free memory and the maths co-processor.

#include "platform/HostInfo.h"

#include <QDialog>

namespace mainwin {

class AboutBoxFrm : public QDialog {
    Q_OBJECT
public:
    explicit AboutBoxFrm(QWidget* parent = nullptr,
                         const platform::HostInfo& host = platform::readHostInfo());

    static QString infoText(const platform::HostInfo& host);
    static QString infoValuesText(const platform::HostInfo& host);
};

} // namespace mainwin
