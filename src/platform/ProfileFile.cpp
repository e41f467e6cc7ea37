#include "platform/ProfileFile.h"

#include "platform/FileService.h"

#include "platform/AtomicSave.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr char Utf8Bom[] = "\xEF\xBB\xBF";

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\x1A';
}

bool isSpace(QChar c) {
    return c.unicode() < 0x80 && isSpace(char(c.unicode()));
}

// The part of a line that is read: up to its first NUL.
qsizetype textEnd(QByteArrayView raw) {
    const qsizetype nul = raw.indexOf('\0');
    return nul < 0 ? raw.size() : nul;
}

qsizetype skipSpace(QByteArrayView raw, qsizetype from, qsizetype end) {
    while (from < end && isSpace(raw[from]))
        ++from;
    return from;
}

qsizetype trimEnd(QByteArrayView raw, qsizetype from, qsizetype end) {
    while (end > from && isSpace(raw[end - 1]))
        --end;
    return end;
}

bool isBlank(QByteArrayView raw) {
    return skipSpace(raw, 0, raw.size()) == raw.size();
}

QString trimName(const QString& name) {
    qsizetype from = 0;
    qsizetype end = name.size();
    while (from < end && isSpace(name[from]))
        ++from;
    while (end > from && isSpace(name[end - 1]))
        --end;
    return name.mid(from, end - from);
}

// Names match without regard to case: the index holds them folded.
QString folded(const QString& name) {
    return name.toCaseFolded();
}

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool isValidUtf8(QByteArrayView bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            if (c == 0xE0)
                low = 0xA0;
            else if (c == 0xED)
                high = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            if (c == 0xF0)
                low = 0x90;
            else if (c == 0xF4)
                high = 0x8F;
        } else {
            return false;
        }
        if (i + length > n)
            return false;
        if (p[i + 1] < low || p[i + 1] > high)
            return false;
        for (int k = 2; k < length; ++k) {
            if (p[i + k] < 0x80 || p[i + k] > 0xBF)
                return false;
        }
        i += length;
    }
    return true;
}

bool isAscii(QByteArrayView bytes) {
    for (char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

// Windows-1252 for 0x80-0x9F. The five bytes it leaves undefined map to the C1 controls of the
// same value, as Windows' own conversion does, so that every byte decodes and encodes back.
constexpr std::array<char16_t, 32> Cp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QString decode1252(QByteArrayView bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        text[i] = (c >= 0x80 && c <= 0x9F) ? QChar(Cp1252High[c - 0x80]) : QChar(c);
    }
    return text;
}

std::optional<char> to1252(QChar c) {
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return char(u);
    for (std::size_t i = 0; i < Cp1252High.size(); ++i) {
        if (Cp1252High[i] == u)
            return char(0x80 + i);
    }
    return std::nullopt;
}

// Empty when the text holds a character Windows-1252 has not.
std::optional<QByteArray> encode1252(const QString& text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    for (QChar c : text) {
        const auto byte = to1252(c);
        if (!byte)
            return std::nullopt;
        bytes.append(*byte);
    }
    return bytes;
}

// CR and LF would start a new line (and so a new key or section) and NUL would end the text
// early: they become blanks. A lone surrogate cannot be stored and becomes U+FFFD.
QString sanitize(const QString& text) {
    QString clean = text;
    for (qsizetype i = 0; i < clean.size(); ++i) {
        const QChar c = clean[i];
        if (c == u'\r' || c == u'\n' || c == u'\0') {
            clean[i] = u' ';
        } else if (c.isHighSurrogate() && i + 1 < clean.size() && clean[i + 1].isLowSurrogate()) {
            ++i;
        } else if (c.isSurrogate()) {
            clean[i] = QChar::ReplacementCharacter;
        }
    }
    return clean;
}

QString cutToBuffer(const QString& text, int bufferSize) {
    if (bufferSize <= 0)
        return {};
    qsizetype length = std::min<qsizetype>(text.size(), bufferSize - 1);
    if (length > 0 && length < text.size() && text[length - 1].isHighSurrogate())
        --length;
    return text.left(length);
}

int parseInt(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    long long magnitude = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        magnitude = magnitude * 10 + (text[i].unicode() - u'0');
        if (magnitude > static_cast<long long>(INT_MAX) + 1)
            magnitude = static_cast<long long>(INT_MAX) + 1;
    }
    const long long value = negative ? -magnitude : magnitude;
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// What identifies one state of a file on disk: any write, rename over it or change of its
// attributes gives another stamp.
struct FileStamp {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};

    bool operator==(const FileStamp& other) const {
        const auto same = [](const timespec& a, const timespec& b) {
            return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
        };
        return exists == other.exists && device == other.device && inode == other.inode &&
               size == other.size && same(modified, other.modified) && same(changed, other.changed);
    }
};

