// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/VersionResource.h"

#include <QFile>
#include <QMap>

#include <vector>

namespace platform {

namespace {

// Finds the version resource in a Windows program file and takes the file version, language, code
// page, company name and description from it. readVersionResource follows the MZ header to a PE or
// NE header, the finder for that format fetches the raw block through a ByteSource, and
// parseVersionBlock walks the block as a tree of nodes. The flag wide goes with the format:
// two-byte characters and 6-byte node headers for PE, single bytes and 4-byte headers for NE. word
// and dword check no bounds, so sizes are tested before they are called.
constexpr std::int64_t MaxBlock = 64 * 1024; // a block's length is a 16-bit word
constexpr std::uint32_t FixedSignature = 0xFEEF04BD;
constexpr std::uint16_t VersionType = 16;
constexpr int MaxSections = 96; // the format's own limit
// Keeps the entry array at 32 KB or less (4096 * 8), well under what FileSource reads at once.
constexpr int MaxDirectoryEntries = 4096;
// Bounds the walk over the type table, which otherwise ends only at a zero type, a match or a
// failed read.
constexpr int MaxNeTypes = 1024;
constexpr std::uint16_t NeIntegerType = 0x8000;

// Little-endian on any host: the bytes BD 04 give 0x04BD. The caller makes sure that at + 1 is
// inside bytes. quint8 keeps a byte of 0x80 or more from being sign-extended over the other half.
std::uint16_t word(const QByteArray& bytes, qsizetype at) {
    return std::uint16_t(quint8(bytes[at]) | quint8(bytes[at + 1]) << 8);
}

std::uint32_t dword(const QByteArray& bytes, qsizetype at) {
    return std::uint32_t(word(bytes, at)) | std::uint32_t(word(bytes, at + 2)) << 16;
}

// Rounds up to a multiple of 4: 38 becomes 40, and 40 stays. Offsets count from the start of the
// block, so a block must be passed whole, not as a slice from its middle.
qsizetype align4(qsizetype offset) {
    return (offset + 3) & ~qsizetype(3);
}

// One node of the version block: its key, its value's bytes and the range of its children.
struct Node {
    QString key;
    qsizetype valueStart = 0;
    qsizetype valueLength = 0; // from the header: bytes for binary, maybe words for text
    qsizetype end = 0;         // end of the node (its length from the header)
    qsizetype childrenStart = 0;
};

// Reads the node at offset within [offset, limit); nothing when it does not fit.
std::optional<Node> readNode(const QByteArray& block, qsizetype offset, qsizetype limit, bool wide) {
    // The node's length and its value's length, and in the Unicode form a type word too, which is
    // skipped.
    const qsizetype header = wide ? 6 : 4;
    if (offset + header > limit)
        return std::nullopt;
    const qsizetype length = word(block, offset);
    Node node;
    node.end = offset + length;
    // A length of at least the header also puts end past offset, so the loop in children moves
    // forward with each node.
    if (length < header || node.end > limit)
        return std::nullopt;
    node.valueLength = word(block, offset + 2);
    qsizetype at = offset + header;
    const qsizetype unit = wide ? 2 : 1;
    for (;; at += unit) {
        // A key without its NUL inside the node makes the node invalid.
        if (at + unit > node.end)
            return std::nullopt;
        const std::uint16_t c = wide ? word(block, at) : std::uint16_t(quint8(block[at]));
        if (c == 0)
            break;
        node.key += QChar(c);
    }
    // The value starts at the next multiple of 4 after the key's NUL. For a wide "VS_VERSION_INFO"
    // at offset 0 that is 6 + 30 + 2 = 38, so 40. A node that ends right after its key has no
    // padding, hence the cap at its end.
    node.valueStart = std::min(align4(at + unit), node.end);
    return node;
}

// A value's text: up to its NUL or the end of the node (some tools count words, some bytes).
QString textValue(const QByteArray& block, const Node& node, bool wide) {
    QString text;
    const qsizetype unit = wide ? 2 : 1;
    for (qsizetype at = node.valueStart; at + unit <= node.end; at += unit) {
        const std::uint16_t c = wide ? word(block, at) : std::uint16_t(quint8(block[at]));
        if (c == 0)
            break;
        text += QChar(c);
    }
    return text;
}

// The header's value length may reach past the node, so the end is cut to the node's. Callers
// compare the result with the bytes they need before they read them.
qsizetype binaryEnd(const Node& node) {
    return std::min(node.valueStart + node.valueLength, node.end);
}

// The children of a node whose value is binary (or empty), in order.
std::vector<Node> children(const QByteArray& block, const Node& parent, bool wide, qsizetype valueBytes) {
    std::vector<Node> nodes;
    // The first child is aligned like a value: a root value at 40 with 52 bytes puts it at 92.
    qsizetype at = align4(parent.valueStart + valueBytes);
    while (at < parent.end) {
        const std::optional<Node> child = readNode(block, at, parent.end, wide);
        // A broken child ends the list but does not void it: the siblings before it are still
        // returned.
        if (!child)
            break;
        nodes.push_back(*child);
        // A node's length leaves out the padding before its sibling, so a child ending at 70 is
        // followed by one at 72.
        at = align4(child->end);
    }
    return nodes;
}

// Which bytes the value of a StringFileInfo or VarFileInfo group takes: none in the Unicode
// form (its value length is 0), in the ANSI form whatever the header says.
qsizetype groupValueBytes(const Node& node, bool wide) {
    return wide ? 0 : node.valueLength;
}

// The texts gathered from the block's string tables. Table keys are folded to upper case because
// their hex digits may be written in either case; entry keys keep their case, and find ignores it.
struct Strings {
    QMap<QString, QMap<QString, QString>> tables; // upper-case table key -> key -> text
};

void readStrings(const QByteArray& block, const Node& group, bool wide, Strings& strings) {
    for (const Node& table : children(block, group, wide, groupValueBytes(group, wide))) {
        // Tables whose keys differ only in case share one map, and a later entry with the same key
        // replaces the earlier one.
        QMap<QString, QString>& entries = strings.tables[table.key.toUpper()];
        for (const Node& entry : children(block, table, wide, groupValueBytes(table, wide)))
            entries.insert(entry.key, textValue(block, entry, wide));
    }
}

// Gives the language and the code page, in that order, from the first Translation value of at
// least 4 bytes: 09 04 B0 04 is 0x0409 and 0x04B0. Further pairs in the same value are ignored.
std::optional<std::pair<std::uint16_t, std::uint16_t>> readTranslation(const QByteArray& block,
                                                                       const Node& group, bool wide) {
    for (const Node& var : children(block, group, wide, groupValueBytes(group, wide))) {
        if (var.key.compare(QStringLiteral("Translation"), Qt::CaseInsensitive) != 0 ||
            binaryEnd(var) < var.valueStart + 4)
            continue;
        return std::pair{word(block, var.valueStart), word(block, var.valueStart + 2)};
    }
    return std::nullopt;
}

// The table key must match exactly, so it has to come in upper case. An entry that is there but
// blank gives an empty string, which differs from the nullopt of a missing one.
std::optional<QString> find(const Strings& strings, const QString& table, const QString& key) {
    const auto t = strings.tables.find(table);
    if (t == strings.tables.end())
        return std::nullopt;
    for (auto it = t->begin(); it != t->end(); ++it) {
        if (it.key().compare(key, Qt::CaseInsensitive) == 0)
            return it.value();
    }
    return std::nullopt;
}

// Serves reads from bytes in memory. It keeps a reference, so the array must outlive it.
class MemorySource : public ByteSource {
public:
    explicit MemorySource(const QByteArray& bytes) : m_bytes(bytes) {}
    std::optional<QByteArray> readAt(std::int64_t offset, std::int64_t size) override {
        // The size is compared with what is left after offset, because offset + size could
        // overflow.
        if (offset < 0 || size < 0 || offset > m_bytes.size() || size > m_bytes.size() - offset)
            return std::nullopt;
        return m_bytes.mid(qsizetype(offset), qsizetype(size));
    }

private:
    const QByteArray& m_bytes;
};

// Serves reads from a file that is already open and must outlive this object.
class FileSource : public ByteSource {
public:
    explicit FileSource(QFile& file) : m_file(file) {}
    std::optional<QByteArray> readAt(std::int64_t offset, std::int64_t size) override {
        // At most 1 MB at once, so a size taken from a damaged file cannot ask for a huge buffer.
        if (offset < 0 || size < 0 || size > MaxBlock * 16 || !m_file.seek(offset))
            return std::nullopt;
        QByteArray bytes = m_file.read(size);
        // Seeking past the end can succeed; the short read is what shows it.
        if (bytes.size() != size)
            return std::nullopt;
        return bytes;
    }

private:
    QFile& m_file;
};

// Where one section lies in memory (virtual) and in the file (raw).
struct Section {
    std::uint32_t virtualAddress = 0;
    std::uint32_t virtualSize = 0;
    std::uint32_t rawSize = 0;
    std::uint32_t rawPointer = 0;
};

// Reads by address in the loaded image (RVA), as the resource tables give them, by finding the
// section that holds the address. It refers to file, which must outlive it.
class PeImage {
public:
    PeImage(ByteSource& file, std::vector<Section> sections)
        : m_file(file), m_sections(std::move(sections)) {}

