// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The four operations on script values, bound to the installation's state: each reports
// success as the continue flag's value, so after an abort every mask test fails, every count is
// 0 and every expansion and split reports failure. A value that grows past 400 characters is
// reported (message 427) through the error sink and fails the operation; clearing the flag is
// the caller's business.

#include "installer/script/CopyList.h"
#include "installer/script/InstallScript.h"
#include "installer/script/InstallState.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace installer {

// Receives the offending value of an over-long expansion or split.
class ValueLengthSink {
public:
    virtual ~ValueLengthSink() = default;
    virtual void valueTooLong(const QString& value) = 0;
};

class ScriptConventions {
public:
    ScriptConventions(const InstallScript& script, InstallState& state, ValueLengthSink& sink);

    const InstallScript& script() const { return m_script; }
    InstallState& state() const { return m_state; }

    // Numbered entries "1", "2", ... of the section up to the first empty one whose option
    // masks pass; at most 32,766 keys are examined.
    int CountEntries(const QString& section) const;
    bool OptionMaskPasses(const QString& value) const;
    // fields receives exactly count fields, also on failure.
    bool SplitArguments(int count, const QString& value, QStringList& fields) const;
    // Replaces value by its expansion; on an over-long result value stays as it was.
    bool ExpandTokens(QString& value) const;

    // Entry number (from 1) of [FileCopy] with what ExpandTokens and SplitArguments(7) make of
    // it for the current token values; none past the last value (the first empty one). Like
    // ExpandTokens, reports an over-long expansion at every call; the continue flag is the
    // caller's to test and clear.
    const CopyListEntry* copyListEntry(int number) const;

private:
    TokenValues tokenValues() const;

    const InstallScript& m_script;
    InstallState& m_state;
    ValueLengthSink& m_sink;
    // The disk-space pass and the copy pass share it; made at the first look.
    mutable std::optional<CopyList> m_copyList;
};

} // namespace installer