FileStamp stampOf(const struct stat& info) {
    return {true, info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim};
}

FileStamp stampOf(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    return stampOf(info);
}

// The clock file times are taken from: it advances in ticks of a few milliseconds.
timespec fileClockNow() {
    timespec now{};
#ifdef CLOCK_REALTIME_COARSE
    ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
#else
    ::clock_gettime(CLOCK_REALTIME, &now);
#endif
    return now;
}

bool before(const timespec& a, const timespec& b) {
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

struct FileRead {
    FileStamp stamp;
    QByteArray bytes;
    std::optional<QString> failure; // set when an existing file could not be read
    bool missing = false;           // there is no such file
    // A later change is bound to change the stamp: the file was last changed before the clock
    // tick in which it was read. A change within that tick could keep every field of the stamp.
    bool settled = false;
};

// Reasons in words and without the path: the caller names the file, in the form its user knows.
const QString FolderInTheWay = QStringLiteral("A folder of that name is in the way");

QString unreadable(int error) {
    return QStringLiteral("The file cannot be read (%1)").arg(qt_error_string(error).toLower());
}

FileRead readStamped(const QString& path) {
    FileRead read;
    const timespec start = fileClockNow();
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT && errno != ENOTDIR) {
            read.failure = unreadable(errno);
            read.stamp = stampOf(path);
        } else {
            read.missing = true;
        }
        read.settled = !read.failure;
        return read;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        read.failure = S_ISDIR(info.st_mode) ? FolderInTheWay : unreadable(errno);
        ::close(fd);
        return read;
    }
    read.stamp = stampOf(info);
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            read.failure = unreadable(errno);
            break;
        }
        if (got == 0)
            break;
        read.bytes.append(buffer, got);
    }
    ::close(fd);
    read.settled = !read.failure && before(info.st_ctim, start);
    return read;
}

// Creates a folder and its missing parents. Empty on success, else the reason.
std::optional<QString> makeFolders(const QString& folder) {
    if (makeHostFolders(folder) == DosError::None)
        return std::nullopt;
    // errno still tells the host's reason.
    if (errno == ENOTDIR)
        return QStringLiteral("A file is in the way of its folder");
    return QStringLiteral("Its folder cannot be created (%1)").arg(qt_error_string(errno).toLower());
}

} // namespace

ProfileDocument ProfileDocument::parse(const QByteArray& bytes) {
    ProfileDocument doc;
    QByteArrayView body = bytes;
    if (body.startsWith(QByteArrayView(Utf8Bom))) {
        doc.m_bom = QByteArray(Utf8Bom);
        body = body.sliced(3);
    }
    doc.m_utf8 = isValidUtf8(body);

    int crlf = 0;
    int lf = 0;
    qsizetype start = 0;
    while (start < body.size()) {
        QByteArray raw;
        QByteArray eol;
        const qsizetype newline = body.indexOf('\n', start);
        if (newline < 0) {
            raw = body.sliced(start).toByteArray();
            start = body.size();
        } else {
            const bool withCr = newline > start && body[newline - 1] == '\r';
            const qsizetype rawEnd = withCr ? newline - 1 : newline;
            raw = body.sliced(start, rawEnd - start).toByteArray();
            eol = withCr ? QByteArray("\r\n") : QByteArray("\n");
            ++(withCr ? crlf : lf);
            start = newline + 1;
        }
        doc.m_lines.push_back(doc.makeLine(std::move(raw), std::move(eol)));
    }
    doc.m_defaultEol = lf > crlf ? QByteArray("\n") : QByteArray("\r\n");
    doc.reindex();
    return doc;
}

