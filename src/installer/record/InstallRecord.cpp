// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/record/InstallRecord.h"

#include "installer/core/Sha256Stream.h"
#include "platform/HostBytes.h"

#include <QFile>

#include <charconv>
#include <cstring>

namespace installer {
namespace {

// Writes and reads the installation record as text: a header line, then one line per entry, its
// fields separated by tabs and the kind first. appendRecordLine() and entryOf() are two halves of
// one format, so a change of words or field order has to be made in both. Escaping keeps tabs and
// line ends out of the fields, which lets parseRecord() split the text before it unescapes
// anything. A line counts once its line feed is there, so one cut off in the middle is passed
// over. digestOf() supplies the size and SHA-256 that file entries carry.
const QByteArray Header = "install-record\t1";

// The code a byte is written as in a field, or none: "%", TAB, LF and CR. A UTF-8 continuation
// byte is never one of them, so escaping the encoded bytes escapes the characters.
const char* codeOf(char c) {
    switch (c) {
    case '%':
        return "%25";
    case '\t':
        return "%09";
    case '\n':
        return "%0A";
    case '\r':
        return "%0D";
    default:
        return nullptr;
    }
}

// The bytes escaped at the end of out, the runs between codes appended whole.
void appendEscaped(QByteArray& out, const char* data, qsizetype size) {
    // run is the start of the bytes not yet copied. For "a%b" the "%" at 1 appends "a" and "%25"
    // and moves run to 2, and the last append adds "b".
    qsizetype run = 0;
    for (qsizetype i = 0; i < size; ++i) {
        if (const char* code = codeOf(data[i])) {
            out.append(data + run, i - run).append(code, 3);
            run = i + 1;
        }
    }
    out.append(data + run, size - run);
}

// The field in UTF-8, escaped, at the end of out. ASCII goes straight from the UTF-16 into out;
// from the first other character on, through the host's encoder, so that a path's stray byte of
// another encoding is written as that byte and names the same file when read back.
void appendField(QByteArray& out, QStringView field) {
    const qsizetype start = out.size();
    // Room is made for the worst case at once, so the loop can write through a bare pointer
    // without checking the space; both ways out cut the array back to what was written.
    out.resize(start + 3 * field.size()); // an ASCII character takes three bytes at most
    char* to = out.data() + start;
    for (qsizetype i = 0; i < field.size(); ++i) {
        const char16_t c = field[i].unicode();
        if (c >= 0x80) {
            // The array is cut to the part already written before the rest is appended, or the
            // unused room would end up inside the field. The rest is encoded as a whole from here
            // on, later ASCII characters included.
            out.resize(to - out.constData());
            const QByteArray rest = platform::HostBytes(field.sliced(i).toString());
            appendEscaped(out, rest.constData(), rest.size());
            return;
        }
        if (const char* code = codeOf(char(c))) {
            std::memcpy(to, code, 3);
            to += 3;
        } else {
            *to++ = char(c);
        }
    }
    out.resize(to - out.constData());
}

void appendField(QByteArray& out, const char* field) {
    appendEscaped(out, field, qsizetype(std::strlen(field)));
}

// TAB and the next field.
template <typename Field>
void appendNext(QByteArray& out, const Field& field) {
    out += '\t';
    appendField(out, field);
}

// The reverse of the escaping, or nothing when a "%" is not followed by one of the four codes. The
// match is exact, so "%0a" in small letters is refused too.
std::optional<QString> unescaped(const QByteArray& field) {
    QByteArray out;
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] != '%') {
            out += field[i];
            continue;
        }
        // At the end of the field mid() gives fewer than two bytes, which match no code, so a
        // cut-off "%2" is refused without reading past the end.
        const QByteArray code = field.mid(i + 1, 2);
        if (code == "25")
            out += '%';
        else if (code == "09")
            out += '\t';
        else if (code == "0A")
            out += '\n';
        else if (code == "0D")
            out += '\r';
        else
            return std::nullopt;
        // Skips the two digits; the loop's own step passes the "%".
        i += 2;
    }
    // Decoded after all codes are replaced, so that a character of several bytes is converted as a
    // whole.
    return platform::StringFromHostBytes(out);
}

