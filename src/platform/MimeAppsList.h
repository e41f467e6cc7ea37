// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The default applications of mimeapps.list: a key file of its own (LF lines, case-sensitive
// keys) whose [Default Applications] section maps a MIME type to its handlers
// ("application/x-a=a.desktop;"). A change replaces, adds or removes the one key and keeps
// every other byte as it was, CR LF line ends and a missing last line end included; a key added
// and then removed (with its section, when the change made it) gives the file back as it was.

#include <QString>

#include <optional>

namespace platform {

// The type's value as written ("a.desktop;"); nothing when the file or the key is missing.
std::optional<QString> defaultApplication(const QString& listPath, const QString& mimeType);
bool hasDefaultsSection(const QString& listPath);
// What becomes of the [Default Applications] header once its last key is removed.
enum class EmptyDefaults { Remove, Keep };
// Sets the type's value, or removes its key when value is nothing; empty on success, else the
// reason. The file's folder must exist.
std::optional<QString> setDefaultApplication(const QString& listPath, const QString& mimeType,
                                             const std::optional<QString>& value,
                                             EmptyDefaults emptyDefaults = EmptyDefaults::Keep);

} // namespace platform