void ProfileDocument::reindex() {
    m_index.clear();
    SectionIndex* current = nullptr;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        const Line& line = m_lines[i];
        if (line.kind == LineKind::Section) {
            // Only the first section of a name is ever read; the keys of a later one are not.
            const QString name = folded(line.name);
            const bool first = !m_index.contains(name);
            current = first ? &m_index[name] : nullptr;
            if (first)
                current->line = i;
        } else if (line.kind == LineKind::Key && current) {
            const QString key = folded(line.name);
            if (!current->keys.contains(key))
                current->keys.insert(key, i);
        }
    }
}

ProfileDocument::Line ProfileDocument::makeLine(QByteArray raw, QByteArray eol) const {
    Line line;
    line.raw = std::move(raw);
    line.eol = std::move(eol);
    classify(line);
    return line;
}

void ProfileDocument::classify(Line& line) const {
    line.kind = LineKind::Other;
    line.name.clear();
    line.valueStart = 0;
    line.valueWriteStart = 0;
    const QByteArrayView raw = QByteArrayView(line.raw).first(textEnd(line.raw));
    const qsizetype end = raw.size();
    const qsizetype first = skipSpace(raw, 0, end);
    if (first == end || raw[first] == ';')
        return;
    if (raw[first] == '[') {
        const qsizetype close = raw.indexOf(']', first + 1);
        if (close < 0)
            return;
        const qsizetype nameStart = skipSpace(raw, first + 1, close);
        line.kind = LineKind::Section;
        line.name = decode(raw.sliced(nameStart, trimEnd(raw, nameStart, close) - nameStart));
        return;
    }
    const qsizetype equals = raw.indexOf('=', first);
    if (equals < 0)
        return;
    line.kind = LineKind::Key;
    line.name = decode(raw.sliced(first, trimEnd(raw, first, equals) - first));
    line.valueStart = skipSpace(raw, equals + 1, end);
    line.valueWriteStart = equals + 1;
}

QString ProfileDocument::decode(QByteArrayView bytes) const {
    if (!m_utf8)
        return decode1252(bytes);
    // QString::fromUtf8 would drop a U+FEFF that starts a value; it is text here.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return utf8.decode(bytes);
}

void ProfileDocument::makeRoomFor(const QString& text) {
    if (!m_utf8 && !encode1252(text))
        convertToUtf8();
}

QByteArray ProfileDocument::encode(const QString& text) const {
    return m_utf8 ? text.toUtf8() : encode1252(text).value_or(QByteArray());
}

void ProfileDocument::convertToUtf8() {
    m_utf8 = true;
    for (Line& line : m_lines) {
        line.raw = decode1252(line.raw).toUtf8();
        classify(line);
    }
    reindex();
}

const ProfileDocument::SectionIndex* ProfileDocument::findSection(const QString& name) const {
    const auto found = m_index.constFind(folded(name));
    return found == m_index.cend() ? nullptr : &*found;
}

std::optional<std::size_t> ProfileDocument::findKey(const SectionIndex& section, const QString& name) {
    const auto found = section.keys.constFind(folded(name));
    if (found == section.keys.cend())
        return std::nullopt;
    return *found;
}

std::optional<QString> ProfileDocument::value(const QString& section, const QString& key) const {
    // Names are cleaned as setValue cleans them, so that what was written reads back.
    const SectionIndex* sectionIndex = findSection(trimName(sanitize(section)));
    if (!sectionIndex)
        return std::nullopt;
    const auto keyLine = findKey(*sectionIndex, trimName(sanitize(key)));
    if (!keyLine)
        return std::nullopt;
    const Line& line = m_lines[*keyLine];
    const QByteArrayView raw = line.raw;
    qsizetype from = line.valueStart;
    qsizetype end = trimEnd(raw, from, textEnd(raw));
    if (end - from >= 2 && raw[from] == '"' && raw[end - 1] == '"') {
        ++from;
        --end;
    }
    return decode(raw.sliced(from, end - from));
}