const char* kindWord(RecordEntry::Kind kind) {
    switch (kind) {
    case RecordEntry::Kind::Directory:
        return "dir";
    case RecordEntry::Kind::File:
        return "file";
    case RecordEntry::Kind::Menu:
        return "menu";
    case RecordEntry::Kind::Ini:
        return "ini";
    case RecordEntry::Kind::Temporary:
        return "temp";
    case RecordEntry::Kind::RegistryKey:
        return "regkey";
    case RecordEntry::Kind::Association:
        return "assoc";
    case RecordEntry::Kind::DefaultApplication:
        return "default";
    case RecordEntry::Kind::Registration:
        break;
    }
    return "reg";
}

const char* beforeWord(RecordEntry::Before before) {
    switch (before) {
    case RecordEntry::Before::Value:
        return "value";
    case RecordEntry::Before::NoKey:
        return "nokey";
    case RecordEntry::Before::SectionOnly:
        return "section";
    case RecordEntry::Before::NoFile:
        break;
    }
    return "nofile";
}

// The words of an ini entry that no previous value follows.
std::optional<RecordEntry::Before> beforeOf(const QString& word) {
    // Compared with the words beforeWord() writes, so these three are spelled in one place.
    // "value" is left out because a further field has to follow it, which readChange() handles
    // itself.
    for (const auto before :
         {RecordEntry::Before::NoKey, RecordEntry::Before::NoFile, RecordEntry::Before::SectionOnly}) {
        if (word == QLatin1String(beforeWord(before)))
            return before;
    }
    return std::nullopt;
}

bool isDigest(const QString& text) {
    // SHA-256 has 32 bytes, hence 64 hexadecimal digits; capital letters are refused.
    if (text.size() != 64)
        return false;
    for (QChar c : text) {
        if (!(c.isDigit() || (c >= u'a' && c <= u'f')))
            return false;
    }
    return true;
}

// True when the line (kind first) has n fields; else error says so.
bool hasFieldCount(const QStringList& f, qsizetype n, QString& error) {
    if (f.size() == n)
        return true;
    // The message leaves the kind out of both counts: a "dir" line with two paths has three fields
    // where two are needed and reads "takes 1 fields, not 2".
    error = QStringLiteral("\"%1\" takes %2 fields, not %3").arg(f[0]).arg(n - 1).arg(f.size() - 1);
    return false;
}

// The value written and what was there before, from field `at` on: value, before[, previous].
bool readChange(const QStringList& f, qsizetype at, RecordEntry& e, QString& error) {
    const auto fieldCount = [&](qsizetype n) { return hasFieldCount(f, n, error); };
    // Guards the two reads below. The count is known to be too small here, so the call sets the
    // error and returns false.
    if (f.size() < at + 2)
        return fieldCount(at + 2);
    e.value = f[at];
    const QString& before = f[at + 1];
    // An ini line has at = 4: with "value" it needs seven fields, the last being the previous
    // text, and with the other words six. A wrong count leaves its message in error and falls
    // through to the end.
    if (before == QLatin1String("value") && fieldCount(at + 3)) {
        e.before = RecordEntry::Before::Value;
        e.previous = f[at + 2];
        return true;
    }
    if (const auto word = beforeOf(before); word && fieldCount(at + 2)) {
        e.before = *word;
        return true;
    }
    // A message about the field count is more exact and is kept; this one is for an unknown word.
    if (error.isEmpty())
        error = QStringLiteral("\"value\", \"section\", \"nokey\" or \"nofile\" was expected");
    return false;
}

