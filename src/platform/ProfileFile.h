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
//
// Line syntax, as the old system's reader had it. A line ends at LF, at CR LF (further CRs before
// that pair belong to the line's text), or at a CR not followed by such a pair, so files with
// lone CR line ends read line by line; blanks, tabs, CR and ^Z (0x1A) count as white space; a
// NUL ends a line's text (what follows it on that line is kept but never read). After leading
// white space:
//   "[name]..."  a section (the text up to the first "]", trimmed); "[" without "]" is skipped;
//   ";..."       a comment, skipped;
//   "key=value"  a key (text before the first "=", trimmed) and its value (trimmed; one pair of
//                double quotes around all of it is removed);
//   anything else, and keys before the first section, are skipped.
// The first matching section counts, and the first matching key within it.
//
// Memory: the document holds the file's bytes, one offset per line and one hash entry per
// key, about thirty bytes a line beside the file itself; names and values are decoded when read.

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace platform {

// The parsed form of one profile file, independent of any disk: what the fuzzer exercises.
class ProfileDocument {
public:
    static ProfileDocument parse(const QByteArray& bytes);

    std::optional<QString> value(const QString& section, const QString& key) const;
    // The value, or the default, cut to bufferSize - 1 characters (never inside a surrogate pair).
    QString readString(const QString& section, const QString& key, const QString& defaultValue,
                       int bufferSize) const;
    // A missing key gives the default. A present one is read as leading blanks, an optional sign
    // and decimal digits up to the first other character: no digits (an empty value, "abc")
    // give 0; values past the int range are clamped to it.
    int readInt(const QString& section, const QString& key, int defaultValue) const;
    // Replaces the first matching key's value, or adds the key (and the section) at its end.
    // CR, LF and NUL in the names and the value become blanks, so that no text can add lines
    // or keys; names are trimmed. Returns false, changing nothing, when the names cannot be
    // stored so as to read back (see storageProblem).
    bool setValue(const QString& section, const QString& key, const QString& value);
    // What becomes of a section's header once its last key is removed.
    enum class EmptySection { Remove, Keep };
    // Removes the first matching key's line and, unless told to keep it, its section's header
    // (with the blank line before it) when nothing else is left in the section; false when
    // there is no such key.
    bool removeKey(const QString& section, const QString& key,
                   EmptySection emptySection = EmptySection::Remove);
    bool hasSection(const QString& section) const;
    QByteArray serialize() const;

    // Every section header and key line in file order, with its line number (from 1): what a
    // checker of the file reports against. A header has an empty key; a key before the first
    // header has an empty section (no read ever finds it).
    struct OutlineEntry {
        int line = 0;
        QString section;
        QString key;
    };
    std::vector<OutlineEntry> outline() const;

    bool isUtf8() const { return m_utf8; }

    // Why a section or key name cannot be written so that it reads back: a section holding "]",
    // a key holding "=" or starting with "[" or ";". Empty when the names can be stored.
    static QString storageProblem(const QString& section, const QString& key);

private:
    enum class LineKind { Other, Section, Key };
    // What one line holds, found again from its bytes whenever it is needed; offsets are from
    // the line's first byte.
    struct LineParts {
        LineKind kind = LineKind::Other;
        qsizetype nameStart = 0; // Section, Key: the name, trimmed
        qsizetype nameEnd = 0;
        qsizetype valueStart = 0;      // Key: the value's first non-blank byte
        qsizetype valueWriteStart = 0; // Key: just after the "="
    };
    // The first key of a name in the first section of a name: its line and its section's header.
    struct KeyEntry {
        quint32 line = 0;
        quint32 section = 0;
    };

    QByteArray m_bytes;                  // the whole file, a byte-order mark included, as it is written
    qsizetype m_bodyStart = 0;           // past a UTF-8 byte-order mark
    std::vector<qsizetype> m_lineStarts; // where each line starts in m_bytes
    // Lookups cost no scan of the file: sections by case-folded name, keys by a hash of their
    // section's header line and case-folded name. A key whose hash an earlier, different key
    // holds (next to never) waits in m_collided, in file order.
    QHash<QString, quint32> m_sections;
    QHash<std::size_t, KeyEntry> m_keys;
    std::vector<KeyEntry> m_collided;
    bool m_utf8 = true;
    QByteArray m_defaultEol = "\r\n";

    std::size_t lineCount() const { return m_lineStarts.size(); }
    qsizetype lineEnd(std::size_t line) const; // the end of the line with its line end
    qsizetype textEnd(std::size_t line) const; // the end of the line without its line end
    QByteArrayView raw(std::size_t line) const;
    LineParts partsOf(std::size_t line) const;
    LineKind kindOf(std::size_t line) const { return partsOf(line).kind; }
    QString nameOf(std::size_t line) const;
    QStringView foldedNameOf(std::size_t line, QString& scratch) const;
    QStringView foldedName(std::size_t line, const LineParts& parts, QString& scratch) const;

    QString decode(QByteArrayView bytes) const;
    // Converts the whole document to UTF-8 when Windows-1252 cannot hold the text.
    void makeRoomFor(const QString& text);
    // In the document's encoding, which must hold the text (see makeRoomFor).
    QByteArray encode(const QString& text) const;
    void convertToUtf8();
    // Finds the lines again after the bytes changed, and indexes them.
    void rebuild();
    void findLines();
    void reindex();
    bool sameKey(const KeyEntry& entry, quint32 section, QStringView folded, QString& scratch) const;
    std::optional<quint32> findSection(const QString& name) const;
    std::optional<quint32> findKey(quint32 section, const QString& name) const;
    void replaceValue(std::size_t line, const QByteArray& value);
    void insertLine(std::size_t index, const QByteArray& raw);
    void appendSection(const QByteArray& header, const QByteArray& keyLine);
    QByteArrayView eolOf(std::size_t line) const;
};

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
