// SPDX-License-Identifier: GPL-3.0-or-later
#include "importer/FitReader.h"

#include "importer/TrackDistance.h"

#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace importer {
namespace {

// Decodes the binary FIT format into activities. parse() walks the chained parts; for each,
// parsePart() checks the header, lengths and CRCs, and parseRecords() splits the data into
// definition messages, which describe a layout, and data messages, which readData() decodes by
// that layout. What they yield gathers in m_part, and addPartActivities() turns it into runs once
// the part has been read. Definitions, time base and m_part are reset for each part, while
// m_otherFileType lasts for the whole file. Errors travel up as optional texts, where no value
// means success.
constexpr qint64 FitEpoch = 631065600; // 1989-12-31T00:00:00Z in Unix seconds
constexpr std::uint16_t FileIdMessage = 0;
constexpr std::uint16_t SportMessage = 12;
constexpr std::uint16_t SessionMessage = 18;
constexpr std::uint16_t LapMessage = 19;
constexpr std::uint16_t RecordMessage = 20;
constexpr int TimestampField = 253;
// 2^31 semicircles make 180 degrees, so a raw value of 1073741824 is 90 degrees.
constexpr double SemicircleDegrees = 180.0 / 2147483648.0;

struct FieldDefinition {
    int number = 0;
    int size = 0;
};

struct MessageDefinition {
    bool bigEndian = false;
    std::uint16_t global = 0;
    std::vector<FieldDefinition> fields;
    // Can exceed the sum of the listed fields, because developer fields add to it without being
    // listed. Stepping to the next message must use this size.
    int size = 0; // bytes of one data message, developer fields included
};

// One data message's fields of interest, as raw 32-bit and 8-bit values (absent: invalid or
// of another size).
struct Values {
    // A field number is one byte in the file, so 256 slots take every possible number without a
    // range check.
    std::array<std::optional<std::uint32_t>, 256> u32;
    std::array<std::optional<std::uint8_t>, 256> u8;
    std::optional<std::uint32_t> get(int field) const { return u32[std::size_t(field)]; }
    std::optional<std::uint8_t> getByte(int field) const { return u8[std::size_t(field)]; }
};

struct Totals {
    QDateTime start;
    double seconds = 0;
    double metres = 0;
    // The number of messages added; zero means that none carried both a time and a distance.
    int count = 0;
    std::optional<std::uint8_t> sport;
};

struct Records {
    std::optional<std::uint32_t> first, last; // timestamps
    std::optional<double> lastDistance;       // metres
    // Used for the distance only when no record states one.
    TrackLength positions;
};

// What one part of a chained file holds: each session a run of its own.
struct Part {
    QList<Totals> sessions;
    Totals laps;
    Records records;
    std::optional<std::uint8_t> sport;    // of the sport message, for what names none itself
    std::optional<std::uint8_t> fileType; // of the file id message
};

// The FIT profile's file types. Only an activity (or its summary) is a run that took place: a
// course or a workout holds laps and records of a planned one.
constexpr std::uint8_t ActivityFileType = 4, ActivitySummaryFileType = 20;

// A part without a file type is accepted as an activity.
bool holdsRuns(std::optional<std::uint8_t> fileType) {
    return !fileType || *fileType == ActivityFileType || *fileType == ActivitySummaryFileType;
}

// Used only for types that holdsRuns() turns down, so 4 and 20 are not in the table. A number not
// listed comes out as, for example, "type 99".
QString fileTypeName(std::uint8_t type) {
    static const std::pair<std::uint8_t, const char*> names[] = {
        {1, "device"},      {2, "settings"},        {3, "sport settings"}, {5, "workout"},
        {6, "course"},      {7, "schedules"},       {9, "weight"},         {10, "totals"},
        {11, "goals"},      {14, "blood pressure"}, {15, "monitoring"},    {28, "monitoring"},
        {32, "monitoring"}, {34, "segment"},        {35, "segment list"}};
    for (const auto& [number, name] : names)
        if (number == type)
            return QString::fromLatin1(name);
    return QStringLiteral("type %1").arg(type);
}

// The FIT profile's sport numbers; generic (0) names none.
QString sportName(std::optional<std::uint8_t> sport) {
    // The position in the table is the sport number, so entries must not be reordered or removed.
    // The table ends at 19; number 20 gives "sport 20".
    static const char* const names[] = {"",
                                        "running",
                                        "cycling",
                                        "transition",
                                        "fitness equipment",
                                        "swimming",
                                        "basketball",
                                        "soccer",
                                        "tennis",
                                        "american football",
                                        "training",
                                        "walking",
                                        "cross country skiing",
                                        "alpine skiing",
                                        "snowboarding",
                                        "rowing",
                                        "mountaineering",
                                        "hiking",
                                        "multisport",
                                        "paddling"};
    if (!sport)
        return {};
    if (*sport < std::size(names))
        return QString::fromLatin1(names[*sport]);
    return QStringLiteral("sport %1").arg(*sport);
}

class FitParser {
public:
    explicit FitParser(const QByteArray& bytes) : m_bytes(bytes) {}
    ReadResult parse();

private:
    // The part whose header is at `at`; its end (after its CRC) in `at`.
    std::optional<QString> parsePart(qsizetype& at);
    void addPartActivities(QList<Activity>& activities);
    // The cast keeps bytes above 127 from turning negative where char is signed. There is no
    // bounds check here, so callers compare with the end of the data first.
    std::uint8_t byte(qsizetype at) const { return std::uint8_t(m_bytes[at]); }
    std::uint32_t number(qsizetype at, int size, bool bigEndian) const;
    std::optional<QString> parseRecords(qsizetype from, qsizetype end);
    std::optional<QString> readDefinition(qsizetype& at, qsizetype end, int local, bool developer);
    void readData(qsizetype at, const MessageDefinition& definition, std::optional<std::uint32_t> timestamp);
    void addTotals(Totals& totals, const Values& values, int sportField) const;

