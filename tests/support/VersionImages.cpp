// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/VersionImages.h"

#include <QList>

namespace testsupport {

namespace {

// Builds version blocks and wraps them in minimal executable images, byte by byte and in
// little-endian order. The block is a tree of nodes assembled from the leaves up, because a
// parent's length covers its finished children. The image builders then place the block behind
// just enough headers and resource tables for a reader to find it. Buffers start zero-filled, so
// fields that are not written stay 0. The put helpers overwrite bytes that must already exist,
// while the append helper grows the buffer first.
void putWord(QByteArray& bytes, qsizetype at, std::uint32_t value) {
    bytes[at] = char(value & 0xFF);
    bytes[at + 1] = char((value >> 8) & 0xFF);
}

void putDword(QByteArray& bytes, qsizetype at, std::uint32_t value) {
    putWord(bytes, at, value & 0xFFFF);
    putWord(bytes, at + 2, value >> 16);
}

void appendWord(QByteArray& bytes, std::uint32_t value) {
    bytes.append(2, '\0');
    putWord(bytes, bytes.size() - 2, value);
}

// Alignment counts from the start of the buffer. It also holds in the whole block because each
// child begins at a multiple of 4 in its parent.
void pad4(QByteArray& bytes) {
    while (bytes.size() % 4)
        bytes.append('\0');
}

// The terminator is part of the result and so counts in the value length. The narrow form keeps
// only the low byte of each character, which suits text up to U+00FF.
QByteArray encodedText(const QString& text, bool wide) {
    QByteArray bytes;
    for (const QChar c : text) {
        if (wide)
            appendWord(bytes, c.unicode());
        else
            bytes.append(char(c.unicode()));
    }
    if (wide)
        appendWord(bytes, 0);
    else
        bytes.append('\0');
    return bytes;
}

// One node: header, key, value, children; its length excludes the padding after it.
QByteArray node(const QString& key, const QByteArray& value, bool text, bool wide,
                const QList<QByteArray>& children) {
    // The wide header has three words (length, value length, type); the narrow one has no type
    // word.
    QByteArray bytes(wide ? 6 : 4, '\0');
    bytes += encodedText(key, wide);
    pad4(bytes);
    bytes += value;
    for (const QByteArray& child : children) {
        pad4(bytes);
        bytes += child;
    }
    // Written last, when the size with all children is known.
    putWord(bytes, 0, std::uint32_t(bytes.size()));
    // Wide text is measured in characters, everything else in bytes: "1.0" with its terminator
    // counts 4 in both forms, though it takes 8 bytes when wide.
    putWord(bytes, 2, std::uint32_t(text && wide ? value.size() / 2 : value.size()));
    if (wide)
        putWord(bytes, 4, text ? 1 : 0);
    return bytes;
}

QByteArray fixedInfo(const VersionFields& f) {
    QByteArray bytes(52, '\0');
    putDword(bytes, 0, 0xFEEF04BD);
    putDword(bytes, 4, 0x00010000);
    putDword(bytes, 8, std::uint32_t(f.major) << 16 | f.minor);
    putDword(bytes, 12, std::uint32_t(f.build) << 16 | f.revision);
    putDword(bytes, 16, std::uint32_t(f.major) << 16 | f.minor);
    putDword(bytes, 20, std::uint32_t(f.build) << 16 | f.revision);
    return bytes;
}

} // namespace

// An absent company name or description leaves its node out, whereas an empty string still makes a
// node holding just a terminator. The file version string is always present and shows major and
// minor only.
QByteArray versionBlock(const VersionFields& f, bool wide) {
    QList<QByteArray> strings;
    if (f.companyName)
        strings.append(
            node(QStringLiteral("CompanyName"), encodedText(*f.companyName, wide), true, wide, {}));
    if (f.fileDescription)
        strings.append(
            node(QStringLiteral("FileDescription"), encodedText(*f.fileDescription, wide), true, wide, {}));
    strings.append(node(QStringLiteral("FileVersion"),
                        encodedText(QStringLiteral("%1.%2").arg(f.major).arg(f.minor), wide), true, wide,
                        {}));
    // Four hex digits each for language and code page: 0x0409 and 1252 (0x4E4) give "040904E4".
    const QString tableKey = QStringLiteral("%1%2")
                                 .arg(f.language, 4, 16, QLatin1Char('0'))
                                 .arg(f.codePage, 4, 16, QLatin1Char('0'))
                                 .toUpper();
    QList<QByteArray> groups{
        node(QStringLiteral("StringFileInfo"), {}, false, wide, {node(tableKey, {}, false, wide, strings)})};
    if (f.translation) {
        // The same pair in binary, language first, which tells a reader which string table key to
        // look up.
        QByteArray pair;
        appendWord(pair, f.language);
        appendWord(pair, f.codePage);
        groups.append(node(QStringLiteral("VarFileInfo"), {}, false, wide,
                           {node(QStringLiteral("Translation"), pair, false, wide, {})}));
    }
    return node(QStringLiteral("VS_VERSION_INFO"), fixedInfo(f), false, wide, groups);
}

namespace {

constexpr std::uint32_t ResourceRva = 0x1000;
constexpr qsizetype RawStart = 0x200;

// The resource section: type 16 -> name 1 -> language of the block -> data entry -> block.
QByteArray resourceSection(const QByteArray& block) {
    // Three directories of 0x18 bytes (a 16-byte header and one 8-byte entry) and a 16-byte data
    // entry fill 0x58 bytes; the block follows directly.
    QByteArray section(0x58, '\0');
    const auto directory = [&](qsizetype at, std::uint32_t id, std::uint32_t target) {
        putWord(section, at + 14, 1);
        putDword(section, at + 16, id);
        putDword(section, at + 20, target);
    };
    // The high bit marks a target that is another directory. The language entry lacks it, since
    // its target is the data entry. Targets are offsets within the section.
    directory(0x00, 16, 0x80000000u | 0x18);
    directory(0x18, 1, 0x80000000u | 0x30);
    directory(0x30, 0x0409, 0x48);
    // Unlike the directory targets, this is an address in the loaded image: 0x1058, which the
    // section table maps to file offset 0x258.
    putDword(section, 0x48, ResourceRva + 0x58);
    putDword(section, 0x4C, std::uint32_t(block.size()));
    return section + block;
}

QByteArray peImage(bool pe64, const std::optional<QByteArray>& block) {
    // Without a block the section still exists, as 16 zero bytes, but no resource directory points
    // to it.
    const QByteArray section = block ? resourceSection(*block) : QByteArray(16, '\0');
    const qsizetype optionalSize = pe64 ? 240 : 224;
    // Offset of the data directories in the optional header. Sixteen of 8 bytes each follow, which
    // gives the sizes above: 96 + 128 = 224 and 112 + 128 = 240.
    const qsizetype directories = pe64 ? 112 : 96;
    QByteArray image(RawStart, '\0');
    image[0] = 'M';
    image[1] = 'Z';
    // The DOS header's pointer to the PE signature.
    putDword(image, 0x3C, 0x40);
    image.replace(0x40, 4, QByteArray("PE\0\0", 4));
    const qsizetype coff = 0x44;
    putWord(image, coff, pe64 ? 0x8664 : 0x14C);
    putWord(image, coff + 2, 1);
    putWord(image, coff + 16, std::uint32_t(optionalSize));
    putWord(image, coff + 18, 0x0102);
    const qsizetype optional = coff + 20;
    putWord(image, optional, pe64 ? 0x20B : 0x10B);
    // The number of data directories sits just before the first one in both forms.
    putDword(image, optional + directories - 4, 16);
    if (block) {
        // Entry 2, the resource directory, lies 2 * 8 bytes into the table.
        putDword(image, optional + directories + 16, ResourceRva);
        putDword(image, optional + directories + 20, std::uint32_t(section.size()));
    }
    const qsizetype table = optional + optionalSize;
    image.replace(table, 8, QByteArray(".rsrc\0\0\0", 8));
    putDword(image, table + 8, std::uint32_t(section.size()));
    putDword(image, table + 12, ResourceRva);
    // The raw size is rounded up to the 0x200 file alignment: 0x258 bytes become 0x400. The
    // padding at the end supplies those bytes.
    putDword(image, table + 16, std::uint32_t((section.size() + 0x1FF) & ~0x1FF));
    putDword(image, table + 20, RawStart);
    image += section;
    // The outer remainder turns a full 0x200 into 0 when the size is already aligned.
    image.append((0x200 - image.size() % 0x200) % 0x200, '\0');
    return image;
}

QByteArray neImage(const std::optional<QByteArray>& block) {
    QByteArray image(0x100, '\0');
    image[0] = 'M';
    image[1] = 'Z';
    putDword(image, 0x3C, 0x40);
    image[0x40] = 'N';
    image[0x41] = 'E';
    // The offset is relative to the NE header at 0x40.
    putWord(image, 0x40 + 0x24, 0x40); // resource table at 0x80
    putWord(image, 0x80, 4);           // 16-byte units
    qsizetype at = 0x82;
    if (block) {
        // The high bit marks a numeric type, here 16 for version; the resource's id below is
        // marked the same way.
        putWord(image, at, 0x8010);
        putWord(image, at + 2, 1);
        // Offset and length are in 16-byte units. The length rounds up, so a 100-byte block counts
        // as 7 units and is padded to 112 bytes below.
        putWord(image, at + 8, 0x100 >> 4);
        putWord(image, at + 10, std::uint32_t((block->size() + 15) >> 4));
        putWord(image, at + 12, 0x30);
        putWord(image, at + 14, 0x8001);
        // An 8-byte type header and one 12-byte resource entry.
        at += 8 + 12;
    }
    // A zero type ends the table; without a block it is the first entry, so the table is empty.
    putWord(image, at, 0);
    if (block) {
        image += *block;
        image.append((16 - image.size() % 16) % 16, '\0');
    }
    return image;
}

} // namespace

// The block is embedded as given, so its form must suit the kind: narrow for NE, wide for both PE
// kinds.
QByteArray executableImage(ImageKind kind, const std::optional<QByteArray>& block) {
    return kind == ImageKind::Ne ? neImage(block) : peImage(kind == ImageKind::Pe64, block);
}

QByteArray executableWithVersion(ImageKind kind, const VersionFields& fields) {
    return executableImage(kind, versionBlock(fields, kind != ImageKind::Ne));
}

} // namespace testsupport
