// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ProfileDocument.h"

#include "platform/ProfileEncoding.h"

#include <QStringDecoder>

#include <algorithm>
#include <climits>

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
qsizetype readableEnd(QByteArrayView raw) {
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

// folded(name) in scratch when the name is ASCII, so that no text is made for it.
const QString& foldedInto(const QString& name, QString& scratch) {
    for (const QChar c : name) {
        if (c.unicode() >= 0x80) {
            scratch = folded(name);
            return scratch;
        }
    }
    scratch.resize(name.size());
    QChar* out = scratch.data();
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        out[i] = QChar(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
    }
    return scratch;
}

// CR and LF would start a new line (and so a new key or section) and NUL would end the text
// early: they become blanks. A lone surrogate cannot be stored and becomes U+FFFD.
QString sanitize(const QString& text) {
    QString clean = text;
    // Read through a const view: only a change copies the text.
    const QString& read = clean;
    for (qsizetype i = 0; i < clean.size(); ++i) {
        const QChar c = read[i];
        if (c == u'\r' || c == u'\n' || c == u'\0') {
            clean[i] = u' ';
        } else if (c.isHighSurrogate() && i + 1 < clean.size() && read[i + 1].isLowSurrogate()) {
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

// Names in the index: case-folded UTF-16.
std::size_t keyHash(QStringView folded) {
    return qHash(folded, 0);
}

// Where the line that starts at from ends, its line end included (see the line syntax).
qsizetype nextLineStart(QByteArrayView bytes, qsizetype from) {
    const char* data = bytes.data();
    const qsizetype size = bytes.size();
    for (qsizetype i = from; i < size; ++i) {
        // One comparison for most bytes: both line-end bytes are below any printable one.
        if (static_cast<unsigned char>(data[i]) > '\r')
            continue;
        if (data[i] == '\n')
            return i + 1;
        if (data[i] == '\r') {
            qsizetype run = i;
            while (run < size && data[run] == '\r')
                ++run;
            return run < size && data[run] == '\n' ? run + 1 : i + 1;
        }
    }
    return size;
}

} // namespace

ProfileDocument ProfileDocument::parse(const QByteArray& bytes) {
    ProfileDocument doc;
    doc.m_bytes = bytes;
    doc.m_bodyStart = bytes.startsWith(QByteArrayView(Utf8Bom)) ? 3 : 0;
    doc.m_utf8 = isValidUtf8(QByteArrayView(bytes).sliced(doc.m_bodyStart));

    LineEndCounts counts;
    doc.findSections(&counts);
    if (counts.cr > counts.crlf && counts.cr > counts.lf)
        doc.m_defaultEol = "\r";
    else if (counts.lf > counts.crlf)
        doc.m_defaultEol = "\n";
    return doc;
}

void ProfileDocument::findSections(LineEndCounts* counts) {
    m_headers.clear();
    m_sections.clear();
    const QByteArrayView bytes = m_bytes;
    for (qsizetype line = m_bodyStart; line < bytes.size();) {
        const qsizetype next = nextLineStart(bytes, line);
        if (counts && bytes[next - 1] == '\n')
            ++(next - 2 >= line && bytes[next - 2] == '\r' ? counts->crlf : counts->lf);
        else if (counts && bytes[next - 1] == '\r')
            ++counts->cr;
        // Only a line whose text starts with "[" can be a header: the others need no parse.
        qsizetype first = line;
        while (first < next && isSpace(bytes[first]))
            ++first;
        if (first < next && bytes[first] == '[' && kindOf(line) == LineKind::Section) {
            // Only the first section of a name is ever read; the keys of a later one are not.
            const QString name = folded(nameOf(line));
            if (!m_sections.contains(name))
                m_sections.insert(name, m_headers.size());
            m_headers.push_back(line);
        }
        line = next;
    }
    m_headers.shrink_to_fit();
    m_keyIndexes.assign(m_headers.size(), std::nullopt);
}

qsizetype ProfileDocument::lineEnd(qsizetype line) const {
    return nextLineStart(m_bytes, line);
}

qsizetype ProfileDocument::textEnd(qsizetype line) const {
    qsizetype end = lineEnd(line);
    if (end > line && m_bytes[end - 1] == '\n')
        --end;
    if (end > line && m_bytes[end - 1] == '\r')
        --end;
    return end;
}

QByteArrayView ProfileDocument::raw(qsizetype line) const {
    return QByteArrayView(m_bytes).sliced(line, textEnd(line) - line);
}

QByteArrayView ProfileDocument::eolOf(qsizetype line) const {
    const qsizetype end = textEnd(line);
    return QByteArrayView(m_bytes).sliced(end, lineEnd(line) - end);
}

qsizetype ProfileDocument::sectionEnd(std::size_t section) const {
    return section + 1 < m_headers.size() ? m_headers[section + 1] : m_bytes.size();
}

// The start of the line before the one at line (not the first), found from the section header
// before it, so that a walk never goes back further than one section.
qsizetype ProfileDocument::lineBefore(qsizetype line) const {
    const auto header = std::lower_bound(m_headers.begin(), m_headers.end(), line);
    qsizetype walk = header == m_headers.begin() ? m_bodyStart : *std::prev(header);
    for (qsizetype next = lineEnd(walk); next < line; next = lineEnd(walk))
        walk = next;
    return walk;
}

ProfileDocument::LineParts ProfileDocument::partsOf(qsizetype line) const {
    LineParts parts;
    const QByteArrayView whole = raw(line);
    const QByteArrayView text = whole.first(readableEnd(whole));
    const qsizetype end = text.size();
    const qsizetype first = skipSpace(text, 0, end);
    if (first == end || text[first] == ';')
        return parts;
    if (text[first] == '[') {
        const qsizetype close = text.indexOf(']', first + 1);
        if (close < 0)
            return parts;
        parts.kind = LineKind::Section;
        parts.nameStart = skipSpace(text, first + 1, close);
        parts.nameEnd = trimEnd(text, parts.nameStart, close);
        return parts;
    }
    const qsizetype equals = text.indexOf('=', first);
    if (equals < 0)
        return parts;
    parts.kind = LineKind::Key;
    parts.nameStart = first;
    parts.nameEnd = trimEnd(text, first, equals);
    parts.valueStart = skipSpace(text, equals + 1, end);
    parts.valueWriteStart = equals + 1;
    return parts;
}

QString ProfileDocument::nameOf(qsizetype line) const {
    const LineParts parts = partsOf(line);
    return decode(raw(line).sliced(parts.nameStart, parts.nameEnd - parts.nameStart));
}

// The common case, an ASCII name, folds without a decode or an allocation: the scratch text
// keeps its room from line to line.
QStringView ProfileDocument::foldedName(qsizetype line, const LineParts& parts, QString& scratch) const {
    const QByteArrayView name = raw(line).sliced(parts.nameStart, parts.nameEnd - parts.nameStart);
    if (!isAscii(name)) {
        scratch = folded(decode(name));
        return scratch;
    }
    scratch.resize(name.size());
    QChar* out = scratch.data();
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char c = name[i];
        out[i] = QChar(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
    }
    return scratch;
}

const ProfileDocument::KeyIndex& ProfileDocument::keyIndex(std::size_t section) const {
    std::optional<KeyIndex>& slot = m_keyIndexes[section];
    if (slot)
        return *slot;
    KeyIndex& index = slot.emplace();
    const qsizetype header = m_headers[section];
    const qsizetype end = sectionEnd(section);
    QString name;
    QString other;
    const auto sameKey = [&](qsizetype offset, QStringView key) {
        const qsizetype line = header + offset;
        return foldedName(line, partsOf(line), other) == key;
    };
    for (qsizetype line = lineEnd(header); line < end; line = lineEnd(line)) {
        const LineParts parts = partsOf(line);
        if (parts.kind != LineKind::Key)
            continue;
        const QStringView key = foldedName(line, parts, name);
        // One probe of the table: a fresh entry has offset 0, the header's, which no key has.
        const std::size_t hash = keyHash(key);
        qsizetype& entry = index.keys[hash];
        if (entry == 0) {
            entry = line - header;
        } else if (sameKey(entry, key) ||
                   std::any_of(index.collided.begin(), index.collided.end(),
                               [&](qsizetype offset) { return sameKey(offset, key); })) {
            ++index.shadowed[hash];
        } else {
            index.collided.push_back(line - header);
        }
        index.lastKey = line - header;
    }
    return index;
}

void ProfileDocument::KeyIndex::shiftAfter(qsizetype offset, qsizetype shift) {
    for (qsizetype& entry : keys) {
        if (entry > offset)
            entry += shift;
    }
    for (qsizetype& entry : collided) {
        if (entry > offset)
            entry += shift;
    }
    if (lastKey > offset)
        lastKey += shift;
}

QString ProfileDocument::decode(QByteArrayView bytes) const {
    // Most text is ASCII, which both encodings leave as it is.
    if (!bytes.isEmpty() && isAscii(bytes))
        return QString::fromLatin1(bytes);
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
    m_bytes = m_bytes.first(m_bodyStart) + decode1252(QByteArrayView(m_bytes).sliced(m_bodyStart)).toUtf8();
    findSections();
}

std::optional<std::size_t> ProfileDocument::findSection(const QString& name) const {
    // Looked up for every read: an ASCII name folds into text kept from call to call.
    static thread_local QString scratch;
    const auto found = m_sections.constFind(foldedInto(name, scratch));
    if (found == m_sections.cend())
        return std::nullopt;
    return *found;
}

std::vector<ProfileDocument::OutlineEntry> ProfileDocument::outline() const {
    std::vector<OutlineEntry> entries;
    QString section;
    bool inSection = false;
    int number = 1;
    for (qsizetype line = m_bodyStart; line < m_bytes.size(); line = lineEnd(line), ++number) {
        const LineKind kind = kindOf(line);
        if (kind == LineKind::Section) {
            section = nameOf(line);
            inSection = true;
            entries.push_back({number, section, {}});
        } else if (kind == LineKind::Key) {
            entries.push_back({number, inSection ? section : QString(), nameOf(line)});
        }
    }
    return entries;
}

std::optional<qsizetype> ProfileDocument::findKey(std::size_t section, const QString& name) const {
    const QString key = folded(name);
    const KeyIndex& index = keyIndex(section);
    const qsizetype header = m_headers[section];
    // A line's name is folded into text kept from call to call (see foldedName).
    static thread_local QString scratch;
    const auto sameKey = [&](qsizetype offset) {
        const qsizetype line = header + offset;
        return foldedName(line, partsOf(line), scratch) == key;
    };
    const auto found = index.keys.constFind(keyHash(key));
    if (found == index.keys.cend())
        return std::nullopt;
    if (sameKey(*found))
        return header + *found;
    for (const qsizetype offset : index.collided) {
        if (sameKey(offset))
            return header + offset;
    }
    return std::nullopt;
}

bool ProfileDocument::hasSection(const QString& section) const {
    return findSection(trimName(sanitize(section))).has_value();
}

std::optional<qsizetype> ProfileDocument::keyLineOf(const QString& section, const QString& key) const {
    // Names are cleaned as setValue cleans them, so that what was written reads back.
    const auto header = findSection(trimName(sanitize(section)));
    if (!header)
        return std::nullopt;
    return findKey(*header, trimName(sanitize(key)));
}

std::optional<QString> ProfileDocument::value(const QString& section, const QString& key) const {
    const auto keyLine = keyLineOf(section, key);
    if (!keyLine)
        return std::nullopt;
    const QByteArrayView text = raw(*keyLine);
    qsizetype from = partsOf(*keyLine).valueStart;
    qsizetype end = trimEnd(text, from, readableEnd(text));
    if (end - from >= 2 && text[from] == '"' && text[end - 1] == '"') {
        ++from;
        --end;
    }
    return decode(text.sliced(from, end - from));
}

std::optional<QString> ProfileDocument::valueText(const QString& section, const QString& key) const {
    const auto keyLine = keyLineOf(section, key);
    if (!keyLine)
        return std::nullopt;
    const QByteArrayView text = raw(*keyLine);
    const qsizetype from = partsOf(*keyLine).valueWriteStart;
    return decode(text.sliced(from, readableEnd(text) - from));
}

QString ProfileDocument::valueOfText(const QString& text) {
    const QString value = trimName(text);
    if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'))
        return value.sliced(1, value.size() - 2);
    return value;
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

    const auto header = findSection(cleanSection);
    if (!header) {
        appendSection('[' + sectionBytes + ']', keyBytes + '=' + valueBytes);
    } else if (const auto keyLine = findKey(*header, cleanKey)) {
        replaceValue(*header, *keyLine, valueBytes);
    } else {
        insertKeyLine(*header, keyBytes + '=' + valueBytes);
    }

    // A Windows-1252 file whose last invalid UTF-8 bytes were just replaced would be read as
    // UTF-8 next time, changing the meaning of its other characters: convert it now instead.
    if (!m_utf8) {
        const QByteArrayView body = QByteArrayView(m_bytes).sliced(m_bodyStart);
        if (!isAscii(body) && isValidUtf8(body))
            convertToUtf8();
    }
    return true;
}

// The value follows the "=" directly, as the program wrote it: a value that starts with a blank
// (" 0") must not gain the blanks the old value had after the "=". The lines keep their ends,
// so only what starts after this line moves: the later headers, and the later keys of its
// section (the index holds them from its header).
void ProfileDocument::replaceValue(std::size_t section, qsizetype line, const QByteArray& value) {
    const qsizetype from = line + partsOf(line).valueWriteStart;
    const qsizetype to = textEnd(line);
    m_bytes.replace(from, to - from, value);
    const qsizetype shift = value.size() - (to - from);
    shiftHeadersAfter(section, shift);
    if (std::optional<KeyIndex>& index = m_keyIndexes[section])
        index->shiftAfter(line - m_headers[section], shift);
}

void ProfileDocument::shiftHeadersAfter(std::size_t section, qsizetype shift) {
    for (std::size_t later = section + 1; later < m_headers.size(); ++later)
        m_headers[later] += shift;
}

// Where the section's last key line starts, or its header when it has none.
qsizetype ProfileDocument::lastKeyLine(std::size_t section) const {
    keyIndex(section);
    KeyIndex& index = *m_keyIndexes[section];
    const qsizetype header = m_headers[section];
    if (index.lastKey < 0) {
        index.lastKey = 0;
        const qsizetype end = sectionEnd(section);
        for (qsizetype line = lineEnd(header); line < end; line = lineEnd(line)) {
            if (kindOf(line) == LineKind::Key)
                index.lastKey = line - header;
        }
    }
    return header + index.lastKey;
}

// A new key, of a name the section does not hold yet, after the section's last key. Only what
// follows it moves: the later headers (one may start right where the line goes in).
void ProfileDocument::insertKeyLine(std::size_t section, const QByteArray& raw) {
    const qsizetype after = lastKeyLine(section);
    qsizetype line = lineEnd(after);
    if (line < m_bytes.size()) {
        m_bytes.insert(line, raw + m_defaultEol);
    } else if (eolOf(after).isEmpty()) {
        // The new line becomes the last one and keeps the file's missing final line end.
        m_bytes.append(m_defaultEol + raw);
        line += m_defaultEol.size();
    } else {
        m_bytes.append(raw + m_defaultEol);
    }
    shiftHeadersAfter(section, raw.size() + m_defaultEol.size());

    // The new line is the section's last key, so a taken hash keeps collided in file order.
    KeyIndex& index = *m_keyIndexes[section];
    const qsizetype offset = line - m_headers[section];
    QString scratch;
    const std::size_t hash = keyHash(foldedName(line, partsOf(line), scratch));
    if (index.keys.contains(hash))
        index.collided.push_back(offset);
    else
        index.keys.insert(hash, offset);
    index.lastKey = offset;
}

// Where a removal of the lines from `from` to the file's end starts: a last line without its line
// end takes the line end before it along, as an added line gave the line before it one.
qsizetype ProfileDocument::removalStart(qsizetype from) const {
    const qsizetype size = m_bytes.size();
    if (from <= m_bodyStart || from >= size || !eolOf(lineBefore(size)).isEmpty())
        return from;
    return textEnd(lineBefore(from));
}

// Removes one key line of a section that keeps its header.
void ProfileDocument::removeKeyLine(std::size_t section, qsizetype line) {
    QString scratch;
    const QString key = foldedName(line, partsOf(line), scratch).toString();
    const qsizetype start = lineEnd(line) == m_bytes.size() ? removalStart(line) : line;
    const qsizetype length = lineEnd(line) - start;
    m_bytes.remove(start, length);
    shiftHeadersAfter(section, -length);
    if (std::optional<KeyIndex>& index = m_keyIndexes[section])
        indexRemovedKey(*index, section, line - m_headers[section], length, key);
}

// The removed key's entry goes; a later key of its name, unread until now, takes its place, and
// the first other name of its hash moves up from collided when the hash is free.
void ProfileDocument::indexRemovedKey(KeyIndex& index, std::size_t section, qsizetype offset,
                                      qsizetype length, QStringView key) {
    const std::size_t hash = keyHash(key);
    if (const auto entry = index.keys.find(hash); entry != index.keys.end() && *entry == offset)
        index.keys.erase(entry);
    else
        std::erase(index.collided, offset);
    if (index.lastKey == offset)
        index.lastKey = -1;
    index.shiftAfter(offset, -length);

    const qsizetype header = m_headers[section];
    QString scratch;
    const auto nameAt = [&](qsizetype line) { return foldedName(line, partsOf(line), scratch); };
    if (const auto shadowed = index.shadowed.find(hash); shadowed != index.shadowed.end()) {
        const qsizetype end = sectionEnd(section);
        for (qsizetype line = header + offset; line < end; line = lineEnd(line)) {
            if (kindOf(line) != LineKind::Key || nameAt(line) != key)
                continue;
            const qsizetype heir = line - header;
            index.collided.insert(std::lower_bound(index.collided.begin(), index.collided.end(), heir), heir);
            if (--*shadowed == 0)
                index.shadowed.erase(shadowed);
            break;
        }
    }
    if (index.keys.contains(hash))
        return;
    const auto first = std::find_if(index.collided.begin(), index.collided.end(),
                                    [&](qsizetype entry) { return keyHash(nameAt(header + entry)) == hash; });
    if (first != index.collided.end()) {
        index.keys.insert(hash, *first);
        index.collided.erase(first);
    }
}

void ProfileDocument::appendSection(const QByteArray& header, const QByteArray& keyLine) {
    QByteArray added;
    QByteArray finalEol = m_defaultEol;
    if (m_bytes.size() > m_bodyStart) {
        const qsizetype last = lineBefore(m_bytes.size());
        QByteArrayView lastEol = eolOf(last);
        if (lastEol.isEmpty()) {
            finalEol.clear();
            added += m_defaultEol;
            lastEol = m_defaultEol;
        }
        // After a lone CR, a blank line ended by LF would join it into one CR LF.
        if (!isBlank(raw(last)))
            added += lastEol == "\r" ? QByteArray("\r") : m_defaultEol;
    }
    added += header + m_defaultEol + keyLine + finalEol;
    m_bytes.append(added);
    findSections();
}

bool ProfileDocument::removeKey(const QString& section, const QString& key, EmptySection emptySection) {
    const auto header = findSection(trimName(sanitize(section)));
    if (!header)
        return false;
    const auto keyLine = findKey(*header, trimName(sanitize(key)));
    if (!keyLine)
        return false;
    const qsizetype size = m_bytes.size();
    qsizetype next = lineEnd(m_headers[*header]);
    while (next < size && (next == *keyLine || (kindOf(next) != LineKind::Section && isBlank(raw(next)))))
        next = lineEnd(next);
    const bool empty = next == size || kindOf(next) == LineKind::Section;
    if (empty && emptySection == EmptySection::Remove) {
        qsizetype first = m_headers[*header];
        // At the file's end, the blank line that set the section apart goes with it.
        if (next == size && first > m_bodyStart) {
            const qsizetype before = lineBefore(first);
            if (isBlank(raw(before)))
                first = before;
        }
        if (next == size)
            first = removalStart(first);
        m_bytes.remove(first, next - first);
        findSections();
        return true;
    }
    removeKeyLine(*header, *keyLine);
    return true;
}

QByteArray ProfileDocument::serialize() const {
    return m_bytes;
}

} // namespace platform