    // Only a reference: the byte array must live as long as the parser.
    const QByteArray& m_bytes;
    std::array<std::optional<MessageDefinition>, 16> m_definitions;
    std::optional<std::uint32_t> m_lastTimestamp;
    Part m_part;
    std::optional<std::uint8_t> m_otherFileType; // of the first part that is no activity
};

// Puts together up to four bytes. The bytes 34 12 (hex) read as little endian and 12 34 read as
// big endian both give 0x1234.
std::uint32_t FitParser::number(qsizetype at, int size, bool bigEndian) const {
    std::uint32_t value = 0;
    for (int i = 0; i < size; ++i) {
        const int shift = 8 * (bigEndian ? size - 1 - i : i);
        value |= std::uint32_t(byte(at + i)) << shift;
    }
    return value;
}

QString truncated(qsizetype at) {
    return QStringLiteral("A message at byte %1 runs past the end of the data.").arg(at);
}

// On entry `at` is just past the header byte, hence start = at - 1 for the messages; on success it
// is just past the definition.
std::optional<QString> FitParser::readDefinition(qsizetype& at, qsizetype end, int local, bool developer) {
    const qsizetype start = at - 1;
    // The fixed part is five bytes: a reserved one, the byte order, two for the global message
    // number and the field count.
    if (end - at < 5)
        return truncated(start);
    MessageDefinition definition;
    const std::uint8_t architecture = byte(at + 1);
    if (architecture > 1)
        return QStringLiteral("The definition at byte %1 names an unknown byte order.").arg(start);
    definition.bigEndian = architecture == 1;
    definition.global = std::uint16_t(number(at + 2, 2, definition.bigEndian));
    const int fieldCount = byte(at + 4);
    at += 5;
    if (end - at < 3 * qsizetype(fieldCount))
        return truncated(start);
    for (int i = 0; i < fieldCount; ++i, at += 3) {
        // Each field takes three bytes: number, size and base type. The base type is not read,
        // since readData() goes by size alone.
        const FieldDefinition field{byte(at), byte(at + 1)};
        definition.fields.push_back(field);
        definition.size += field.size;
    }
    if (developer) {
        if (end - at < 1)
            return truncated(start);
        const int developerCount = byte(at++);
        if (end - at < 3 * qsizetype(developerCount))
            return truncated(start);
        // Developer fields are not decoded, but their sizes must count, or the next message would
        // be read from the wrong place.
        for (int i = 0; i < developerCount; ++i, at += 3)
            definition.size += byte(at + 1);
    }
    // Stored only once it is complete. A later definition for the same local number replaces this
    // one, as the format allows.
    m_definitions[std::size_t(local)] = std::move(definition);
    return std::nullopt;
}

// Collects the message's values by field number first, then files them by message type.
// parseRecords() has already checked that the whole message lies within the data.
void FitParser::readData(qsizetype at, const MessageDefinition& definition,
                         std::optional<std::uint32_t> timestamp) {
    Values values;
    for (const FieldDefinition& field : definition.fields) {
        // Only 32-bit fields are read; all bits set is FIT's "no value" for unsigned ones.
        if (field.size == 4) {
            const std::uint32_t value = number(at, 4, definition.bigEndian);
            if (value != 0xFFFFFFFFu)
                values.u32[std::size_t(field.number)] = value;
        } else if (field.size == 1 && byte(at) != 0xFF) {
            values.u8[std::size_t(field.number)] = byte(at);
        }
        // Steps over fields of every size, including those that are not read, to keep the
        // following ones aligned.
        at += field.size;
    }
    // A time from a compressed header is stored as if it were the message's own timestamp field,
    // so the code below needs no second case.
    if (timestamp)
        values.u32[TimestampField] = timestamp;
    // Any message with a timestamp, whatever its type, becomes the base for later compressed
    // times.
    if (const auto stamp = values.get(TimestampField))
        m_lastTimestamp = stamp;

    Records& records = m_part.records;
    switch (definition.global) {
    case FileIdMessage:
        m_part.fileType = values.getByte(0);
        break;
    case SportMessage:
        m_part.sport = values.getByte(0);
        break;
    case SessionMessage: {
        Totals session;
        addTotals(session, values, 5);
        // A session lacking its time or distance is dropped, which lets the part fall back to laps
        // or records.
        if (session.count > 0)
            m_part.sessions.append(session);
        break;
    }
    case LapMessage:
        addTotals(m_part.laps, values, 25);
        break;
    case RecordMessage: {
        if (const auto stamp = values.get(TimestampField)) {
            // First and last go by order in the file, not by the smallest and largest time.
            if (!records.first)
                records.first = stamp;
            records.last = stamp;
        }
        // Record distances are running totals in centimetres, so the latest one is the whole
        // distance: 500000 gives 5000 m.
        if (const auto distance = values.get(5))
            records.lastDistance = *distance / 100.0;
        const auto latitude = values.get(0), longitude = values.get(1);
        // Positions are signed semicircles; 0x7FFFFFFF is their "no value".
        if (latitude && longitude && *latitude != 0x7FFFFFFFu && *longitude != 0x7FFFFFFFu) {
            // The cast restores the sign: raw 0xC0000000 becomes -1073741824, which is -90
            // degrees.
            const double lat = std::int32_t(*latitude) * SemicircleDegrees;
            const double lon = std::int32_t(*longitude) * SemicircleDegrees;
            if (IsValidPosition(lat, lon))
                records.positions.add({lat, lon});
        }
        break;
    }
    default:
        break;
    }
}

// Fields 2 (start time), 7 (total elapsed time, ms), 9 (total distance, cm) and the sport (5 of
// a session, 25 of a lap).
void FitParser::addTotals(Totals& totals, const Values& values, int sportField) const {
    const auto elapsed = values.get(7), distance = values.get(9);
    // Both totals are needed; a message with just one adds nothing, not even its sport or start
    // time.
    if (!elapsed || !distance)
        return;
    // The first message that names a sport or a valid start decides it. For laps, which share one
    // Totals, this gives the start of the first lap that has one.
    if (!totals.sport)
        totals.sport = values.getByte(sportField);
    if (!totals.start.isValid()) {
        if (const auto start = values.get(2))
            totals.start = FitTime(*start);
    }
    totals.seconds += *elapsed / 1000.0;
    totals.metres += *distance / 100.0;
    ++totals.count;
}

std::optional<QString> FitParser::parseRecords(qsizetype at, qsizetype end) {
    // Each pass takes one message. Header bit 0x80 marks a compressed timestamp, with the local
    // type in bits 5 and 6; otherwise 0x40 marks a definition, 0x20 adds developer fields, and the
    // low four bits are the local type.
    while (at < end) {
        const qsizetype start = at;
        const std::uint8_t header = byte(at++);
        std::optional<std::uint32_t> timestamp;
        int local = header & 0x0F;
        if (header & 0x80) {
            // Compressed timestamp: a five-bit offset from the last full timestamp.
            local = (header >> 5) & 0x03;
            if (!m_lastTimestamp)
                return QStringLiteral("The message at byte %1 has a time offset but no earlier time.")
                    .arg(start);
            const std::uint32_t offset = header & 0x1F;
            const std::uint32_t base = *m_lastTimestamp & ~0x1Fu;
            // An offset below the last one means that the five-bit counter has wrapped, so 32 is
            // added. With a last time of 1000 (base 992, low bits 8), offset 10 gives 1002 and
            // offset 3 gives 1027.
            timestamp = base + offset + (offset < (*m_lastTimestamp & 0x1Fu) ? 0x20u : 0u);
        } else if (header & 0x40) {
            if (auto problem = readDefinition(at, end, local, header & 0x20))
                return problem;
            continue;
        }
        const std::optional<MessageDefinition>& definition = m_definitions[std::size_t(local)];
        if (!definition)
            return QStringLiteral("The data message at byte %1 has no definition.").arg(start);
        // This one check covers every byte that readData() touches, since the listed fields never
        // add up to more than the size.
        if (end - at < definition->size)
            return truncated(start);
        readData(at, *definition, timestamp);
        at += definition->size;
    }
    return std::nullopt;
}

// The part's runs: each session; without sessions the laps' sum; without laps what the
// records give. Nothing when it holds none of them.
void FitParser::addPartActivities(QList<Activity>& activities) {
    if (!holdsRuns(m_part.fileType)) {
        // Keeps the first such type for the error text in parse(), which is used only if no part
        // gives a run.
        if (!m_otherFileType)
            m_otherFileType = m_part.fileType;
        return;
    }
    const auto activityOf = [this](const Totals& totals) {
        // A session's or lap's own sport goes before the one from the part's sport message.
        return Activity{totals.start, totals.seconds, totals.metres / 1000.0,
                        sportName(totals.sport ? totals.sport : m_part.sport)};
    };
    // The sources are alternatives, never added together, since laps and records describe the same
    // run as the session and would count it twice.
    if (!m_part.sessions.isEmpty()) {
        for (const Totals& session : m_part.sessions)
            activities.append(activityOf(session));
    } else if (m_part.laps.count > 0) {
        activities.append(activityOf(m_part.laps));
    } else if (const Records& records = m_part.records; records.first) {
        const double metres = records.lastDistance ? *records.lastDistance : records.positions.metres();
        // Both times become doubles before the subtraction, because unsigned values would wrap if
        // the last were earlier than the first. The negative result is then refused by IsUsable().
        activities.append({FitTime(*records.first), double(*records.last) - double(*records.first),
                           metres / 1000.0, sportName(m_part.sport)});
    }
}

// Moves `at` past the part only on success; on an error it stays at the part's start.
std::optional<QString> FitParser::parsePart(qsizetype& at) {
    const qsizetype size = m_bytes.size() - at;
    if (size < 12 || m_bytes.mid(at + 8, 4) != QByteArrayLiteral(".FIT"))
        return QStringLiteral("It is not a FIT file (no FIT header).");
    const int headerSize = byte(at);
    if (headerSize < 12 || headerSize > size)
        return QStringLiteral("Its FIT header has an impossible size (%1).").arg(headerSize);
    // Only headers of 14 bytes or more carry a CRC of their own, over the first 12 bytes. A stored
    // zero means that none was computed.
    if (headerSize >= 14) {
        const std::uint16_t stored = std::uint16_t(number(at + 12, 2, false));
        if (stored != 0 && stored != FitCrc(m_bytes.mid(at, 12)))
            return QStringLiteral("Its FIT header is damaged (CRC mismatch).");
    }
    const qint64 dataSize = number(at + 4, 4, false);
    // The 2 is the CRC after the data. Of 100 bytes with a 14-byte header, at most 84 can be data.
    // This check must come first, as it keeps the CRC read at `end` within the array.
    if (dataSize > size - headerSize - 2)
        return QStringLiteral("It is shorter than its header says (%1 data bytes announced, %2 present).")
            .arg(dataSize)
            .arg(std::max<qint64>(0, size - headerSize - 2));
    const qsizetype end = at + headerSize + qsizetype(dataSize);
    // This CRC covers the header as well as the data.
    if (number(end, 2, false) != FitCrc(m_bytes.mid(at, end - at)))
        return QStringLiteral("It is damaged: its CRC does not match its content.");
    // Local message types and the time base do not carry over from one part to the next.
    m_definitions = {};
    m_lastTimestamp.reset();
    m_part = {};
    if (auto problem = parseRecords(at + headerSize, end))
        return problem;
    at = end + 2;
    return std::nullopt;
}

// A file may chain several FIT parts one after the other; each must be whole.
ReadResult FitParser::parse() {
    QList<Activity> activities;
    // The loop has no step of its own: parsePart() moves `at` on by at least a header and a CRC,
    // or returns an error that ends the loop.
    for (qsizetype at = 0; at < m_bytes.size();) {
        const qsizetype partStart = at;
        if (std::optional<QString> problem = parsePart(at)) {
            // Trouble in the first part is reported as it stands. For a later part the sentence
            // follows a colon, so its first letter is lowered, and runs already found are
            // discarded.
            if (partStart == 0)
                return ReadResult::failure(*problem);
            problem->front() = problem->front().toLower();
            return ReadResult::failure(
                QStringLiteral("Its part at byte %1 is damaged: %2").arg(partStart).arg(*problem));
        }
        addPartActivities(activities);
    }
    if (activities.isEmpty() && m_otherFileType)
        return ReadResult::failure(
            QStringLiteral("It is a FIT %1 file, not an activity, so there is no run in it.")
                .arg(fileTypeName(*m_otherFileType)));
    if (activities.isEmpty())
        return ReadResult::failure(QStringLiteral("It holds no session, lap or record of a run."));
    // One activity without a usable time and distance refuses the whole file, even if the others
    // are complete.
    for (const Activity& activity : activities)
        if (!IsUsable(activity))
            return ReadResult::failure(QStringLiteral("Its run has no time or no distance."));
    return {activities, {}};
}

} // namespace

// Computes CRC-16 bit by bit, lowest bit first, with the reflected polynomial 0xA001. Passing an
// earlier result as `crc` continues it over a further block.
std::uint16_t FitCrc(const QByteArray& bytes, std::uint16_t crc) {
    for (const char c : bytes) {
        crc ^= std::uint8_t(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? std::uint16_t((crc >> 1) ^ 0xA001) : std::uint16_t(crc >> 1);
    }
    return crc;
}

// Smaller values count time since the device was switched on rather than a date, so they give an
// invalid QDateTime. Others are shifted to the Unix epoch: 1000000000 becomes second 1631065600.
QDateTime FitTime(std::uint32_t value) {
    constexpr std::uint32_t FirstDateTime = 0x10000000;
    if (value < FirstDateTime)
        return {};
    return QDateTime::fromSecsSinceEpoch(FitEpoch + qint64(value), Qt::UTC);
}

ReadResult ReadFit(const QByteArray& bytes) {
    return FitParser(bytes).parse();
}

} // namespace importer