    std::optional<QByteArray> readRva(std::uint32_t rva, std::uint32_t size) {
        for (const Section& s : m_sections) {
            // Either size may be the larger: raw data is padded, and memory can go on past it.
            const std::uint32_t span = std::max(s.virtualSize, s.rawSize);
            // The first test keeps the subtraction from wrapping below zero, and subtracting
            // avoids an address + span that could overflow.
            if (rva < s.virtualAddress || rva - s.virtualAddress >= span)
                continue;
            const std::uint32_t into = rva - s.virtualAddress;
            // Memory past the raw data has no bytes in the file, so a range that reaches into it
            // fails. The sum is made in 64 bits so that a huge size cannot wrap.
            if (std::uint64_t(into) + size > s.rawSize)
                return std::nullopt;
            // With a section at address 0x4000 and raw data at 0x1200, address 0x4010 is read at
            // 0x1210.
            return m_file.readAt(std::int64_t(s.rawPointer) + into, size);
        }
        return std::nullopt;
    }

private:
    ByteSource& m_file;
    std::vector<Section> m_sections;
};

// The entry of a resource directory (at rva) to follow: the one with the given id, or the
// first one when id is empty. Its offset word, relative to the resource section.
std::optional<std::uint32_t> directoryEntry(PeImage& image, std::uint32_t rva,
                                            std::optional<std::uint16_t> id) {
    const std::optional<QByteArray> header = image.readRva(rva, 16);
    if (!header)
        return std::nullopt;
    // The named entries and the numbered ones are counted apart but stored in one array, right
    // after the 16-byte header.
    const int count = word(*header, 12) + word(*header, 14);
    if (count == 0 || count > MaxDirectoryEntries)
        return std::nullopt;
    const std::optional<QByteArray> entries = image.readRva(rva + 16, std::uint32_t(count) * 8);
    if (!entries)
        return std::nullopt;
    for (int i = 0; i < count; ++i) {
        const std::uint32_t name = dword(*entries, i * 8);
        // With the top bit set the word points to a name string, so it cannot match an id.
        if (!id || ((name & 0x80000000u) == 0 && name == *id))
            return dword(*entries, i * 8 + 4);
    }
    return std::nullopt;
}

std::optional<QByteArray> peVersionBlock(ByteSource& file, std::uint32_t peOffset) {
    // The 4-byte signature and the 20-byte COFF header.
    const std::optional<QByteArray> coff = file.readAt(peOffset, 24);
    // The length is given because the literal alone would end at its first NUL.
    if (!coff || !coff->startsWith(QByteArray("PE\0\0", 4)))
        return std::nullopt;
    const int sectionCount = word(*coff, 6);
    const std::uint16_t optionalSize = word(*coff, 20);
    if (sectionCount > MaxSections)
        return std::nullopt;
    const std::optional<QByteArray> optional = file.readAt(std::int64_t(peOffset) + 24, optionalSize);
    if (!optional || optional->size() < 2)
        return std::nullopt;
    const std::uint16_t magic = word(*optional, 0);
    // The data directories start at 96 in a 32-bit image (0x10B) and at 112 in a 64-bit one
    // (0x20B), whose address fields are wider.
    const qsizetype directories = magic == 0x20B ? 112 : magic == 0x10B ? 96 : -1;
    // Resources are directory 2, at 8 bytes each: 96 + 16 = 112 in a 32-bit image.
    const qsizetype resourceEntry = directories + 2 * 8;
    // The count of directories stands just before them and must be at least 3 to include number 2.
    // It is read last, once the size is known to cover it.
    if (directories < 0 || optional->size() < resourceEntry + 8 || dword(*optional, directories - 4) < 3)
        return std::nullopt;
    const std::uint32_t resourceRva = dword(*optional, resourceEntry);
    if (resourceRva == 0)
        return std::nullopt;
    const std::optional<QByteArray> table =
        file.readAt(std::int64_t(peOffset) + 24 + optionalSize, std::int64_t(sectionCount) * 40);
    if (!table)
        return std::nullopt;
    std::vector<Section> sections;
    // The header stores the virtual size (at 8) before the address (at 12), while Section wants
    // the address first.
    for (int i = 0; i < sectionCount; ++i)
        sections.push_back({dword(*table, i * 40 + 12), dword(*table, i * 40 + 8), dword(*table, i * 40 + 16),
                            dword(*table, i * 40 + 20)});
    PeImage image(file, std::move(sections));
    // Three levels: type (16), name (the first), language (the first); then the data entry.
    std::uint32_t offset = 0;
    for (int level = 0; level < 3; ++level) {
        const std::optional<std::uint32_t> entry =
            directoryEntry(image, resourceRva + offset,
                           level == 0 ? std::optional<std::uint16_t>(VersionType) : std::nullopt);
        // The first two levels lead to directories, the last to the data entry.
        if (!entry || ((*entry & 0x80000000u) != 0) != (level < 2))
            return std::nullopt;
        // The top bit only marks a directory. The rest counts from the start of the resource data,
        // not from the directory just read, so it replaces offset and is not added to it.
        offset = *entry & 0x7FFFFFFFu;
    }
    const std::optional<QByteArray> data = image.readRva(resourceRva + offset, 16);
    if (!data)
        return std::nullopt;
    // An oversized block is cut to the limit, not refused; its root node must still fit in what is
    // left.
    const std::uint32_t size = std::min<std::uint32_t>(dword(*data, 4), MaxBlock);
    // Unlike the offsets in the directories, the data entry's address is relative to the whole
    // image, so resourceRva is not added.
    return image.readRva(dword(*data, 0), size);
}

std::optional<QByteArray> neVersionBlock(ByteSource& file, std::uint32_t neOffset) {
    const std::optional<QByteArray> header = file.readAt(neOffset, 0x40);
    if (!header || !header->startsWith("NE"))
        return std::nullopt;
    // The word at 0x24 is the resource table's offset from the NE header, not from the start of
    // the file.
    std::int64_t at = std::int64_t(neOffset) + word(*header, 0x24);
    const std::optional<QByteArray> shiftWord = file.readAt(at, 2);
    if (!shiftWord)
        return std::nullopt;
    // Offsets and lengths in this table count units of 1 << shift bytes: with shift 4, 0x120 means
    // 0x1200.
    const int shift = word(*shiftWord, 0);
    if (shift > 16)
        return std::nullopt;
    at += 2;
    for (int type = 0; type < MaxNeTypes; ++type) {
        const std::optional<QByteArray> info = file.readAt(at, 8);
        // A type of 0 ends the table: the file has no version resource.
        if (!info || word(*info, 0) == 0)
            return std::nullopt;
        const int count = word(*info, 2);
        at += 8;
        // 0x8010 is type 16 given as a number. Its entries follow the 8-byte type record, and the
        // first one is taken, so there must be at least one.
        if (word(*info, 0) == (NeIntegerType | VersionType) && count > 0) {
            const std::optional<QByteArray> name = file.readAt(at, 12);
            if (!name)
                return std::nullopt;
            const std::int64_t length =
                std::min<std::int64_t>(std::int64_t(word(*name, 2)) << shift, MaxBlock);
            return file.readAt(std::int64_t(word(*name, 0)) << shift, length);
        }
        // Steps over this type's 12-byte entries to the next type record.
        at += std::int64_t(count) * 12;
    }
    return std::nullopt;
}

} // namespace

std::optional<VersionResource> parseVersionBlock(const QByteArray& block, bool wide) {
    const std::optional<Node> root = readNode(block, 0, std::min<qsizetype>(block.size(), MaxBlock), wide);
    // The fixed part takes 52 bytes. The header must claim them and the node must hold them before
    // the signature is read.
    if (!root || root->key != QStringLiteral("VS_VERSION_INFO") || root->valueLength < 52 ||
        binaryEnd(*root) < root->valueStart + 52 || dword(block, root->valueStart) != FixedSignature)
        return std::nullopt;
    VersionResource result;
    // Each half packs two numbers: a file version starting 4.10 has 0x0004000A as its high half.
    result.fileVersionHigh = dword(block, root->valueStart + 8);
    result.fileVersionLow = dword(block, root->valueStart + 12);
    Strings strings;
    std::optional<std::pair<std::uint16_t, std::uint16_t>> translation;
    // The two groups may come in either order, so the table is chosen only after the loop. The
    // first translation found stays.
    for (const Node& group : children(block, *root, wide, root->valueLength)) {
        if (group.key == QStringLiteral("StringFileInfo"))
            readStrings(block, group, wide, strings);
        else if (group.key == QStringLiteral("VarFileInfo") && !translation)
            translation = readTranslation(block, group, wide);
    }
    // Without a translation no string table can be chosen, and the version numbers are given up
    // with it.
    if (!translation)
        return std::nullopt;
    result.language = translation->first;
    result.codePage = translation->second;
    // Builds the table's key, eight upper-case hex digits as readStrings stores it: language
    // 0x0409 and code page 0x04E4 give "040904E4".
    const QString table =
        QStringLiteral("%1")
            .arg(std::uint32_t(result.language) << 16 | result.codePage, 8, 16, QLatin1Char('0'))
            .toUpper();
    // A missing name leaves its field empty and does not fail the result.
    result.companyName = find(strings, table, QStringLiteral("CompanyName"));
    result.fileDescription = find(strings, table, QStringLiteral("FileDescription"));
    return result;
}

std::optional<VersionResource> readVersionResource(ByteSource& file) {
    const std::optional<QByteArray> dos = file.readAt(0, 0x40);
    if (!dos || !dos->startsWith("MZ"))
        return std::nullopt;
    // The MZ header holds the offset of the newer header at 0x3C.
    const std::uint32_t next = dword(*dos, 0x3C);
    const std::optional<QByteArray> signature = file.readAt(next, 2);
    if (!signature)
        return std::nullopt;
    // Two bytes are enough to choose the format; peVersionBlock checks all four of the PE
    // signature.
    if (*signature == "PE") {
        if (const std::optional<QByteArray> block = peVersionBlock(file, next))
            return parseVersionBlock(*block, true);
    } else if (*signature == "NE") {
        if (const std::optional<QByteArray> block = neVersionBlock(file, next))
            return parseVersionBlock(*block, false);
    }
    return std::nullopt;
}

std::optional<VersionResource> parseVersionResource(const QByteArray& image) {
    MemorySource source(image);
    return readVersionResource(source);
}

std::optional<VersionResource> HostVersionService::read(const QString& hostPath) {
    QFile file(hostPath);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    FileSource source(file);
    return readVersionResource(source);
}

// Looks up the whole id, with no fallback to the main language: 0x0807 is "Swiss German", but
// 0x0C07, not listed, is "Unknown language" and not "German". The map is built once, on the first
// call.
QString languageName(std::uint16_t language) {
    static const QMap<std::uint16_t, const char*> names = {
        {0x0000, "Language Neutral"},
        {0x0401, "Arabic"},
        {0x0404, "Traditional Chinese"},
        {0x0405, "Czech"},
        {0x0406, "Danish"},
        {0x0407, "German"},
        {0x0408, "Greek"},
        {0x0409, "English (United States)"},
        {0x040A, "Spanish (Traditional Sort)"},
        {0x040B, "Finnish"},
        {0x040C, "French"},
        {0x040D, "Hebrew"},
        {0x040E, "Hungarian"},
        {0x040F, "Icelandic"},
        {0x0410, "Italian"},
        {0x0411, "Japanese"},
        {0x0412, "Korean"},
        {0x0413, "Dutch"},
        {0x0414, "Norwegian - Bokmal"},
        {0x0415, "Polish"},
        {0x0416, "Portuguese (Brazil)"},
        {0x0419, "Russian"},
        {0x041D, "Swedish"},
        {0x041F, "Turkish"},
        {0x0804, "Simplified Chinese"},
        {0x0807, "Swiss German"},
        {0x0809, "English (United Kingdom)"},
        {0x080A, "Spanish (Mexico)"},
        {0x080C, "Belgian French"},
        {0x0810, "Swiss Italian"},
        {0x0813, "Belgian Dutch"},
        {0x0814, "Norwegian - Nynorsk"},
        {0x0816, "Portuguese (Portugal)"},
        {0x0C0A, "Spanish (Modern Sort)"},
        {0x0C0C, "Canadian French"},
        {0x100C, "Swiss French"},
    };
    return QString::fromLatin1(names.value(language, "Unknown language"));
}

} // namespace platform
