// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/script/CopyList.h"

namespace installer {

// Keeps the copy list's values with their expansion and fields, working an entry out only when it
// is asked for. Each change of token values raises a generation number, and an entry carrying an
// older number is redone at its next look.
CopyList::CopyList(const QStringList& values) : m_entries(std::size_t(values.size())) {
    for (qsizetype i = 0; i < values.size(); ++i)
        m_entries[std::size_t(i)].value = values[i];
}

const CopyListEntry* CopyList::entry(int number, const TokenValues& tokens) {
    if (number < 1 || std::size_t(number) > m_entries.size())
        return nullptr;
    // The zero test matters when the first tokens are all empty and so equal the default ones:
    // without it new entries would pass as worked out.
    if (m_generation == 0 || !(tokens == m_tokens)) {
        m_tokens = tokens;
        ++m_generation;
    }
    CopyListEntry& entry = m_entries[std::size_t(number) - 1];
    if (entry.m_generation != m_generation)
        workOut(entry, tokens);
    return &entry;
}

void CopyList::workOut(CopyListEntry& entry, const TokenValues& tokens) const {
    std::optional<QString> expanded = expandTokenText(entry.value, tokens);
    entry.expandedOk = expanded.has_value();
    entry.expanded = expanded ? std::move(*expanded) : entry.value;
    const SplitViews split = splitArgumentViews(CopyListEntry::FieldCount, entry.expanded);
    for (int i = 0; i < CopyListEntry::FieldCount; ++i) {
        const QStringView field = split.fields[i];
        entry.m_fields[std::size_t(i)] = {field.isEmpty() ? 0 : field.data() - entry.expanded.constData(),
                                          field.size()};
    }
    entry.m_generation = m_generation;
}

} // namespace installer
