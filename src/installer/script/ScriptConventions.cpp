// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/script/ScriptConventions.h"

#include "installer/script/ScriptValues.h"

namespace installer {

// Joins the script, the current state and the error sink, so that callers need not pass tokens,
// option string or flag themselves. Tokens are gathered afresh from the state at each call, so a
// changed directory takes effect at the next expansion. All three objects are held by reference
// and must outlive this one.
ScriptConventions::ScriptConventions(const InstallScript& script, InstallState& state, ValueLengthSink& sink)
    : m_script(script), m_state(state), m_sink(sink) {}

int ScriptConventions::CountEntries(const QString& section) const {
    if (!m_state.continueFlag.isSet())
        return 0;
    int count = 0;
    const QStringList values = m_script.numberedValues(section);
    for (const QString& value : values) {
        if (OptionMaskPasses(value))
            ++count;
    }
    return count;
}

bool ScriptConventions::OptionMaskPasses(const QString& value) const {
    return m_state.continueFlag.isSet() && optionMaskSelects(value, m_state.optionString);
}

bool ScriptConventions::SplitArguments(int count, const QString& value, QStringList& fields) const {
    SplitResult split = splitArgumentList(count, value);
    fields = std::move(split.fields);
    if (!split.ok) {
        m_sink.valueTooLong(value);
        return false;
    }
    // The flag is tested after the work, so the fields are filled even when a cleared flag makes
    // this false.
    return m_state.continueFlag.isSet();
}

TokenValues ScriptConventions::tokenValues() const {
    return {m_state.windowsDirectory, m_state.systemDirectory, m_state.sourceDirectory, m_state.destinationDirectory,
            m_state.optionString};
}

bool ScriptConventions::ExpandTokens(QString& value) const {
    std::optional<QString> expanded = expandTokenText(value, tokenValues());
    if (!expanded) {
        m_sink.valueTooLong(value);
        return false;
    }
    value = std::move(*expanded);
    return m_state.continueFlag.isSet();
}

const CopyListEntry* ScriptConventions::copyListEntry(int number) const {
    if (!m_copyList)
        m_copyList.emplace(m_script.numberedValues(QStringLiteral("FileCopy")));
    const CopyListEntry* entry = m_copyList->entry(number, tokenValues());
    // The entry is still returned after the report, so callers must look at expandedOk to tell a
    // failed expansion from a good one.
    if (entry && !entry->expandedOk)
        m_sink.valueTooLong(entry->value);
    return entry;
}

} // namespace installer
