// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reports a script value that grows past 400 characters: message 427 with the value, title
// 406, stop icon, owned by the status dialog while it exists.

#include "installer/core/InstallerUi.h"
#include "installer/script/ScriptConventions.h"

namespace installer {

class LengthMessage : public ValueLengthSink {
public:
    explicit LengthMessage(InstallerUi& ui) : m_ui(ui) {}
    void valueTooLong(const QString& value) override;

private:
    InstallerUi& m_ui;
};

} // namespace installer
