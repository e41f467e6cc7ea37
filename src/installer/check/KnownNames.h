// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sections and keys the installer reads from a script, for telling an author which names
// it never looks at, with the known name a misspelt one was most likely meant to be.

#include <QString>
#include <QStringList>

#include <optional>

namespace installer::check {

// How a section's numbered keys ("1", "2", ...) are read.
enum class NumberedKeys {
    None,
    UpToTwenty, // the main window's option buttons
    List,       // a list ended by its first empty entry
};

struct KnownSection {
    QString name;
    QStringList keys; // the named keys
    NumberedKeys numbered = NumberedKeys::None;
};

const QList<KnownSection>& knownSections();
const KnownSection* findKnownSection(const QString& name); // without regard to case

// True when the key is read in the section: one of its names, or a numbered key it walks
// (decimal, without leading zeros).
bool isKnownKey(const KnownSection& section, const QString& key);

// The candidate closest to name by edit distance (without regard to case), when it is close
// enough to be a slip of the keyboard rather than another word.
std::optional<QString> nearestName(const QString& name, const QStringList& candidates);

} // namespace installer::check