// The entry of one line's fields (kind first), or why it is none.
std::optional<RecordEntry> entryOf(const QStringList& f, QString& error) {
    // The count is checked before the fields are read, as the line comes from a file and may be
    // short. Members a kind does not use keep their defaults.
    RecordEntry e;
    const QString& kind = f[0];
    const auto fieldCount = [&](qsizetype n) { return hasFieldCount(f, n, error); };
    if (kind == QLatin1String("dir") || kind == QLatin1String("reg")) {
        if (!fieldCount(2))
            return std::nullopt;
        e.kind =
            kind == QLatin1String("dir") ? RecordEntry::Kind::Directory : RecordEntry::Kind::Registration;
        e.path = f[1];
    } else if (kind == QLatin1String("file") || kind == QLatin1String("menu") ||
               kind == QLatin1String("assoc")) {
        if (!fieldCount(5))
            return std::nullopt;
        e.kind = kind == QLatin1String("file")   ? RecordEntry::Kind::File
                 : kind == QLatin1String("menu") ? RecordEntry::Kind::Menu
                                                 : RecordEntry::Kind::Association;
        e.path = f[1];
        bool ok = false;
        e.size = f[2].toULongLong(&ok);
        // The size must be a number in full, and the last word must be one of the two written; any
        // other word is an error rather than being taken for "new".
        if (!ok || !isDigest(f[3]) || (f[4] != QLatin1String("new") && f[4] != QLatin1String("replaced"))) {
            error = QStringLiteral("a size, a SHA-256 and \"new\" or \"replaced\" were expected");
            return std::nullopt;
        }
        e.sha256 = f[3].toLatin1();
        e.replaced = f[4] == QLatin1String("replaced");
    } else if (kind == QLatin1String("temp")) {
        if (!fieldCount(3))
            return std::nullopt;
        e.kind = RecordEntry::Kind::Temporary;
        e.path = f[1];
        e.temporary = f[2];
    } else if (kind == QLatin1String("ini")) {
        // Four fields are needed to reach the key; readChange() checks the rest. The call with 6,
        // the shortest complete line, is there for its message.
        if (f.size() < 4) {
            fieldCount(6);
            return std::nullopt;
        }
        e.kind = RecordEntry::Kind::Ini;
        e.path = f[1];
        e.section = f[2];
        e.key = f[3];
        if (!readChange(f, 4, e, error))
            return std::nullopt;
    } else if (kind == QLatin1String("regkey") || kind == QLatin1String("default")) {
        // As for ini but without a section, so the change starts one field earlier, at 3, and the
        // shortest complete line has five fields.
        if (f.size() < 3) {
            fieldCount(5);
            return std::nullopt;
        }
        e.kind = kind == QLatin1String("regkey") ? RecordEntry::Kind::RegistryKey
                                                 : RecordEntry::Kind::DefaultApplication;
        e.path = f[1];
        e.key = f[2];
        if (!readChange(f, 3, e, error))
            return std::nullopt;
    } else {
        error = QStringLiteral("unknown kind \"%1\"").arg(kind);
        return std::nullopt;
    }
    return e;
}

} // namespace

// The script's value is accepted as a bare file name only. Separators, wildcards, control
// characters, "." and ".." lead to the default name, so the script cannot point the record at
// another folder; an empty or blank value gets the default as well.
QString recordFileName(const QString& scriptValue) {
    const QString name = scriptValue.trimmed();
    static const QString forbidden = QStringLiteral("\\/:*?\"<>|");
    bool plain = !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..");
    for (QChar c : name)
        plain = plain && c.unicode() >= 32 && !forbidden.contains(c);
    return plain ? name : DefaultRecordName;
}

// Directories, INI changes and the other kinds carry no "new" or "replaced" mark, so the answer
// for them is false.
bool broughtNew(const RecordEntry& entry) {
    switch (entry.kind) {
    case RecordEntry::Kind::File:
    case RecordEntry::Kind::Menu:
    case RecordEntry::Kind::Association:
        return !entry.replaced;
    default:
        return false;
    }
}

