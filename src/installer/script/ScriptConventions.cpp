// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/script/ScriptConventions.h"

#include "installer/script/ScriptValues.h"

namespace installer {

ScriptConventions::ScriptConventions(const InstallScript& script, InstallState& state, ValueLengthSink& sink)
    : m_script(script), m_state(state), m_sink(sink) {}

int ScriptConventions::CountEntries(const QString& section) const {
    int count = 0;
    for (int i = 1; i <= MaxNumberedEntries && m_state.continueFlag.isSet(); ++i) {
        const QString value = m_script.readString(section, QString::number(i));
        if (value.isEmpty())
            break;
        if (OptionMaskPasses(value))
            ++count;
    }
    return m_state.continueFlag.isSet() ? count : 0;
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
    return m_state.continueFlag.isSet();
}

bool ScriptConventions::ExpandTokens(QString& value) const {
    const TokenValues tokens{m_state.windowsDirectory, m_state.systemDirectory, m_state.sourceDirectory,
                             m_state.destinationDirectory, m_state.optionString};
    std::optional<QString> expanded = expandTokenText(value, tokens);
    if (!expanded) {
        m_sink.valueTooLong(value);
        return false;
    }
    value = std::move(*expanded);
    return m_state.continueFlag.isSet();
}

} // namespace installer
