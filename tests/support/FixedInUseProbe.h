// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An in-use probe that answers from a table: a path is in use for as many more questions as
// its count says, and is held by the program its holder names.

#include "platform/InUseProbe.h"

#include <QMap>
#include <QString>

namespace testsupport {

class FixedInUseProbe : public platform::InUseProbe {
public:
    bool inUse(const QString& hostPath) override {
        ++questions;
        const auto it = busyFor.find(hostPath);
        if (it == busyFor.end() || *it == 0)
            return false;
        --*it;
        return true;
    }

    QString holder(const QString& hostPath) override { return holders.value(hostPath); }

    QMap<QString, int> busyFor;
    QMap<QString, QString> holders;
    int questions = 0;
};

} // namespace testsupport