void appendRecordLine(QByteArray& out, const RecordEntry& e) {
    appendField(out, kindWord(e.kind));
    appendNext(out, QStringView(e.path));
    // The fields after kind and path, in the order in which entryOf() reads them by position.
    switch (e.kind) {
    case RecordEntry::Kind::File:
    case RecordEntry::Kind::Menu:
    case RecordEntry::Kind::Association: {
        // A 64-bit number has at most 20 digits and the last byte is kept out of the range given
        // to to_chars(), so the zeroed array always ends in the zero that the const char* form
        // needs.
        char size[24] = {};
        std::to_chars(size, size + sizeof size - 1, e.size);
        appendNext(out, static_cast<const char*>(size));
        appendNext(out, e.sha256.constData());
        appendNext(out, e.replaced ? "replaced" : "new");
        break;
    }
    case RecordEntry::Kind::Ini:
    case RecordEntry::Kind::RegistryKey:
    case RecordEntry::Kind::DefaultApplication:
        if (e.kind == RecordEntry::Kind::Ini)
            appendNext(out, QStringView(e.section));
        appendNext(out, QStringView(e.key));
        appendNext(out, QStringView(e.value));
        appendNext(out, beforeWord(e.before));
        // The previous text is written for this case alone; after any other word readChange()
        // would refuse the extra field.
        if (e.before == RecordEntry::Before::Value)
            appendNext(out, QStringView(e.previous));
        break;
    case RecordEntry::Kind::Temporary:
        appendNext(out, QStringView(e.temporary));
        break;
    case RecordEntry::Kind::Directory:
    case RecordEntry::Kind::Registration:
        break;
    }
    out += '\n';
}

QByteArray recordText(const QList<RecordEntry>& entries) {
    QByteArray text = Header + '\n';
    for (const RecordEntry& entry : entries)
        appendRecordLine(text, entry);
    return text;
}

ParsedRecord parseRecord(const QByteArray& text) {
    ParsedRecord result;
    // A writer killed as it began left an empty file, or one that ends inside a line: what it
    // had not finished saying is no entry.
    if (Header.startsWith(text))
        return result;
    QList<QByteArray> lines = text.split('\n');
    // What follows the last line feed is either empty or an unfinished line. "H\nA\nB" splits into
    // H, A and B, and B is dropped; "H\nA\n" loses just the empty piece.
    lines.removeLast();
    if (lines.isEmpty() || lines.first() != Header) {
        result.error = QStringLiteral("line 1: this is no installation record");
        return result;
    }
    for (qsizetype n = 1; n < lines.size(); ++n) {
        if (lines[n].isEmpty())
            continue;
        QStringList fields;
        bool ok = true;
        for (const QByteArray& raw : lines[n].split('\t')) {
            const std::optional<QString> field = unescaped(raw);
            // One bad field spoils the line; the others are still gone through, but entryOf() is
            // not called.
            ok = ok && field;
            fields << field.value_or(QString());
        }
        QString error = ok ? QString() : QStringLiteral("a \"%\" that is none of %25, %09, %0A, %0D");
        const std::optional<RecordEntry> entry = ok ? entryOf(fields, error) : std::nullopt;
        if (!entry) {
            // The list index starts at 0 with the header, so n + 1 is the line number as an editor
            // shows it. Entries read before the bad line stay in the result, so a caller has to
            // look at error before using them.
            result.error = QStringLiteral("line %1: %2").arg(n + 1).arg(error);
            return result;
        }
        result.entries << *entry;
    }
    return result;
}

std::optional<FileDigest> digestOf(const QString& hostPath) {
    QFile file(hostPath);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    Sha256Stream digest;
    // The file is read in blocks of 1 MiB, so a large file need not fit into memory.
    QByteArray block(1 << 20, Qt::Uninitialized);
    std::uint64_t size = 0;
    for (;;) {
        const qint64 got = file.read(block.data(), block.size());
        // A read error gives no digest at all, since a digest of the part read so far would pass
        // for that of a shorter file.
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            break;
        digest.add(block.constData(), got);
        // The size is counted from the bytes digested and not asked of the file system, so both
        // figures describe the same content.
        size += std::uint64_t(got);
    }
    QByteArray sha256 = digest.finish();
    // An empty digest is taken as a failure and not handed on as a value to compare with.
    if (sha256.isEmpty())
        return std::nullopt;
    return FileDigest{size, sha256};
}

} // namespace installer
