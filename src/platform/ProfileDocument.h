// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One profile (INI) file's text, parsed, read and edited in memory (see ProfileFile.h for the
// semantics the programs rely on and for the file on disk).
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
// Memory and speed: the document holds the file's bytes and, from its parse, where each section
// header starts. A section's keys are indexed on the first read in that section (one hash entry
// per key), so a load costs one pass over the bytes and no read scans. The lazily built indexes
// make a document, like a ProfileFile, not for use from several threads at once.

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

namespace platform {

// The parsed form of one profile file, independent of any disk: what the fuzzer exercises.
class ProfileDocument {
public:
    static ProfileDocument parse(const QByteArray& bytes);

    std::optional<QString> value(const QString& section, const QString& key) const;
    // The text after the key's "=" as the line holds it, blanks and quotes included: given back
    // to setValue, it makes the line what it was. valueOfText reads such a text as value does.
    std::optional<QString> valueText(const QString& section, const QString& key) const;
    static QString valueOfText(const QString& text);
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
    // The keys of one section, by a hash of their case-folded name: where the line of the first
    // key of each name starts, from the section's header line. A key whose hash an earlier,
    // different key holds (next to never) waits in collided, in file order. Edits keep the index
    // as a parse of the changed bytes would make it.
    struct KeyIndex {
        QHash<std::size_t, qsizetype> keys;
        std::vector<qsizetype> collided;
        // By hash: how many later keys repeat the name of an earlier one (unread while it is
        // there), so that a removal looks for the next of its name only where there is one.
        QHash<std::size_t, int> shadowed;
        // Where the section's last key starts (0, the header, when it has none); unknown (-1)
        // once that key is removed, until the next walk over the section.
        qsizetype lastKey = 0;

        void shiftAfter(qsizetype offset, qsizetype shift);
    };

    // Lines are known by where they start in m_bytes.
    QByteArray m_bytes;        // the whole file, a byte-order mark included, as it is written
    qsizetype m_bodyStart = 0; // past a UTF-8 byte-order mark
    // Every section header line in file order; the first of each case-folded name by that name.
    // A section's lines run from its header to the next header of any name.
    std::vector<qsizetype> m_headers;
    QHash<QString, std::size_t> m_sections;
    // By the header's place in m_headers; made on the first lookup in the section.
    mutable std::vector<std::optional<KeyIndex>> m_keyIndexes;
    bool m_utf8 = true;
    QByteArray m_defaultEol = "\r\n";

    qsizetype lineEnd(qsizetype line) const; // the end of the line with its line end
    qsizetype textEnd(qsizetype line) const; // the end of the line without its line end
    QByteArrayView raw(qsizetype line) const;
    LineParts partsOf(qsizetype line) const;
    LineKind kindOf(qsizetype line) const { return partsOf(line).kind; }
    QString nameOf(qsizetype line) const;
    QStringView foldedName(qsizetype line, const LineParts& parts, QString& scratch) const;
    qsizetype sectionEnd(std::size_t section) const;
    qsizetype lineBefore(qsizetype line) const;

    QString decode(QByteArrayView bytes) const;
    // Converts the whole document to UTF-8 when Windows-1252 cannot hold the text.
    void makeRoomFor(const QString& text);
    // In the document's encoding, which must hold the text (see makeRoomFor).
    QByteArray encode(const QString& text) const;
    void convertToUtf8();
    struct LineEndCounts {
        qsizetype crlf = 0;
        qsizetype lf = 0;
        qsizetype cr = 0;
    };
    // Finds the section headers (again, after the bytes changed; the key indexes are made anew),
    // counting the kinds of line end on the way when asked to.
    void findSections(LineEndCounts* counts = nullptr);
    const KeyIndex& keyIndex(std::size_t section) const;
    std::optional<std::size_t> findSection(const QString& name) const;
    std::optional<qsizetype> findKey(std::size_t section, const QString& name) const;
    // Where the key's line starts, its names cleaned as setValue cleans them.
    std::optional<qsizetype> keyLineOf(const QString& section, const QString& key) const;
    void replaceValue(std::size_t section, qsizetype line, const QByteArray& value);
    qsizetype lastKeyLine(std::size_t section) const;
    void insertKeyLine(std::size_t section, const QByteArray& raw);
    qsizetype removalStart(qsizetype from) const;
    void removeKeyLine(std::size_t section, qsizetype line);
    void indexRemovedKey(KeyIndex& index, std::size_t section, qsizetype offset, qsizetype length,
                         QStringView key);
    void shiftHeadersAfter(std::size_t section, qsizetype shift);
    void appendSection(const QByteArray& header, const QByteArray& keyLine);
    QByteArrayView eolOf(qsizetype line) const;
};

} // namespace platform
