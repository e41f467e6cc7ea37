// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The installation record (INSTALL.LOG in the destination directory): what one installation
// did, in order, so that an uninstall can undo it newest first.
//
// A UTF-8 text file, one line per entry ended by LF. The first line is "install-record<TAB>1";
// each other line is a kind and its fields, separated by TAB. In a field "%" is written
// "%25", TAB "%09", LF "%0A" and CR "%0D", so any path or value stays one field of one line:
//   dir   <TAB> DOS path                                      a directory the installation made
//   file  <TAB> DOS path <TAB> size <TAB> SHA-256 <TAB> new|replaced
//   menu  <TAB> host path <TAB> size <TAB> SHA-256 <TAB> new|replaced   a desktop menu file
//   ini   <TAB> DOS path <TAB> section <TAB> key <TAB> value <TAB> before [<TAB> previous]
//         before is "value" (previous follows: the text after the key's "=" as the line held
//         it, blanks and quotes included), "section" (the section without the key), "nokey"
//         (neither) or "nofile"
//   reg   <TAB> DOS path                                      a registration file merged
//   temp  <TAB> DOS path <TAB> file name                      a temporary file beside it
//   regkey <TAB> DOS path of REG.DAT <TAB> key <TAB> value <TAB> before [<TAB> previous]
//   assoc <TAB> host path <TAB> size <TAB> SHA-256 <TAB> new|replaced  a MIME package or handler
//   default <TAB> host path of mimeapps.list <TAB> MIME type <TAB> value <TAB> before [<TAB> previous]
//         the last three are what the stand-in registration editor wrote
// SHA-256 is 64 lower-case hexadecimal digits. Lines of kinds not listed here are refused.
//
// The record is appended to, a line before each step it names: "temp" before the temporary
// copy of a file is made, "file" once the copy is whole and before it is renamed into place.
// After a kill at any moment, then, the record covers every file the installation left: a
// temporary that is still there is a leftover to remove. An empty file, and a last line
// without its LF (a writer killed as it wrote), hold no entry.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace installer {

// The record's name when the script's [Basic] InstallRecord names none (or a name that is not
// a plain file name).
inline const QString DefaultRecordName = QStringLiteral("INSTALL.LOG");

// [Basic] InstallRecord as given: a plain file name, else the default.
QString recordFileName(const QString& scriptValue);

struct RecordEntry {
    enum class Kind {
        Directory,
        File,
        Menu,
        Ini,
        Registration,
        RegistryKey,
        Association,
        DefaultApplication,
        Temporary,
    };
    Kind kind = Kind::File;
    QString path;           // DOS path, for menu, assoc and default a host path
    std::uint64_t size = 0; // file, menu, assoc
    QByteArray sha256;      // file, menu, assoc: hexadecimal
    bool replaced = false;  // file, menu, assoc
    QString section;        // ini
    QString key;            // ini, regkey, default
    QString value;          // ini, regkey, default: the value written
    // SectionOnly: the section was there without the key, so its header stays on uninstall.
    enum class Before { Value, NoKey, NoFile, SectionOnly };
    Before before = Before::NoKey; // ini, regkey, default
    QString previous;              // ini, regkey, default, with Before::Value
    QString temporary;             // temp: the temporary's file name, beside path

    bool operator==(const RecordEntry&) const = default;
};

// Whether the entry names a file that the installation wrote where none was (a file, menu or
// association file recorded "new"). Such a file stays the installation's own when a later run
// of it replaces it: it is no earlier file to keep.
bool broughtNew(const RecordEntry& entry);

// The entry's line, LF included, at the end of out.
void appendRecordLine(QByteArray& out, const RecordEntry& entry);
// The whole file: the first line and one per entry.
QByteArray recordText(const QList<RecordEntry>& entries);

struct ParsedRecord {
    QList<RecordEntry> entries;
    QString error; // empty when the whole text was read: "line 4: unknown kind "foo""
};
ParsedRecord parseRecord(const QByteArray& text);

// The SHA-256 of a host file in hexadecimal, and its size; nothing when it cannot be read.
struct FileDigest {
    std::uint64_t size = 0;
    QByteArray sha256;
};
std::optional<FileDigest> digestOf(const QString& hostPath);

} // namespace installer