QString ProfileDocument::readString(const QString& section, const QString& key, const QString& defaultValue,
                                    int bufferSize) const {
    return cutToBuffer(value(section, key).value_or(defaultValue), bufferSize);
}

int ProfileDocument::readInt(const QString& section, const QString& key, int defaultValue) const {
    const auto found = value(section, key);
    return found ? parseInt(*found) : defaultValue;
}

QString ProfileDocument::storageProblem(const QString& section, const QString& key) {
    const QString cleanSection = trimName(sanitize(section));
    const QString cleanKey = trimName(sanitize(key));
    if (cleanSection.contains(u']'))
        return QStringLiteral("The section name \"%1\" holds a \"]\"").arg(cleanSection);
    if (cleanKey.contains(u'='))
        return QStringLiteral("The key name \"%1\" holds a \"=\"").arg(cleanKey);
    if (cleanKey.startsWith(u'[') || cleanKey.startsWith(u';'))
        return QStringLiteral("The key name \"%1\" starts with \"%2\"").arg(cleanKey, cleanKey.left(1));
    return {};
}

bool ProfileDocument::setValue(const QString& section, const QString& key, const QString& value) {
    if (!storageProblem(section, key).isEmpty())
        return false;
    const QString cleanSection = trimName(sanitize(section));
    const QString cleanKey = trimName(sanitize(key));
    const QString cleanValue = sanitize(value);
    // All three in one encoding: a conversion must come before any of them is encoded.
    makeRoomFor(cleanSection + cleanKey + cleanValue);
    const QByteArray sectionBytes = encode(cleanSection);
    const QByteArray keyBytes = encode(cleanKey);
    const QByteArray valueBytes = encode(cleanValue);

    const SectionIndex* sectionIndex = findSection(cleanSection);
    if (!sectionIndex) {
        appendSection('[' + sectionBytes + ']', keyBytes + '=' + valueBytes);
        reindex();
    } else if (const auto keyLine = findKey(*sectionIndex, cleanKey)) {
        Line& line = m_lines[*keyLine];
        // The value follows the "=" directly, as the program wrote it: a value that starts with
        // a blank (" 0") must not gain the blanks the old value had after the "=".
        line.raw = line.raw.left(line.valueWriteStart) + valueBytes;
        classify(line);
    } else {
        std::size_t after = sectionIndex->line;
        for (std::size_t i = after + 1; i < m_lines.size() && m_lines[i].kind != LineKind::Section; ++i) {
            if (m_lines[i].kind == LineKind::Key)
                after = i;
        }
        insertLine(after + 1, keyBytes + '=' + valueBytes);
        reindex();
    }

    // A Windows-1252 file whose last invalid UTF-8 bytes were just replaced would be read as
    // UTF-8 next time, changing the meaning of its other characters: convert it now instead.
    if (!m_utf8) {
        const QByteArray body = serialize().mid(m_bom.size());
        if (!isAscii(body) && isValidUtf8(body))
            convertToUtf8();
    }
    return true;
}

bool ProfileDocument::removeKey(const QString& section, const QString& key) {
    const SectionIndex* sectionIndex = findSection(trimName(sanitize(section)));
    if (!sectionIndex)
        return false;
    const auto keyLine = findKey(*sectionIndex, trimName(sanitize(key)));
    if (!keyLine)
        return false;
    const std::size_t header = sectionIndex->line;
    m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(*keyLine));
    std::size_t next = header + 1;
    while (next < m_lines.size() && m_lines[next].kind != LineKind::Section && isBlank(m_lines[next].raw))
        ++next;
    const bool empty = next == m_lines.size() || m_lines[next].kind == LineKind::Section;
    if (empty) {
        std::size_t first = header;
        // At the file's end, the blank line that set the section apart goes with it.
        if (next == m_lines.size() && first > 0 && isBlank(m_lines[first - 1].raw))
            --first;
        m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(first),
                      m_lines.begin() + static_cast<std::ptrdiff_t>(next));
    }
    reindex();
    return true;
}

void ProfileDocument::insertLine(std::size_t index, QByteArray raw) {
    Line& previous = m_lines[index - 1];
    QByteArray eol = m_defaultEol;
    if (previous.eol.isEmpty()) {
        // The new line becomes the last one and keeps the file's missing final line end.
        previous.eol = m_defaultEol;
        eol.clear();
    }
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(index), makeLine(std::move(raw), eol));
}

