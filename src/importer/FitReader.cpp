#include "importer/FitReader.h"

#include "importer/TrackDistance.h"

#include <array>
#include <optional>
#include <vector>

namespace importer {
namespace {

constexpr qint64 FitEpoch = 631065600; // 1989-12-31T00:00:00Z in Unix seconds
constexpr std::uint16_t SessionMessage = 18;
constexpr std::uint16_t LapMessage = 19;
constexpr std::uint16_t RecordMessage = 20;
constexpr int TimestampField = 253;
constexpr double SemicircleDegrees = 180.0 / 2147483648.0;

struct FieldDefinition {
    int number = 0;
    int size = 0;
};

struct MessageDefinition {
    bool bigEndian = false;
    std::uint16_t global = 0;
    std::vector<FieldDefinition> fields;
    int size = 0; // bytes of one data message, developer fields included
};

// One data message's fields of interest, as raw 32-bit values (absent: invalid or other size).
struct Values {
    std::array<std::optional<std::uint32_t>, 256> u32;
    std::optional<std::uint32_t> get(int field) const { return u32[std::size_t(field)]; }
};

struct Totals {
    QDateTime start;
    double seconds = 0;
    double metres = 0;
    int count = 0;
};

struct Records {
    std::optional<std::uint32_t> first, last; // timestamps
    std::optional<double> lastDistance;       // metres
    QList<TrackPoint> positions;
};

class FitParser {
public:
    explicit FitParser(const QByteArray& bytes) : m_bytes(bytes) {}
    ReadResult parse();

private:
    std::uint8_t byte(qsizetype at) const { return std::uint8_t(m_bytes[at]); }
    std::uint32_t number(qsizetype at, int size, bool bigEndian) const;
    std::optional<QString> parseRecords(qsizetype from, qsizetype end);
    std::optional<QString> readDefinition(qsizetype& at, qsizetype end, int local, bool developer);
    void readData(qsizetype at, const MessageDefinition& definition, std::optional<std::uint32_t> timestamp);
    void addTotals(Totals& totals, const Values& values) const;
    ReadResult result() const;

    const QByteArray& m_bytes;
    std::array<std::optional<MessageDefinition>, 16> m_definitions;
    std::optional<std::uint32_t> m_lastTimestamp;
    Totals m_sessions, m_laps;
    Records m_records;
};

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

std::optional<QString> FitParser::readDefinition(qsizetype& at, qsizetype end, int local, bool developer) {
    const qsizetype start = at - 1;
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
        for (int i = 0; i < developerCount; ++i, at += 3)
            definition.size += byte(at + 1);
    }
    m_definitions[std::size_t(local)] = std::move(definition);
    return std::nullopt;
}

void FitParser::readData(qsizetype at, const MessageDefinition& definition,
                         std::optional<std::uint32_t> timestamp) {
    Values values;
    for (const FieldDefinition& field : definition.fields) {
        // Only 32-bit fields are read; all bits set is FIT's "no value" for unsigned ones.
        if (field.size == 4) {
            const std::uint32_t value = number(at, 4, definition.bigEndian);
            if (value != 0xFFFFFFFFu)
                values.u32[std::size_t(field.number)] = value;
        }
        at += field.size;
    }
    if (timestamp)
        values.u32[TimestampField] = timestamp;
    if (const auto stamp = values.get(TimestampField))
        m_lastTimestamp = stamp;

    switch (definition.global) {
    case SessionMessage:
        addTotals(m_sessions, values);
        break;
    case LapMessage:
        addTotals(m_laps, values);
        break;
    case RecordMessage: {
        if (const auto stamp = values.get(TimestampField)) {
            if (!m_records.first)
                m_records.first = stamp;
            m_records.last = stamp;
        }
        if (const auto distance = values.get(5))
            m_records.lastDistance = *distance / 100.0;
        const auto latitude = values.get(0), longitude = values.get(1);
        // Positions are signed semicircles; 0x7FFFFFFF is their "no value".
        if (latitude && longitude && *latitude != 0x7FFFFFFFu && *longitude != 0x7FFFFFFFu) {
            const double lat = std::int32_t(*latitude) * SemicircleDegrees;
            const double lon = std::int32_t(*longitude) * SemicircleDegrees;
            if (IsValidPosition(lat, lon))
                m_records.positions.append({lat, lon});
        }
        break;
    }
    default:
        break;
    }
}

// Fields 2 (start time), 7 (total elapsed time, ms) and 9 (total distance, cm) of a session
// or a lap.
void FitParser::addTotals(Totals& totals, const Values& values) const {
    const auto elapsed = values.get(7), distance = values.get(9);
    if (!elapsed || !distance)
        return;
    if (!totals.start.isValid()) {
        if (const auto start = values.get(2))
            totals.start = FitTime(*start);
    }
    totals.seconds += *elapsed / 1000.0;
    totals.metres += *distance / 100.0;
    ++totals.count;
}

std::optional<QString> FitParser::parseRecords(qsizetype at, qsizetype end) {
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
            timestamp = base + offset + (offset < (*m_lastTimestamp & 0x1Fu) ? 0x20u : 0u);
        } else if (header & 0x40) {
            if (auto problem = readDefinition(at, end, local, header & 0x20))
                return problem;
            continue;
        }
        const std::optional<MessageDefinition>& definition = m_definitions[std::size_t(local)];
        if (!definition)
            return QStringLiteral("The data message at byte %1 has no definition.").arg(start);
        if (end - at < definition->size)
            return truncated(start);
        readData(at, *definition, timestamp);
        at += definition->size;
    }
    return std::nullopt;
}

