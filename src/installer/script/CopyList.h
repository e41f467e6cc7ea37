// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The entries of [FileCopy] as the disk-space pass and the copy pass read them: each value with
// its expansion and its seven fields, worked out once for the token values in force rather than
// once a pass. The script does not change during a run, so its values are read once; what
// depends on the token values is worked out again for any entry looked at after one of them has
// changed (a destination typed anew, the source directory losing its backslash at Install, or
// moved by a disk prompt in the middle of the copy).

#include "installer/script/ScriptValues.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <cstdint>
#include <vector>

namespace installer {

struct CopyListEntry {
    static constexpr int FieldCount = 7;

    QString value;           // as the script holds it
    QString expanded;        // what the token expansion makes of it; value itself when that fails
    bool expandedOk = false; // false: the expansion passed 400 characters
    // Field index (0 to 6) as splitting expanded gives it; expanded holds at most 400 characters,
    // so no field of it can grow past the limit and the split cannot fail.
    QStringView field(int index) const {
        return QStringView(expanded).sliced(m_fields[index].start, m_fields[index].length);
    }

private:
    friend class CopyList;
    struct Piece {
        qsizetype start = 0;
        qsizetype length = 0;
    };
    std::array<Piece, FieldCount> m_fields{}; // where each field lies in expanded
    std::uint64_t m_generation = 0;           // the token values it was worked out for; 0 never
};

class CopyList {
public:
    // values: the numbered values of [FileCopy], up to the first empty one.
    explicit CopyList(const QStringList& values);

    // Entry number (from 1) for these token values; none past the last value.
    const CopyListEntry* entry(int number, const TokenValues& tokens);

private:
    void workOut(CopyListEntry& entry, const TokenValues& tokens) const;

    std::vector<CopyListEntry> m_entries;
    TokenValues m_tokens;           // the values of the current generation
    std::uint64_t m_generation = 0; // 0 until the first entry is looked at
};

} // namespace installer
