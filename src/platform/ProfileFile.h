// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Profile (INI) files with the semantics the programs rely on:
// - sections and keys match without regard to case; a missing key gives the default;
// - integers may carry leading blanks and a sign (" 1", "-1");
// - a text read fills a buffer of bufferSize characters, so at most bufferSize - 1 come back;
// - a write replaces or adds one key and keeps every other byte of the file; nothing is deleted;
// - writes are atomic (temporary file in the same folder, flush, rename), and a group of keys
//   is one write: all of it lands or none;
// - a file is parsed once while it is unchanged: reads cost a stat and a lookup;
// - a file that is valid UTF-8 stays UTF-8; any other is read as Windows-1252 and written back
//   so, until a value arrives that Windows-1252 cannot hold: then it is converted to UTF-8 once.
// The parser is tolerant: unknown or broken lines are kept as they are and skipped.

#include "platform/ProfileDocument.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace platform {

struct ProfileError {
    QString path;   // the host path that failed
    QString reason; // in words, without the path: "The file is read-only"
};

// One key to write, as a group save gives it.
struct ProfileWrite {
    QString section;
    QString key;
    QString value;
    bool remove = false; // the key goes (see ProfileDocument::removeKey) rather than taking value
    // With remove: what becomes of the section's header when nothing is left in it.
    ProfileDocument::EmptySection emptySection = ProfileDocument::EmptySection::Remove;
};

// One profile file on the host. The parsed document is kept while the file's identity, size and
// times are unchanged, so reads after the first cost no read or parse; any change on disk (ours
// or another program's) is seen by the next call. Not for use from several threads at once.
//
// While the file does not exist, it reads as the text whenMissing (by default empty), and the
// first update writes that text with the update's changes; nothing is written before. A file
// that exists, empty or unreadable ones included, is never mixed with it.
class ProfileFile {
public:
    explicit ProfileFile(QString hostPath, QByteArray whenMissing = {});

    const QString& path() const { return m_path; }

    // A missing or unreadable file reads as an empty one (see ProfileDocument::readString).
    QString readString(const QString& section, const QString& key, const QString& defaultValue,
                       int bufferSize = 500) const;
    int readInt(const QString& section, const QString& key, int defaultValue) const;
    // The file's contents as they are now, parsed (empty when missing or unreadable).
    std::shared_ptr<const ProfileDocument> document() const;

    // One read-modify-commit: every write of the group lands, or none does and the file is left
    // as it was; the error names the path and the reason. Creates the file and its missing
    // folders; keeps the permission bits of an existing file; refuses a read-only one.
    std::optional<ProfileError> update(const std::vector<ProfileWrite>& writes) const;
    std::optional<ProfileError> writeString(const QString& section, const QString& key,
                                            const QString& value) const;

private:
    struct Loaded;
    QString m_path;
    QByteArray m_whenMissing;
    mutable std::shared_ptr<const Loaded> m_loaded;

    std::shared_ptr<const ProfileDocument> documentFor(const QByteArray& bytes) const;
};

} // namespace platform
