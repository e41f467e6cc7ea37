// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The default applications of mimeapps.list: a key file of its own (LF lines, case-sensitive
// keys) whose [Default Applications] section maps a MIME type to its handlers
// ("application/x-a=a.desktop;"). A change replaces, adds or removes the one key and keeps
// every other line as it was.

#include <QString>

#include <optional>

namespace platform {

// The type's value as written ("a.desktop;"); nothing when the file or the key is missing.
std::optional<QString> defaultApplication(const QString& listPath, const QString& mimeType);
// Sets the type's value, or removes its key when value is nothing; empty on success, else the
// reason. The file's folder must exist.
std::optional<QString> setDefaultApplication(const QString& listPath, const QString& mimeType,
                                             const std::optional<QString>& value);
// True when the file holds nothing but an empty [Default Applications] section: what is left
// of a file a change created once that change is taken back.
bool holdsOnlyAnEmptyDefaultsSection(const QString& listPath);

} // namespace platform
