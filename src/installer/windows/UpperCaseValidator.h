// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Turns what is typed or pasted into an edit field into upper case, as the installer's
// directory fields do; refuses nothing.

#include <QValidator>

namespace installer {

class UpperCaseValidator : public QValidator {
    Q_OBJECT
public:
    using QValidator::QValidator;
    State validate(QString& input, int& position) const override;
};

} // namespace installer
