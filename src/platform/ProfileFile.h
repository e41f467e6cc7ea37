#pragma once
// Profile (INI) files with the semantics the programs rely on:
// - sections and keys match without regard to case; a missing key gives the default;
// - integers may carry leading blanks and a sign (" 1", "-1");
// - a text read fills a buffer of bufferSize characters, so at most bufferSize - 1 come back;
// - a write replaces or adds one key and keeps every other byte of the file; nothing is deleted;
// - writes are atomic (temporary file in the same folder, flush, rename);
// - a file that is valid UTF-8 stays UTF-8; any other is read as Windows-1252 and written back
//   so, until a value arrives that Windows-1252 cannot hold: then it is converted to UTF-8 once.
// The parser is tolerant: unknown or broken lines are kept as they are and skipped.

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace platform {

// The parsed form of one profile file, independent of any disk: what the fuzzer exercises.
class ProfileDocument {
public:
    static ProfileDocument parse(const QByteArray& bytes);

    std::optional<QString> value(const QString& section, const QString& key) const;
    // Replaces the first matching key's value, or adds the key (and the section) at its end.
    void setValue(const QString& section, const QString& key, const QString& value);
    QByteArray serialize() const;

    bool isUtf8() const { return m_utf8; }

private:
    struct Line {
        QByteArray raw;      // the line exactly as read, without its end-of-line bytes
        QByteArray eol;      // "\r\n", "\n", "\r" or empty (last line)
    };
    std::vector<Line> m_lines;
    bool m_utf8 = true;
    QByteArray m_defaultEol = "\r\n";

    QString decode(const QByteArray& bytes) const;
    QByteArray encode(const QString& text);
};

struct ProfileError {
    QString path;    // the host path that failed
    QString reason;  // the system's reason, readable by a user
};

// One profile file on the host. Every call opens, reads (and writes) and closes the file.
class ProfileFile {
public:
    explicit ProfileFile(QString hostPath);

    const QString& path() const { return m_path; }

    QString readString(const QString& section, const QString& key, const QString& defaultValue,
                       int bufferSize = 500) const;
    int readInt(const QString& section, const QString& key, int defaultValue) const;
    // On failure the file is left as it was and the error names the path and the reason.
    std::optional<ProfileError> writeString(const QString& section, const QString& key,
                                            const QString& value) const;

private:
    QString m_path;
};

} // namespace platform