ReadResult FitParser::result() const {
    Activity activity;
    if (m_sessions.count > 0) {
        activity = {m_sessions.start, m_sessions.seconds, m_sessions.metres / 1000.0};
    } else if (m_laps.count > 0) {
        activity = {m_laps.start, m_laps.seconds, m_laps.metres / 1000.0};
    } else if (m_records.first) {
        const double metres =
            m_records.lastDistance ? *m_records.lastDistance : GeodesicLength(m_records.positions);
        activity = {FitTime(*m_records.first), double(*m_records.last) - double(*m_records.first),
                    metres / 1000.0};
    } else {
        return ReadResult::failure(QStringLiteral("It holds no session, lap or record of a run."));
    }
    if (!IsUsable(activity))
        return ReadResult::failure(QStringLiteral("Its run has no time or no distance."));
    return {{activity}, {}};
}

ReadResult FitParser::parse() {
    const qsizetype size = m_bytes.size();
    if (size < 12 || m_bytes.mid(8, 4) != QByteArrayLiteral(".FIT"))
        return ReadResult::failure(QStringLiteral("It is not a FIT file (no FIT header)."));
    const int headerSize = byte(0);
    if (headerSize < 12 || headerSize > size)
        return ReadResult::failure(
            QStringLiteral("Its FIT header has an impossible size (%1).").arg(headerSize));
    if (headerSize >= 14) {
        const std::uint16_t stored = std::uint16_t(number(12, 2, false));
        if (stored != 0 && stored != FitCrc(m_bytes.left(12)))
            return ReadResult::failure(QStringLiteral("Its FIT header is damaged (CRC mismatch)."));
    }
    const qint64 dataSize = number(4, 4, false);
    if (dataSize > size - headerSize - 2)
        return ReadResult::failure(
            QStringLiteral("It is shorter than its header says (%1 data bytes announced, %2 present).")
                .arg(dataSize)
                .arg(std::max<qint64>(0, size - headerSize - 2)));
    const qsizetype end = headerSize + qsizetype(dataSize);
    if (number(end, 2, false) != FitCrc(m_bytes.left(end)))
        return ReadResult::failure(QStringLiteral("It is damaged: its CRC does not match its content."));
    if (auto problem = parseRecords(headerSize, end))
        return ReadResult::failure(*problem);
    return result();
}

} // namespace

std::uint16_t FitCrc(const QByteArray& bytes, std::uint16_t crc) {
    for (const char c : bytes) {
        crc ^= std::uint8_t(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? std::uint16_t((crc >> 1) ^ 0xA001) : std::uint16_t(crc >> 1);
    }
    return crc;
}

QDateTime FitTime(std::uint32_t value) {
    return QDateTime::fromSecsSinceEpoch(FitEpoch + qint64(value), Qt::UTC);
}

ReadResult ReadFit(const QByteArray& bytes) {
    return FitParser(bytes).parse();
}

} // namespace importer