void ProfileDocument::appendSection(const QByteArray& header, const QByteArray& keyLine) {
    QByteArray finalEol = m_defaultEol;
    if (!m_lines.empty()) {
        Line& last = m_lines.back();
        if (last.eol.isEmpty()) {
            finalEol.clear();
            last.eol = m_defaultEol;
        }
        if (!isBlank(last.raw))
            m_lines.push_back(makeLine(QByteArray(), m_defaultEol));
    }
    m_lines.push_back(makeLine(header, m_defaultEol));
    m_lines.push_back(makeLine(keyLine, finalEol));
}

QByteArray ProfileDocument::serialize() const {
    QByteArray bytes = m_bom;
    for (const Line& line : m_lines)
        bytes += line.raw + line.eol;
    return bytes;
}

// One state of the file as read, parsed.
struct ProfileFile::Loaded {
    FileStamp stamp;
    bool settled = false;
    QByteArray bytes;
    std::shared_ptr<const ProfileDocument> document;
};

ProfileFile::ProfileFile(QString hostPath, QByteArray whenMissing)
    : m_path(std::move(hostPath)), m_whenMissing(std::move(whenMissing)) {}

std::shared_ptr<const ProfileDocument> ProfileFile::documentFor(const QByteArray& bytes) const {
    // Bytes read again unchanged need no new parse.
    if (m_loaded && m_loaded->bytes == bytes)
        return m_loaded->document;
    return std::make_shared<const ProfileDocument>(ProfileDocument::parse(bytes));
}

std::shared_ptr<const ProfileDocument> ProfileFile::document() const {
    if (m_loaded && m_loaded->settled && stampOf(m_path) == m_loaded->stamp)
        return m_loaded->document;
    FileRead read = readStamped(m_path);
    if (read.failure)
        read.bytes.clear();
    if (read.missing)
        read.bytes = m_whenMissing;
    auto document = documentFor(read.bytes);
    m_loaded =
        std::make_shared<const Loaded>(Loaded{read.stamp, read.settled, std::move(read.bytes), document});
    return document;
}

QString ProfileFile::readString(const QString& section, const QString& key, const QString& defaultValue,
                                int bufferSize) const {
    return document()->readString(section, key, defaultValue, bufferSize);
}

int ProfileFile::readInt(const QString& section, const QString& key, int defaultValue) const {
    return document()->readInt(section, key, defaultValue);
}

std::optional<ProfileError> ProfileFile::writeString(const QString& section, const QString& key,
                                                     const QString& value) const {
    return update({{section, key, value}});
}

std::optional<ProfileError> ProfileFile::update(const std::vector<ProfileWrite>& writes) const {
    const auto fail = [this](const QString& reason) { return ProfileError{m_path, reason}; };
    for (const ProfileWrite& write : writes) {
        const QString problem = ProfileDocument::storageProblem(write.section, write.key);
        if (!problem.isEmpty())
            return fail(problem);
    }

    const QFileInfo info(m_path);
    if (info.isDir())
        return fail(FolderInTheWay);
    // Never replace a file that could not be read: its other keys would be lost.
    FileRead read = readStamped(m_path);
    if (read.failure)
        return fail(*read.failure);
    if (read.missing)
        read.bytes = m_whenMissing;

    ProfileDocument changed = *documentFor(read.bytes);
    for (const ProfileWrite& write : writes) {
        if (write.remove)
            changed.removeKey(write.section, write.key);
        else
            changed.setValue(write.section, write.key, write.value);
    }
    QByteArray bytes = changed.serialize();

    if (auto reason = makeFolders(info.absolutePath()))
        return fail(*reason);
    if (auto reason = saveAtomically(m_path, bytes))
        return fail(*reason);
    // What was just written is what the next read finds, unless the file changes again.
    m_loaded =
        std::make_shared<const Loaded>(Loaded{stampOf(m_path), false, std::move(bytes),
                                              std::make_shared<const ProfileDocument>(std::move(changed))});
    return std::nullopt;
}

} // namespace platform
